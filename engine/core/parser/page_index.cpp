#include "engine/core/parser/page_index.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"

namespace vz {
namespace parser_internal {

namespace {

// A kid is a page when its Type says so, or, without a Type that says
// "Pages", when it has no Kids.
bool IsLeaf(const PdfDictionary* kid) {
  const ByteString type = kid->GetString("Type");
  if (type == "Page") return true;
  if (type == "Pages") return false;
  return !kid->GetArray("Kids");
}

}  // namespace

void PageIndex::Build(PdfDictionary* pages) {
  pages_.SetSize(0);
  mapped_ = false;
  mapComplete_ = false;
  if (!pages) return;
  PointerSet entered;
  Walk(pages, 0, entered);
}

void PageIndex::Walk(PdfDictionary* node, int depth, PointerSet& entered) {
  PdfArray* kids = node->GetArray("Kids");
  if (!kids || !entered.Insert(node)) return;
  const int32_t count = kids->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    PdfDictionary* kid = kids->GetDict(i);
    if (!kid) continue;
    if (IsLeaf(kid)) {
      if (pages_.Add(kid) < 0) return;
      continue;
    }
    // Nodes entered before, and nodes too deep, hold no pages.
    if (depth + 1 > Document::kMaxPageTreeDepth || entered.Contains(kid)) continue;
    Walk(kid, depth + 1, entered);
  }
}

int32_t PageIndex::IndexOf(const PdfDictionary* page) {
  if (!page) return -1;
  if (!mapped_) {
    mapped_ = true;
    mapComplete_ = true;
    for (int32_t i = 0; i < pages_.GetSize() && mapComplete_; ++i)
      mapComplete_ = indexes_.Insert(pages_[i], i);
  }
  if (mapComplete_) return indexes_.Find(page);
  // Without memory for the whole map: a pass over the pages.
  for (int32_t i = 0; i < pages_.GetSize(); ++i) {
    if (pages_[i] == page) return i;
  }
  return -1;
}

}  // namespace parser_internal
}  // namespace vz
