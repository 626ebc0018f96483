#ifndef VZ_ENGINE_CORE_PARSER_PAGE_INDEX_H
#define VZ_ENGINE_CORE_PARSER_PAGE_INDEX_H

// The pages of a document in the order of its page tree, found by one walk
// over the tree, so that the page of an index and the index of a page each
// cost one lookup. The walk counts the leaves that exist, whatever the
// "Count" entries say: a tree whose counts disagree with its kids shows every
// page found. It goes at most Document::kMaxPageTreeDepth levels deep, enters
// every node once (so loops end) and skips kids that are not dictionaries.

#include <cstdint>

#include "engine/core/container/typed_array.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

class PdfDictionary;

namespace parser_internal {

class PageIndex {
 public:
  PageIndex() = default;
  PageIndex(const PageIndex&) = delete;
  PageIndex& operator=(const PageIndex&) = delete;

  // Walks the tree below the Pages dictionary (null: no pages).
  void Build(PdfDictionary* pages);
  int32_t GetCount() const { return pages_.GetSize(); }
  // The page dictionary of index, or null outside the range.
  PdfDictionary* GetPage(int32_t index) const { return pages_.GetAt(index); }
  // The first index of page, or -1 when it is not a page of the tree. The map
  // from pages to indexes is made on the first call.
  int32_t IndexOf(const PdfDictionary* page);

 private:
  void Walk(PdfDictionary* node, int depth, PointerSet& entered);

  TypedArray<PdfDictionary*> pages_;
  PointerIndexMap indexes_;
  bool mapped_ = false;
  bool mapComplete_ = false;
};

}  // namespace parser_internal
}  // namespace vz

#endif
