#include "engine/core/parser/document.h"

#include <climits>

#include "engine/core/base/module_manager.h"
#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

using parser_internal::PointerSet;

namespace {

bool IsPageNode(const PdfDictionary* dict) { return dict->GetString("Type") == "Page"; }

// Depth-first search for page; counter counts the leaves passed.
int32_t FindPageIndex(PdfDictionary* node, const PdfDictionary* page, int32_t& counter, int depth,
                      PointerSet& entered) {
  if (node->GetString("Type") != "Pages") {
    if (node == page) return counter;
    ++counter;
    return -1;
  }
  PdfArray* kids = node->GetArray("Kids");
  if (!kids) return -1;
  if (!entered.Insert(node)) return -1;
  for (int32_t i = 0; i < kids->GetCount(); ++i) {
    PdfDictionary* kid = kids->GetDict(i);
    if (!kid) continue;
    // Nodes entered before, and nodes too deep, hold no pages.
    if (kid->GetString("Type") == "Pages" &&
        (depth + 1 > Document::kMaxPageTreeDepth || entered.Contains(kid)))
      continue;
    const int32_t found = FindPageIndex(kid, page, counter, depth + 1, entered);
    if (found >= 0) return found;
  }
  return -1;
}

}  // namespace

Document::Document(DocumentParserBase* parser) : privateData_(this), holder_(parser) {
  if (ModuleManager* modules = GetModuleManager()) {
    if (PageModule* pageModule = modules->GetPageModule())
      pageData_ = pageModule->CreateDocData(this);
    if (RenderModule* renderModule = modules->GetRenderModule())
      renderData_ = renderModule->CreateDocRenderData();
  }
}

Document::~Document() {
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
  firstId_.Empty();
  secondId_.Empty();
}

void Document::LoadDocInfo() {
  DocumentParserBase* parser = GetParser();
  if (!parser) return;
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

int32_t Document::CountPages() {
  PdfDictionary* pages = GetPagesDict();
  if (!pages) return 0;
  const int32_t count = pages->GetInteger("Count");
  // Every page is an object of its own, so no count can exceed the object table;
  // a count that cannot be true is recomputed from the kids.
  DocumentParserBase* parser = GetParser();
  const int64_t limit = parser ? int64_t(parser->GetLastObjNum()) + 1 : INT32_MAX;
  if (count > 0 && count <= limit) return count;
  PdfArray* kids = pages->GetArray("Kids");
  if (!kids) return 0;
  int64_t sum = 0;
  for (int32_t i = 0; i < kids->GetCount(); ++i) {
    PdfDictionary* kid = kids->GetDict(i);
    if (!kid) continue;
    if (IsPageNode(kid)) {
      ++sum;
    } else {
      const int32_t kidCount = kid->GetInteger("Count");
      if (kidCount > 0) sum += kidCount;
    }
    if (sum > limit) sum = limit;
  }
  pages->SetAtInteger("Count", static_cast<int32_t>(sum));
  return static_cast<int32_t>(sum);
}

PdfDictionary* Document::GetPageDict(int32_t index) {
  PdfDictionary* pages = GetPagesDict();
  if (!pages || index < 0) return nullptr;
  PdfDictionary* path[kMaxPageTreeDepth + 1];
  path[0] = pages;
  return FindPageDict(pages, index, 0, path);
}

PdfDictionary* Document::FindPageDict(PdfDictionary* node, int32_t& index, int depth,
                                      PdfDictionary** path) {
  PdfArray* kids = node->GetArray("Kids");
  if (!kids) return index == 0 && IsPageNode(node) ? node : nullptr;
  for (int32_t i = 0; i < kids->GetCount(); ++i) {
    PdfObject* element = kids->GetElementValue(i);
    PdfDictionary* kid = element ? element->GetDict() : nullptr;
    if (!kid || IsPageNode(kid)) {
      if (index == 0) return kid;
      --index;
      continue;
    }
    // An intermediate node: one on the way here, or too deep, holds no pages.
    if (depth + 1 > kMaxPageTreeDepth) continue;
    bool onPath = false;
    for (int d = 0; d <= depth && !onPath; ++d) onPath = path[d] == kid;
    if (onPath) continue;
    const int32_t count = kid->GetInteger("Count");
    if (count <= 0) continue;
    if (index < count) {
      path[depth + 1] = kid;
      return FindPageDict(kid, index, depth + 1, path);
    }
    index -= count;
  }
  return nullptr;
}

int32_t Document::GetPageIndex(PdfDictionary* page) {
  PdfDictionary* pages = GetPagesDict();
  if (!pages) return 0;
  int32_t counter = 0;
  PointerSet entered;
  return FindPageIndex(pages, page, counter, 0, entered);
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
