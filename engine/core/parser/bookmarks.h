#ifndef VZ_ENGINE_CORE_PARSER_BOOKMARKS_H
#define VZ_ENGINE_CORE_PARSER_BOOKMARKS_H

// Read-only navigation over a loaded document: the outline (bookmarks), their
// titles, destinations and actions, named destinations (the catalogue's name
// tree or its older "Dests" dictionary), and destinations as page indexes.
//
// The types are one pointer wide and own nothing: the objects they point at
// belong to the document's IndirectObjectHolder.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/wide_string.h"

namespace vz {

class Document;
class PdfDictionary;
class PdfObject;

// The index of an action's "S" name in kActionTypeNames.
enum class ActionType : int32_t {
  Unknown = 0,
  GoTo = 1,
  GoToR = 2,
  GoToE = 3,
  Launch = 4,
  Thread = 5,
  URI = 6,
  Sound = 7,
  Movie = 8,
  Hide = 9,
  Named = 10,
  SubmitForm = 11,
  ResetForm = 12,
  ImportData = 13,
  JavaScript = 14,
  SetOCGState = 15,
  Rendition = 16,
  Trans = 17,
  GoTo3DView = 18,
};

constexpr int32_t kActionTypeCount = 19;
// The 19 names, then an empty string that ends the table.
extern const char* const kActionTypeNames[kActionTypeCount + 1];

// A destination object, normally an explicit destination array.
struct Dest {
  PdfObject* object = nullptr;

  bool IsNull() const { return object == nullptr; }
  // A page dictionary's index in document, a page number as a remote
  // destination states it, -1 for a page outside the page tree, else 0.
  int32_t GetPageIndex(Document* document) const;
};

// An action dictionary.
struct Action {
  PdfDictionary* dict = nullptr;

  bool IsNull() const { return dict == nullptr; }
  ActionType GetType() const;
  // GoTo: explicit or named destination; GoToR: the destination as it stands
  // (a name there belongs to the other file). Null for every other action.
  Dest GetDest(Document* document) const;
};

// One outline item dictionary.
struct Bookmark {
  PdfDictionary* dict = nullptr;

  bool IsNull() const { return dict == nullptr; }
  // The title with every control character shown as a space.
  WideString GetTitle() const;
  Dest GetDest(Document* document) const;
  Action GetAction() const;
};

// Walks the outline of one document.
struct BookmarkTree {
  Document* document = nullptr;

  // The first child of item; for a null item, the first top-level item.
  Bookmark GetFirstChild(Bookmark item) const;
  // Null for a null item.
  Bookmark GetNextSibling(Bookmark item) const;
};
static_assert(sizeof(BookmarkTree) == sizeof(void*), "a bookmark tree is one word");

// Named destinations of one document.
struct NamedDests {
  Document* document = nullptr;

  Dest Lookup(const ByteString& name) const;
};

// The value for name in the name tree under node, or null. Cycles and nodes
// more than kMaxNameTreeDepth levels down hold no names.
constexpr int kMaxNameTreeDepth = 64;
PdfObject* SearchNameTree(PdfDictionary* node, const ByteString& name);

// Every bookmark in tree order (depth 0 for top-level items). An item met
// before ends its sibling chain and is not entered again, and the walk goes at
// most kMaxOutlineDepth levels deep, so that no outline can loop.
constexpr int kMaxOutlineDepth = 64;
using BookmarkVisitor = void (*)(void* context, Bookmark item, int32_t depth);
void WalkBookmarks(const BookmarkTree& tree, BookmarkVisitor visit, void* context);

}  // namespace vz

#endif
