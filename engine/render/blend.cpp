/*
 * Mixes one 8-bit channel of a backdrop and a source with plain integer arithmetic. BlendChannel
 * picks the formula by mode; Screen serves both its own mode and the upper halves of Overlay and
 * Hard Light, and Soft Light looks up its curve in the table. Nothing is clamped on entry, so both
 * values must already lie in 0 to 255: the table index and the range of the results depend on it.
 */
#include "engine/render/blend.h"

namespace vz {

// Entries 64 to 255 are round(255 * sqrt(i / 255)); entries 1 to 63 are
// floor(255 * D(i / 255) + 0.04), the largest integer within one unit below.
const uint8_t SoftLightTable[256] = {
    0, 3, 7, 11, 15, 18, 22, 25, 29, 32, 35, 38, 41, 44, 47, 50,
    53, 55, 58, 60, 63, 65, 67, 70, 72, 74, 76, 78, 80, 82, 84, 86,
    87, 89, 91, 92, 94, 96, 97, 99, 100, 101, 103, 104, 105, 107, 108, 109,
    110, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    128, 129, 130, 131, 132, 133, 134, 135, 135, 136, 137, 138, 139, 140, 141, 142,
    143, 144, 145, 145, 146, 147, 148, 149, 150, 151, 151, 152, 153, 154, 155, 156,
    156, 157, 158, 159, 160, 160, 161, 162, 163, 164, 164, 165, 166, 167, 167, 168,
    169, 170, 170, 171, 172, 173, 173, 174, 175, 176, 176, 177, 178, 179, 179, 180,
    181, 181, 182, 183, 183, 184, 185, 186, 186, 187, 188, 188, 189, 190, 190, 191,
    192, 192, 193, 194, 194, 195, 196, 196, 197, 198, 198, 199, 199, 200, 201, 201,
    202, 203, 203, 204, 204, 205, 206, 206, 207, 208, 208, 209, 209, 210, 211, 211,
    212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219, 220, 220, 221,
    221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 228, 228, 229, 229, 230,
    230, 231, 231, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238, 238,
    239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247,
    247, 248, 248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255,
};

namespace {

int Screen(int b, int s) { return b + s - b * s / 255; }

}  // namespace

int BlendChannel(BlendMode mode, int b, int s) {
  switch (mode) {
    case kBlendMultiply:
      return b * s / 255;
    case kBlendScreen:
      return Screen(b, s);
    case kBlendOverlay:
      return b < 128 ? 2 * b * s / 255 : Screen(s, 2 * b - 255);
    case kBlendDarken:
      return b < s ? b : s;
    case kBlendLighten:
      return b > s ? b : s;
    case kBlendColorDodge: {
      // Returning here keeps the division below from a zero divisor, and the clamp is needed
      // because the quotient can pass 255: b 100 and s 200 give 25500 / 55 = 463.
      if (s == 255) return 255;
      const int v = b * 255 / (255 - s);
      return v > 255 ? 255 : v;
    }
    case kBlendColorBurn: {
      if (s == 0) return 0;
      const int v = (255 - b) * 255 / s;
      return 255 - (v > 255 ? 255 : v);
    }
    case kBlendHardLight:
      return s < 128 ? 2 * b * s / 255 : Screen(b, 2 * s - 255);
    case kBlendSoftLight:
      if (s < 128) return b - ((255 - 2 * s) * (255 - b) * b / 255) / 255;
      // The table value is at least b, so this half never darkens: b 100 and s 192 give 100 + (160
      // - 100) * 129 / 255 = 130.
      return b + (SoftLightTable[b] - b) * (2 * s - 255) / 255;
    case kBlendDifference:
      return b < s ? s - b : b - s;
    case kBlendExclusion:
      return b + s - 2 * b * s / 255;
    default:
      return s;
  }
}

}  // namespace vz
