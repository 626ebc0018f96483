/*
 * Passes the engine's questions about external glyphs on to the host and copies the answers into
 * the engine's terms. The box and the mask come from the callbacks of the current HostServices;
 * without the callback the box keeps its default value and rendering returns 0. No outline is
 * offered, so glyphs from here exist only as masks.
 */
#include "viewer/host_font_provider.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/geometry/matrix.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace vz {
namespace {

}  // namespace

int32_t HostFontProvider::GetCharset(const ByteString&, bool, uint32_t, int32_t, int32_t,
                                     SubstFontInfo*) {
  return 0;
}

GlyphBox HostFontProvider::GetGlyphBBox(int32_t, uint16_t glyph, Font*, uint32_t charCode) {
  GlyphBox box;
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->glyphBox) return box;
  const ViewerRect hostBox = host->glyphBox(host->userData, glyph, charCode);
  box.left = hostBox.left;
  box.top = hostBox.top;
  box.right = hostBox.right;
  box.bottom = hostBox.bottom;
  return box;
}

int32_t HostFontProvider::RenderChar(int32_t, uint32_t glyph, Font*, uint32_t, const Matrix* matrix,
                                     int32_t* format, int32_t* left, int32_t* top, int32_t* width,
                                     int32_t* height, uint8_t** buffer, int32_t* pitch) {
  const HostServices* host = g_viewer.hostServices;
  if (!host || !host->renderGlyph || !matrix) return 0;
  // The negated test also refuses NaN; nothing is drawn below one pixel.
  const float scale = matrix->a;
  // A scale of 2048.9 passes and is cut to 2048 below, while 2049 is refused.
  if (!(scale >= 1.0f) || scale >= static_cast<float>(kMaxGlyphSize) + 1.0f) return 0;
  const int32_t size = static_cast<int32_t>(scale);
  int32_t maskLeft = 0;
  int32_t maskTop = 0;
  uint8_t* mask = nullptr;
  host->renderGlyph(host->userData, glyph, &maskLeft, &maskTop, &mask, size);
  {
    // A ViewerAlloc that failed inside the callback takes the out-of-memory road
    // now, without leaking a mask the host did make.
    OwnedBytes owner(mask);
    MemRaiseDeferredFailure();
    // Reached only when nothing was raised; the mask then goes on to the caller through buffer.
    owner.Release();
  }
  *left = maskLeft;
  *top = maskTop;
  *buffer = mask;
  *format = kExternalGlyphMask8;
  *width = size;
  *height = size;
  *pitch = size;
  // The mask pointer is passed on as the host left it, so 1 does not promise a non-null *buffer.
  return 1;
}

PathData* HostFontProvider::GetGlyphPath(int32_t, uint16_t, Font*, uint32_t) { return nullptr; }

}  // namespace vz
