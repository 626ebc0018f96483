#ifndef VZ_ENGINE_PAGE_CONTENT_MARK_H
#define VZ_ENGINE_PAGE_CONTENT_MARK_H

// The marked-content stack: a tag and an optional property list for each
// open BMC/BDC, innermost last.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/page/ref_array.h"
#include "engine/page/shared_ref.h"

namespace vz {

class PdfObject;

// One marked-content level; owns its copy of the properties.
class ContentMarkItem {
 public:
  ContentMarkItem(const ByteString& tag, const PdfObject* properties);
  ContentMarkItem(const ContentMarkItem& other);
  ContentMarkItem& operator=(const ContentMarkItem&) = delete;
  ~ContentMarkItem();

  const ByteString& GetTag() const { return tag_; }
  // Null when the level has none (or it could not be copied).
  const PdfObject* GetProperties() const { return properties_; }

 private:
  ByteString tag_;
  PdfObject* properties_ = nullptr;
};

class ContentMark : public SharedBlock {
 public:
  ContentMark() = default;
  ContentMark(const ContentMark& other) : SharedBlock(other), items_(other.items_) {}
  ContentMark& operator=(const ContentMark&) = delete;
  ~ContentMark() = default;

  int32_t CountItems() const { return items_.GetCount(); }
  const ContentMarkItem& GetItem(int32_t index) const { return items_[index]; }

 private:
  friend class ContentMarkRef;
  RefArray<ContentMarkItem> items_;
};

class ContentMarkRef : public SharedRef<ContentMark> {
 public:
  // Opens a level with the tag and a deep copy of the properties (or none).
  bool AddMark(const ByteString& tag, const PdfObject* properties);
  // Closes the innermost level, when there is one.
  void DeleteLastMark();
};

}  // namespace vz

#endif
