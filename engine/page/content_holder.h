#ifndef VZ_ENGINE_PAGE_CONTENT_HOLDER_H
#define VZ_ENGINE_PAGE_CONTENT_HOLDER_H

// The owner of the page objects made from one content stream (or set of
// streams): a page, a form, a tiling pattern's cell, a soft-mask group or a
// Type 3 glyph. Content parsing appends objects in content order; rendering
// walks the list.

#include <cstdint>

#include "engine/core/container/ptr_list.h"
#include "engine/core/geometry/rect.h"

namespace vz {

class Document;
class PageObject;
class PdfDictionary;
class PdfStream;

// GroupFlags bits.
constexpr uint32_t kGroupTransparency = 0x100;
constexpr uint32_t kGroupIsolated = 0x200;
constexpr uint32_t kGroupKnockout = 0x400;

class ContentHolder {
 public:
  // Object list nodes are allocated this many per block.
  static constexpr int32_t kObjectNodesPerBlock = 128;

  ContentHolder();
  // Deletes every page object in list order.
  ~ContentHolder();
  ContentHolder(const ContentHolder&) = delete;
  ContentHolder& operator=(const ContentHolder&) = delete;

  // The page dictionary, or the form stream's dictionary (borrowed).
  PdfDictionary* GetContentDict() const { return contentDict_; }
  Document* GetDocument() const { return document_; }
  // A page's inherited /Resources; for a form those of its parent.
  PdfDictionary* GetPageResources() const { return pageResources_; }
  // Where the content's resource names are looked up.
  PdfDictionary* GetResources() const { return resources_; }
  uint32_t GetGroupFlags() const { return groupFlags_; }

  // PageObject pointers in content order, owned by the holder.
  const PtrList& GetObjectList() const { return objects_; }
  PtrList& GetObjectList() { return objects_; }
  int32_t CountObjects() const { return objects_.GetCount(); }
  // The holder takes the object over; when no list node can be had the object
  // is deleted and false returned.
  bool AddObject(PageObject* object);

  // The union of the objects' bounding boxes; all zero without objects.
  FloatRect GetContentBBox() const;
  // GroupFlags from the content dictionary's /Group.
  void LoadGroupFlags();

 protected:
  PdfDictionary* contentDict_ = nullptr;
  Document* document_ = nullptr;
  PdfDictionary* pageResources_ = nullptr;
  PdfDictionary* resources_ = nullptr;
  uint32_t groupFlags_ = 0;
  PtrList objects_;
};

// The content of a Form XObject, a tiling pattern, a soft-mask group or a
// glyph procedure.
class FormContent : public ContentHolder {
 public:
  FormContent(Document* document, PdfDictionary* parentResources, PdfStream* formStream);

  PdfStream* GetFormStream() const { return formStream_; }

 private:
  PdfStream* formStream_;
};

}  // namespace vz

#endif
