/*
 * Each level clones its property list on construction and on copying, so every destructor releases
 * an object of its own, and both stack edits go through GetModify and give up when it returns
 * null.
 */
#include "engine/page/content_mark.h"

#include "engine/core/objects/pdf_object.h"

namespace vz {

ContentMarkItem::ContentMarkItem(const ByteString& tag, const PdfObject* properties)
    : tag_(tag), properties_(properties ? properties->Clone() : nullptr) {}

ContentMarkItem::ContentMarkItem(const ContentMarkItem& other)
    : tag_(other.tag_), properties_(other.properties_ ? other.properties_->Clone() : nullptr) {}

ContentMarkItem::~ContentMarkItem() { PdfObject::Release(properties_); }

bool ContentMarkRef::AddMark(const ByteString& tag, const PdfObject* properties) {
  ContentMark* mark = GetModify();
  return mark && mark->items_.Add(ContentMarkItem(tag, properties));
}

void ContentMarkRef::DeleteLastMark() {
  // An EMC with no open level returns before GetModify is called.
  if (IsNull() || Get()->CountItems() == 0) return;
  if (ContentMark* mark = GetModify()) mark->items_.RemoveLast();
}

}  // namespace vz
