#ifndef VZ_ENGINE_CORE_PARSER_PAGE_INDEX_H
#define VZ_ENGINE_CORE_PARSER_PAGE_INDEX_H

// The pages of a document in the order of its page tree, indexed lazily: a
// walk over the tree goes on only as far as the pages asked for, so that the
// first page of a long document costs a few lookups and listing every page
// costs one walk. The walk finds the leaves that exist, whatever the "Count"
// entries say: a tree whose counts disagree with its kids shows every page
// found. It goes at most Document::kMaxPageTreeDepth levels deep, enters
// every node once (so loops end) and skips kids that are not dictionaries.
//
// CountAddsUp is the fast road of page counting: whether the root's Count can
// be taken as it stands, checked against the kids without walking every leaf.

#include <cstdint>

#include "engine/core/container/typed_array.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

class PdfArray;
class PdfDictionary;

namespace parser_internal {

class PageIndex {
 public:
  // Kids looked at, at most, to check a tree's counts (see CountAddsUp).
  static constexpr int32_t kCountCheckKids = 256;

  // The deepest stack the walk keeps: the Pages dictionary and the nodes
  // below it, down to Document::kMaxPageTreeDepth levels.
  static constexpr int kMaxFrames = 65;

  // The pages below the Pages dictionary (null: none); nothing is walked yet.
  explicit PageIndex(PdfDictionary* pages);
  PageIndex(const PageIndex&) = delete;
  PageIndex& operator=(const PageIndex&) = delete;

  // The page dictionary of index, or null when the tree holds fewer pages.
  PdfDictionary* GetPage(int32_t index);
  // Every page the tree holds (the walk goes to its end).
  int32_t CountLeaves();
  // The first index of page, or -1 when it is not a page of the tree. The map
  // from pages to indexes is made on the first call.
  int32_t IndexOf(const PdfDictionary* page);

  // True when count, the Pages dictionary's Count, is the number of pages the
  // tree promises and its counts add up as far as they are checked: count is
  // positive and at most objectLimit (every page is an object of its own), no
  // node has more kids than its Count, and, top down while no more than
  // kCountCheckKids kids have been looked at, each node's kids hold its Count
  // (a page 1, a node its own Count). A node with as many kids as its Count
  // holds them all as pages or its counts cannot add up; with too many kids
  // to look at, that is taken on trust, which is what spares a flat tree of
  // many thousands of pages from being read whole.
  static bool CountAddsUp(PdfDictionary* pages, int32_t count, int64_t objectLimit);

 private:
  struct Frame {
    PdfArray* kids;
    int32_t next;
  };

  // Walks on until the page of index is found or the tree ends.
  void WalkTo(int32_t index);
  // Puts node on the stack when it has kids and was not entered before.
  void Enter(PdfDictionary* node);

  TypedArray<PdfDictionary*> pages_;
  Frame frames_[kMaxFrames];
  int frameCount_ = 0;
  bool walked_ = false;  // the walk has ended
  PointerSet entered_;
  PointerIndexMap indexes_;
  bool mapped_ = false;
  bool mapComplete_ = false;
};

}  // namespace parser_internal
}  // namespace vz

#endif
