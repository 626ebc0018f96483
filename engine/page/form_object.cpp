/*
 * Owns a form's parsed content and maps its content box into the caller's space.
 */
#include "engine/page/form_object.h"

#include "engine/core/base/memory.h"
#include "engine/page/content_holder.h"

namespace vz {

FormObject::~FormObject() { Delete(form_); }

void FormObject::SetForm(FormContent* form) {
  // Setting the content already held must not delete it, or form_ would dangle.
  if (form == form_) return;
  Delete(form_);
  form_ = form;
}

void FormObject::CalcBoundingBox() {
  FloatRect box = form_ ? form_->GetContentBBox() : FloatRect{};
  box.Transform(formMatrix);
  SetBBox(box);
}

}  // namespace vz
