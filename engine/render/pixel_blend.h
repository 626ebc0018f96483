#ifndef VZ_ENGINE_RENDER_PIXEL_BLEND_H
#define VZ_ENGINE_RENDER_PIXEL_BLEND_H

// The per-pixel rules shared by the compositing routines and the span
// compositor of the software driver. Pixels are B, G, R (, A) bytes.

#include <cstdint>

#include "engine/render/blend.h"

namespace vz {

// The general rule for a source pixel (B, G, R, alpha as) onto an Argb pixel.
inline void OntoArgb(uint8_t* d, int sb, int sg, int sr, int as, BlendMode blend) {
  const int ab = d[3];
  if (ab == 0) {
    d[0] = static_cast<uint8_t>(sb);
    d[1] = static_cast<uint8_t>(sg);
    d[2] = static_cast<uint8_t>(sr);
    d[3] = static_cast<uint8_t>(as);
    return;
  }
  if (as == 0) return;
  const int alpha = as + ab - as * ab / 255;
  const int g = as * 255 / alpha;
  const int s[3] = {sb, sg, sr};
  for (int c = 0; c < 3; ++c) {
    if (blend == kBlendNormal) {
      d[c] = static_cast<uint8_t>((d[c] * (255 - g) + s[c] * g) / 255);
    } else {
      const int t = ((255 - ab) * s[c] + ab * BlendChannel(blend, d[c], s[c])) / 255;
      d[c] = static_cast<uint8_t>((t * g + d[c] * (255 - g)) / 255);
    }
  }
  d[3] = static_cast<uint8_t>(alpha);
}

// Mixes colour s into an opaque pixel d at weight a (0..255).
inline void MixOpaque(uint8_t* d, int sb, int sg, int sr, int a, BlendMode blend) {
  const int s[3] = {sb, sg, sr};
  for (int c = 0; c < 3; ++c) {
    const int top = blend == kBlendNormal ? s[c] : BlendChannel(blend, d[c], s[c]);
    d[c] = static_cast<uint8_t>((top * a + d[c] * (255 - a)) / 255);
  }
}

}  // namespace vz

#endif
