#ifndef VZ_ENGINE_PAGE_FORM_OBJECT_H
#define VZ_ENGINE_PAGE_FORM_OBJECT_H

// A Form XObject drawn by Do: its content parsed into a holder of its own,
// the matrix from the form's space into the caller's space and the form's
// /BBox in the caller's space.

#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/page_object.h"

namespace vz {

class FormContent;

class FormObject : public PageObject {
 public:
  FormObject() : PageObject(PageObjectKind::Form) {}
  // Deletes the form content (its page objects first).
  ~FormObject() override;

  // Takes the content over (replacing one it had).
  void SetForm(FormContent* form);
  FormContent* GetForm() const { return form_; }

  // The content box of the form mapped by the form matrix.
  void CalcBoundingBox();

  // The CTM at the Do followed by the parse's base matrix.
  Matrix formMatrix;
  // The form's /BBox mapped by the form matrix.
  FloatRect formBox;

 private:
  FormContent* form_ = nullptr;
};

}  // namespace vz

#endif
