/*
 * Resolves outline items, actions and destination names to destinations and page indexes, reading
 * the document's dictionaries anew on each call. A bookmark or action that holds an array yields
 * it directly, while a name goes through the lookup that starts at the catalogue. The page index
 * comes last, from the first element of the destination array. The name tree search and the
 * outline walk both recurse with a set of visited dictionaries and a depth limit, since links in a
 * file can form cycles.
 */
#include "engine/core/parser/bookmarks.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

using parser_internal::PointerSet;

// The order must match ActionType, because GetType casts the index found here; its loop stops at
// the empty string.
const char* const kActionTypeNames[kActionTypeCount + 1] = {
    "Unknown",    "GoTo",       "GoToR",     "GoToE",      "Launch",      "Thread",    "URI",
    "Sound",      "Movie",      "Hide",      "Named",      "SubmitForm",  "ResetForm", "ImportData",
    "JavaScript", "SetOCGState", "Rendition", "Trans",      "GoTo3DView",  ""};

namespace {

bool IsStringOrName(const PdfObject* object) { return object->IsString() || object->IsName(); }

PdfObject* SearchNode(PdfDictionary* node, const ByteString& name, int depth,
                      PointerSet& entered) {
  if (!entered.Insert(node)) return nullptr;
  // Both limits are inclusive: with limits "b" and "f", "a" and "g" skip the whole subtree, "b"
  // does not. A node without Limits is searched.
  if (PdfArray* limits = node->GetArray("Limits")) {
    if (name.Compare(limits->GetString(0)) < 0 || name.Compare(limits->GetString(1)) > 0)
      return nullptr;
  }
  if (PdfArray* names = node->GetArray("Names")) {
    // Keys and values alternate: a match at i = 1 has its key at element 2 and its value at 3. The
    // scan is linear, so unsorted keys are found too.
    for (int32_t i = 0; 2 * i < names->GetCount(); ++i) {
      if (names->GetString(2 * i) == name) return names->GetElementValue(2 * i + 1);
    }
    return nullptr;
  }
  PdfArray* kids = node->GetArray("Kids");
  if (!kids) return nullptr;
  for (int32_t i = 0; i < kids->GetCount(); ++i) {
    PdfDictionary* kid = kids->GetDict(i);
    // The set also keeps nodes of finished branches, so a kid shared by two parents is searched
    // once.
    if (!kid || depth + 1 > kMaxNameTreeDepth || entered.Contains(kid)) continue;
    if (PdfObject* found = SearchNode(kid, name, depth + 1, entered)) return found;
  }
  return nullptr;
}

struct Walk {
  BookmarkTree tree;
  BookmarkVisitor visit;
  void* context;
  PointerSet seen;
};

void WalkChildren(Walk& walk, Bookmark parent, int32_t depth) {
  for (Bookmark item = walk.tree.GetFirstChild(parent); !item.IsNull();
       item = walk.tree.GetNextSibling(item)) {
    // Ends the whole chain, not just this item: siblings A, B, A give A and B. Marking an item
    // before its children stops a descendant that links back to it.
    if (walk.seen.Contains(item.dict) || !walk.seen.Insert(item.dict)) return;
    // The item's Next is read only after this call and the children's walk, so the visitor must
    // leave the item alive.
    walk.visit(walk.context, item, depth);
    if (depth + 1 < kMaxOutlineDepth) WalkChildren(walk, item, depth + 1);
  }
}

}  // namespace

int32_t Dest::GetPageIndex(Document* document) const {
  PdfArray* array = object ? object->AsArray() : nullptr;
  if (!array) return 0;
  PdfObject* page = array->GetElementValue(0);
  if (!page) return 0;
  // A number is returned as it stands, without a range check.
  if (page->IsNumber()) return page->GetInteger();
  if (page->IsDictionary()) return document ? document->GetPageIndex(page->AsDictionary()) : 0;
  return 0;
}

ActionType Action::GetType() const {
  if (!dict) return ActionType::Unknown;
  const ByteString s = dict->GetString("S");
  if (s.IsEmpty()) return ActionType::Unknown;
  for (int32_t i = 0; kActionTypeNames[i][0]; ++i) {
    if (s == kActionTypeNames[i]) return static_cast<ActionType>(i);
  }
  return ActionType::Unknown;
}

Dest Action::GetDest(Document* document) const {
  if (!dict) return Dest();
  const ByteString s = dict->GetString("S");
  const bool local = s == "GoTo";
  if (!local && s != "GoToR") return Dest();
  PdfObject* d = dict->GetElementValue("D");
  if (!d) return Dest();
  // A GoToR name stays unresolved, so GetPageIndex gives 0 for it.
  if (IsStringOrName(d)) return local ? NamedDests{document}.Lookup(d->GetString()) : Dest{d};
  if (d->IsArray()) return Dest{d};
  return Dest();
}

WideString Bookmark::GetTitle() const {
  PdfObject* value = dict ? dict->GetElementValue("Title") : nullptr;
  if (!value || !value->IsString()) return WideString();
  WideString title = value->GetUnicodeText();
  for (int32_t i = 0; i < title.GetLength(); ++i) {
    if (title[i] < 32) title.SetAt(i, u' ');
  }
  return title;
}

Dest Bookmark::GetDest(Document* document) const {
  PdfObject* d = dict ? dict->GetElementValue("Dest") : nullptr;
  if (!d) return Dest();
  if (IsStringOrName(d)) return NamedDests{document}.Lookup(d->GetString());
  if (d->IsArray()) return Dest{d};
  return Dest();
}

Action Bookmark::GetAction() const { return Action{dict ? dict->GetDict("A") : nullptr}; }

// A null item means the top level, so callers must test for null before descending or they start
// over.
Bookmark BookmarkTree::GetFirstChild(Bookmark item) const {
  if (item.dict) return Bookmark{item.dict->GetDict("First")};
  PdfDictionary* root = document ? document->GetRoot() : nullptr;
  PdfDictionary* outlines = root ? root->GetDict("Outlines") : nullptr;
  return Bookmark{outlines ? outlines->GetDict("First") : nullptr};
}

Bookmark BookmarkTree::GetNextSibling(Bookmark item) const {
  return Bookmark{item.dict ? item.dict->GetDict("Next") : nullptr};
}

Dest NamedDests::Lookup(const ByteString& name) const {
  PdfDictionary* root = document ? document->GetRoot() : nullptr;
  if (!root) return Dest();
  PdfObject* value = nullptr;
  // The older Dests dictionary is consulted only when the catalogue has no Names dictionary.
  if (PdfDictionary* names = root->GetDict("Names")) {
    PdfDictionary* dests = names->GetDict("Dests");
    if (!dests) return Dest();
    value = SearchNameTree(dests, name);
  } else {
    PdfDictionary* dests = root->GetDict("Dests");
    if (!dests) return Dest();
    value = dests->GetElementValue(name.AsView());
  }
  if (!value) return Dest();
  if (value->IsArray()) return Dest{value};
  // A dictionary wraps the array in D; without one the result is a null destination.
  if (value->IsDictionary()) return Dest{value->AsDictionary()->GetArray("D")};
  return Dest();
}

PdfObject* SearchNameTree(PdfDictionary* node, const ByteString& name) {
  if (!node) return nullptr;
  PointerSet entered;
  return SearchNode(node, name, 0, entered);
}

void WalkBookmarks(const BookmarkTree& tree, BookmarkVisitor visit, void* context) {
  if (!visit) return;
  Walk walk{tree, visit, context, PointerSet()};
  WalkChildren(walk, Bookmark(), 0);
}

}  // namespace vz
