#ifndef VZ_ENGINE_CORE_PARSER_DOCUMENT_H
#define VZ_ENGINE_CORE_PARSER_DOCUMENT_H

// The open document as the rest of the engine sees it: the owner of the
// indirect objects, the catalogue and information dictionaries, the file
// identifiers, the page module's and render module's per-document data, and
// the page tree (count, page by index, index of a page).

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/private_data_list.h"
#include "engine/core/objects/indirect_object_holder.h"

namespace vz {

class DocPageData;
class DocRenderData;
class DocumentParserBase;
class PdfDictionary;

namespace parser_internal {
class PageIndex;
}

class Document {
 public:
  // Page-tree walks go at most this many levels below the Pages dictionary.
  static constexpr int kMaxPageTreeDepth = 64;

  explicit Document(DocumentParserBase* parser);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Root, Info and the IDs from the parser's trailer.
  void LoadDocInfo();

  // The pages are the leaves of the page tree. The count is the Pages
  // dictionary's Count when the tree's counts add up (checked without reading
  // every page), else the pages the tree holds; it is worked out once. The
  // pages are indexed in the order of the tree as far as they are asked for,
  // so that each is found once and then looked up.
  int32_t CountPages();
  // The dictionary of page index (0-based), or null.
  PdfDictionary* GetPageDict(int32_t index);
  // The index of a page dictionary, -1 when it is not in the tree (0 when the
  // document has no page tree).
  int32_t GetPageIndex(PdfDictionary* page);
  // True when answered: isForm tells whether object objNum is a form XObject.
  bool IsFormXObject(uint32_t objNum, bool& isForm);

  IndirectObjectHolder* GetHolder() { return &holder_; }
  DocumentParserBase* GetParser() const { return holder_.GetParser(); }
  // The holder's object (parsed on first request), or null.
  PdfObject* GetIndirectObject(uint32_t objNum) { return holder_.GetIndirectObject(objNum); }
  PdfDictionary* GetRoot() const { return root_; }
  PdfDictionary* GetInfo() const { return info_; }
  const ByteString& GetFirstID() const { return firstId_; }
  const ByteString& GetSecondID() const { return secondId_; }
  DocPageData* GetPageData() const { return pageData_; }
  DocRenderData* GetRenderData() const { return renderData_; }
  PrivateDataList* GetPrivateData() { return &privateData_; }

 private:
  // The render data, then the resource data, released through their modules.
  void ReleaseModuleData();
  PdfDictionary* GetPagesDict() const;
  // The page index, built on first use; null when memory cannot be had.
  parser_internal::PageIndex* GetPageIndexTable();

  PrivateDataList privateData_;
  IndirectObjectHolder holder_;
  PdfDictionary* root_ = nullptr;
  PdfDictionary* info_ = nullptr;
  ByteString firstId_;
  ByteString secondId_;
  DocPageData* pageData_ = nullptr;
  DocRenderData* renderData_ = nullptr;
  parser_internal::PageIndex* pageIndex_ = nullptr;
  int32_t pageCount_ = -1;  // not worked out yet
};

}  // namespace vz

#endif
