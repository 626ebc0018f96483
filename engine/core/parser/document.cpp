#include "engine/core/parser/document.h"

#include <climits>

#include "engine/core/base/module_manager.h"
#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/base/memory.h"
#include "engine/core/parser/page_index.h"

namespace vz {

using parser_internal::PageIndex;

Document::Document(DocumentParserBase* parser) : privateData_(this), holder_(parser) {
  ModuleManager* modules = GetModuleManager();
  if (!modules) return;
  if (PageModule* pageModule = modules->GetPageModule()) pageData_ = pageModule->CreateDocData(this);
  try {
    if (RenderModule* renderModule = modules->GetRenderModule())
      renderData_ = renderModule->CreateDocRenderData();
  } catch (...) {  // an unwinding out-of-memory exit: the destructor will not run
    ReleaseModuleData();
    throw;
  }
}

Document::~Document() {
  ReleaseModuleData();
  firstId_.Empty();
  secondId_.Empty();
  Delete(pageIndex_);
  pageIndex_ = nullptr;
}

void Document::ReleaseModuleData() {
  // The module data refers to objects: it goes while they still exist.
  ModuleManager* modules = GetModuleManager();
  if (renderData_) {
    RenderModule* renderModule = modules ? modules->GetRenderModule() : nullptr;
    if (renderModule) renderModule->DestroyDocRenderData(renderData_);
    renderData_ = nullptr;
  }
  if (pageData_) {
    PageModule* pageModule = modules ? modules->GetPageModule() : nullptr;
    if (pageModule) pageModule->ReleaseDocData(this);
    pageData_ = nullptr;
  }
}

void Document::LoadDocInfo() {
  DocumentParserBase* parser = GetParser();
  if (!parser) return;
  // A new catalogue (after a rebuild) has its own page tree.
  Delete(pageIndex_);
  pageIndex_ = nullptr;
  pageCount_ = -1;
  PdfObject* root = holder_.GetIndirectObject(parser->GetRootObjNum());
  root_ = root ? root->AsDictionary() : nullptr;
  PdfObject* info = holder_.GetIndirectObject(parser->GetInfoObjNum());
  info_ = info ? info->AsDictionary() : nullptr;
  if (PdfArray* ids = parser->GetIDArray()) {
    firstId_ = ids->GetString(0);
    secondId_ = ids->GetString(1);
  }
}

PdfDictionary* Document::GetPagesDict() const { return root_ ? root_->GetDict("Pages") : nullptr; }

PageIndex* Document::GetPageIndexTable() {
  if (!pageIndex_) pageIndex_ = New<PageIndex>(GetPagesDict());
  return pageIndex_;
}

int32_t Document::CountPages() {
  if (pageCount_ >= 0) return pageCount_;
  PdfDictionary* pages = GetPagesDict();
  if (!pages) return 0;
  const int32_t count = pages->GetInteger("Count");
  DocumentParserBase* parser = GetParser();
  const int64_t limit = parser ? int64_t(parser->GetLastObjNum()) + 1 : INT32_MAX;
  // The fast road: a Count that adds up is the answer, and the pages are
  // indexed only as they are asked for.
  if (PageIndex::CountAddsUp(pages, count, limit)) return pageCount_ = count;
  PageIndex* index = GetPageIndexTable();
  if (!index) return 0;
  // Every page found is shown. A Count that promises more is kept, as other
  // readers keep it (the pages it lacks show empty), unless it is more than
  // the file has objects.
  const int32_t leaves = index->CountLeaves();
  pageCount_ = count > leaves && count <= limit ? count : leaves;
  return pageCount_;
}

PdfDictionary* Document::GetPageDict(int32_t index) {
  PageIndex* pages = GetPagesDict() ? GetPageIndexTable() : nullptr;
  return pages ? pages->GetPage(index) : nullptr;
}

int32_t Document::GetPageIndex(PdfDictionary* page) {
  if (!GetPagesDict()) return 0;
  PageIndex* pages = GetPageIndexTable();
  return pages ? pages->IndexOf(page) : -1;
}

bool Document::IsFormXObject(uint32_t objNum, bool& isForm) {
  if (PdfObject* held = holder_.GetHeldObject(objNum)) {
    PdfStream* stream = held->AsStream();
    isForm = stream && stream->GetDict() && stream->GetDict()->GetString("Subtype") == "Form";
    return true;
  }
  if (DocumentParserBase* parser = holder_.GetParser()) return parser->IsFormStream(objNum, isForm);
  isForm = false;
  return true;
}

}  // namespace vz
