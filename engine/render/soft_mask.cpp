#include "engine/render/soft_mask.h"

namespace vz {

// Soft masks are not rendered yet: masked objects are drawn without the mask.
Bitmap* LoadSoftMask(Document*, PdfDictionary*, PageRenderCache*, const PdfObject*,
                     const IntRect&, const Matrix&) {
  return nullptr;
}

}  // namespace vz
