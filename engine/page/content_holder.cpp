/*
 * Owns the page objects of one piece of content and reads its group flags and resources from the
 * content dictionary. Objects enter through AddObject, stay in list order and are deleted with the
 * holder. A form fills in the base's members and then loads its flags from them.
 */
#include "engine/page/content_holder.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/page_object.h"

namespace vz {

ContentHolder::ContentHolder() : objects_(kObjectNodesPerBlock) {}

ContentHolder::~ContentHolder() {
  // GetNext moves the position on before the object is deleted; the nodes keep dead pointers until
  // RemoveAll.
  Position position = objects_.GetHeadPosition();
  while (position) Delete(static_cast<PageObject*>(objects_.GetNext(position)));
  objects_.RemoveAll();
}

bool ContentHolder::AddObject(PageObject* object) {
  // Owned until the list holds it: growing the list may unwind.
  OwnedNew<PageObject> held(object);
  // On failure held still owns the object and deletes it on return.
  if (!held || !objects_.AddTail(object)) return false;
  held.Release();
  return true;
}

FloatRect ContentHolder::GetContentBBox() const {
  if (objects_.IsEmpty()) return FloatRect{};
  // The box starts inside out, so the first object replaces its edges: one spanning 10 to 50 sets
  // left to 10 and right to 50.
  FloatRect box{1000000.0f, -1000000.0f, 1000000.0f, -1000000.0f};
  Position position = objects_.GetHeadPosition();
  while (position) {
    const PageObject* object = static_cast<const PageObject*>(objects_.GetNext(position));
    if (object->left < box.left) box.left = object->left;
    if (object->right > box.right) box.right = object->right;
    if (object->bottom < box.bottom) box.bottom = object->bottom;
    if (object->top > box.top) box.top = object->top;
  }
  return box;
}

void ContentHolder::LoadGroupFlags() {
  groupFlags_ = 0;
  if (!contentDict_) return;
  const PdfDictionary* group = contentDict_->GetDict("Group");
  if (!group) return;
  if (group->GetString("S") != "Transparency") return;
  groupFlags_ = kGroupTransparency;
  if (group->GetInteger("I") != 0) groupFlags_ |= kGroupIsolated;
  if (group->GetInteger("K") != 0) groupFlags_ |= kGroupKnockout;
}

FormContent::FormContent(Document* document, PdfDictionary* parentResources, PdfStream* formStream)
    : formStream_(formStream) {
  document_ = document;
  contentDict_ = formStream ? formStream->GetDict() : nullptr;
  pageResources_ = parentResources;
  PdfDictionary* own = contentDict_ ? contentDict_->GetDict("Resources") : nullptr;
  resources_ = own ? own : parentResources;
  // This must follow the assignment of contentDict_, which it reads.
  LoadGroupFlags();
}

}  // namespace vz
