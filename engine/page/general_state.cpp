/*
 * Stores blend modes as both name and code, and rendering intents as a code only.
 */
#include "engine/page/general_state.h"

#include <cstring>

namespace vz {

// Seven bytes include the terminator.
GeneralState::GeneralState() { memcpy(blendModeName_, "Normal", 7); }

void GeneralState::SetBlendMode(ByteStringView name) {
  // Fifteen characters leave room for the terminator in the 16-byte buffer.
  int32_t length = name.GetLength() < 15 ? name.GetLength() : 15;
  if (length > 0) memcpy(blendModeName_, name.data(), static_cast<size_t>(length));
  blendModeName_[length] = 0;
  blendMode = GetBlendType(name);
}

bool GeneralStateRef::SetRenderingIntent(ByteStringView name) {
  GeneralState* state = GetModify();
  if (!state) return false;
  state->renderingIntent = GetRenderingIntent(name);
  return true;
}

}  // namespace vz
