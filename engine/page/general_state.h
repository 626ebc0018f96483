#ifndef VZ_ENGINE_PAGE_GENERAL_STATE_H
#define VZ_ENGINE_PAGE_GENERAL_STATE_H

// Everything else of the graphics state: blend mode, alphas, soft mask,
// rendering intent, overprint and the device-dependent parameters (carried,
// never interpreted).

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/blend_mode.h"
#include "engine/page/shared_ref.h"

namespace vz {

class PdfObject;

class GeneralState : public SharedBlock {
 public:
  GeneralState();
  GeneralState(const GeneralState& other) = default;
  GeneralState& operator=(const GeneralState&) = delete;
  ~GeneralState() = default;

  // Keeps the name (cut to 15 characters) and its code from the whole name.
  void SetBlendMode(ByteStringView name);
  const char* GetBlendModeName() const { return blendModeName_; }

  int32_t renderingIntent = kIntentRelativeColorimetric;
  int32_t strokeAdjust = 0;
  BlendMode blendMode = kBlendNormal;
  // The /SMask dictionary (borrowed from the document), null for none.
  PdfObject* softMask = nullptr;
  // The CTM when the soft mask was set; all zero before.
  Matrix softMaskMatrix{0, 0, 0, 0, 0, 0};
  float strokeAlpha = 1;
  float fillAlpha = 1;
  int32_t alphaIsShape = 0;
  int32_t textKnockout = 0;
  int32_t strokeOverprint = 0;
  int32_t fillOverprint = 0;
  int32_t overprintMode = 0;
  // Borrowed value objects of the parameter dictionary.
  PdfObject* blackGeneration = nullptr;
  PdfObject* undercolorRemoval = nullptr;
  PdfObject* transferFunction = nullptr;
  PdfObject* halftone = nullptr;
  float flatness = 1;
  float smoothness = 0;

 private:
  char blendModeName_[16];
};

class GeneralStateRef : public SharedRef<GeneralState> {
 public:
  // False without memory.
  bool SetRenderingIntent(ByteStringView name);
};

}  // namespace vz

#endif
