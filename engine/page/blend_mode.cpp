/*
 * Turns names into blend mode and rendering intent codes by switching on a 32-bit ID whose
 * constants spell a name's first four letters, so the rest of a name rarely matters. An unknown
 * blend mode is reported and gets its own code, while an unknown intent silently becomes relative
 * colorimetric.
 */
#include "engine/page/blend_mode.h"

#include "engine/core/base/module_manager.h"

namespace vz {

BlendMode GetBlendType(ByteStringView name) {
  switch (name.GetID()) {
    case 0x4E6F726D:  // "Norm"
    case 0x436F6D70:  // "Comp"
      return kBlendNormal;
    case 0x4D756C74: return kBlendMultiply;    // "Mult"
    case 0x53637265: return kBlendScreen;      // "Scre"
    case 0x4F766572: return kBlendOverlay;     // "Over"
    case 0x4461726B: return kBlendDarken;      // "Dark"
    case 0x4C696768: return kBlendLighten;     // "Ligh"
    case 0x48617264: return kBlendHardLight;   // "Hard"
    case 0x536F6674: return kBlendSoftLight;   // "Soft"
    case 0x44696666: return kBlendDifference;  // "Diff"
    case 0x4578636C: return kBlendExclusion;   // "Excl"
    // ColorDodge, ColorBurn and plain Color share these four letters, so the whole name decides;
    // Color leaves the switch and ends up unsupported.
    case 0x436F6C6F:                           // "Colo"
      if (name == "ColorDodge") return kBlendColorDodge;
      if (name == "ColorBurn") return kBlendColorBurn;
      break;
    default:
      break;
  }
  if (ModuleManager* modules = GetModuleManager()) {
    modules->ReportMessage(2, "Unsupported Blend Type");
  }
  return kBlendUnsupported;
}

RenderingIntent GetRenderingIntent(ByteStringView name) {
  switch (name.GetID()) {
    case 0x4162736F: return kIntentAbsoluteColorimetric;  // "Abso"
    case 0x53617475: return kIntentSaturation;            // "Satu"
    case 0x50657263: return kIntentPerceptual;            // "Perc"
    default: return kIntentRelativeColorimetric;
  }
}

}  // namespace vz
