#include "engine/page/devicen_color_space.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/page/pdf_function.h"
#include "engine/page/separation_color_space.h"

namespace vz {

DeviceNColorSpace::~DeviceNColorSpace() {
  ReleaseColorSpace(alternate_);
  Delete(transform_);
}

void DeviceNColorSpace::GetDefaultValue(int32_t, float& value, float& min, float& max) const {
  value = 1;
  min = 0;
  max = 1;
}

bool DeviceNColorSpace::Load(Document* document, const PdfArray* array,
                             ColorSpaceLoadContext& context) {
  const PdfArray* names = array->GetArray(1);
  int32_t n = names ? names->GetCount() : 0;
  if (n < 1 || n > kMaxColorComponents) return false;
  SetComponentCount(n);
  alternate_ = LoadColorSpace(document, array->GetElement(2), context);
  if (!alternate_) return false;
  transform_ = PdfFunction::Load(array->GetElement(3));
  return transform_ && transform_->CountInputs() == n;
}

bool DeviceNColorSpace::GetRGB(const float* c, float& r, float& g, float& b) const {
  return TintToRGB(transform_, alternate_, c, CountComponents(), r, g, b);
}

}  // namespace vz
