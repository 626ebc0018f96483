#include "engine/core/parser/page_index.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"

namespace vz {
namespace parser_internal {

static_assert(PageIndex::kMaxFrames == Document::kMaxPageTreeDepth + 1,
              "the walk's stack holds the Pages dictionary and every level below it");

namespace {

// A kid is a page when its Type says so, or, without a Type that says
// "Pages", when it has no Kids.
bool IsLeaf(const PdfDictionary* kid) {
  const ByteString type = kid->GetString("Type");
  if (type == "Page") return true;
  if (type == "Pages") return false;
  return !kid->GetArray("Kids");
}

// Whether the kids of node hold count pages, checked down the tree while no
// more than kidsLeft kids in all are looked at; beyond that a node is trusted
// when it has no more kids than its count.
bool KidsAddUp(PdfDictionary* node, int32_t count, int depth, int32_t& kidsLeft,
               PointerSet& entered) {
  PdfArray* kids = node->GetArray("Kids");
  if (!kids) return count == 0;
  // A node met twice is a loop or a shared subtree: its pages are not what
  // the counts say.
  if (entered.Contains(node) || !entered.Insert(node)) return false;
  const int32_t n = kids->GetCount();
  if (n > count) return false;
  if (n > kidsLeft) return true;
  kidsLeft -= n;
  int64_t held = 0;
  for (int32_t i = 0; i < n; ++i) {
    PdfDictionary* kid = kids->GetDict(i);
    if (!kid) return false;
    if (IsLeaf(kid)) {
      ++held;
      continue;
    }
    const int32_t kidCount = kid->GetInteger("Count");
    if (kidCount < 0 || depth + 1 > Document::kMaxPageTreeDepth ||
        !KidsAddUp(kid, kidCount, depth + 1, kidsLeft, entered))
      return false;
    held += kidCount;
  }
  return held == count;
}

}  // namespace

bool PageIndex::CountAddsUp(PdfDictionary* pages, int32_t count, int64_t objectLimit) {
  if (!pages || count <= 0 || count > objectLimit) return false;
  int32_t kidsLeft = kCountCheckKids;
  PointerSet entered;
  return KidsAddUp(pages, count, 0, kidsLeft, entered);
}

PageIndex::PageIndex(PdfDictionary* pages) {
  if (pages) Enter(pages);
  walked_ = frameCount_ == 0;
}

void PageIndex::Enter(PdfDictionary* node) {
  PdfArray* kids = node->GetArray("Kids");
  if (!kids || frameCount_ >= kMaxFrames || !entered_.Insert(node)) return;
  frames_[frameCount_++] = Frame{kids, 0};
}

void PageIndex::WalkTo(int32_t index) {
  while (!walked_ && pages_.GetSize() <= index) {
    if (frameCount_ == 0) {
      walked_ = true;
      break;
    }
    Frame& top = frames_[frameCount_ - 1];
    if (top.next >= top.kids->GetCount()) {
      --frameCount_;
      continue;
    }
    PdfDictionary* kid = top.kids->GetDict(top.next++);
    if (!kid) continue;
    if (IsLeaf(kid)) {
      // Without memory for the index the walk ends with the pages found.
      if (pages_.Add(kid) < 0) walked_ = true;
      continue;
    }
    // Nodes entered before, and nodes too deep, hold no pages.
    if (frameCount_ > Document::kMaxPageTreeDepth || entered_.Contains(kid)) continue;
    Enter(kid);
  }
}

PdfDictionary* PageIndex::GetPage(int32_t index) {
  if (index < 0) return nullptr;
  WalkTo(index);
  return index < pages_.GetSize() ? pages_[index] : nullptr;
}

int32_t PageIndex::CountLeaves() {
  WalkTo(INT32_MAX);
  return pages_.GetSize();
}

int32_t PageIndex::IndexOf(const PdfDictionary* page) {
  if (!page) return -1;
  WalkTo(INT32_MAX);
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
