// Bookmarks, destinations, actions and named destinations.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/bookmarks.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::FileOf;
using testing_support::LoadedPdf;

// Built from pointer and length, so a zero byte inside the string is kept and would show up in a
// comparison.
std::string Str(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }
std::string Utf8(const WideString& s) { return Str(s.ToUtf8()); }

// Catalogue 1 (with extra entries), pages 2 with pages 3 and 4, then the
// given objects.
LoadedPdf Load(const std::string& catalogExtra, const std::vector<std::pair<int, std::string>>& objects) {
  // Numbers 1 to 4 are taken, so the tests number their own objects from 10 up. In the expected
  // results below, object 3 is page index 0 and object 4 is page index 1.
  std::vector<std::pair<int, std::string>> all = {
      {1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>"},
      {2, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>"},
      {3, "<< /Type /Page /Parent 2 0 R >>"},
      {4, "<< /Type /Page /Parent 2 0 R >>"},
  };
  all.insert(all.end(), objects.begin(), objects.end());
  return LoadedPdf(FileOf(all));
}

// Null both when the number names no object and when the object gives no dictionary. Bookmark,
// Action and SearchNameTree are handed the result directly.
PdfDictionary* Dict(const LoadedPdf& pdf, uint32_t num) {
  PdfObject* object = pdf.doc()->GetIndirectObject(num);
  return object ? object->GetDict() : nullptr;
}

// One outline item as the walk reported it, copied out so that a whole walk can be compared
// afterwards.
struct Line {
  int depth;
  std::string title;
};

// Flattens the outline into the order in which WalkBookmarks visits it. The callback captures
// nothing, so the vector travels through the void pointer, and the cast inside must name exactly
// the type whose address is passed last.
std::vector<Line> Outline(Document* doc) {
  std::vector<Line> lines;
  WalkBookmarks(
      BookmarkTree{doc},
      [](void* context, Bookmark item, int32_t depth) {
        static_cast<std::vector<Line>*>(context)->push_back({depth, Utf8(item.GetTitle())});
      },
      &lines);
  return lines;
}

// Each item becomes "depth:title" followed by a space, the last one too, so expected strings must
// end in a space.
std::string Describe(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) out += std::to_string(line.depth) + ":" + line.title + " ";
  return out;
}

// An empty Bookmark stands for the root when asking for a first child. Without an Outlines entry,
// or without a document at all, that gives a null item rather than a failure.
TEST(BookmarkTest, NoOutline) {
  LoadedPdf pdf = Load("", {});
  ASSERT_EQ(pdf.result, kLoadOk);
  BookmarkTree tree{pdf.doc()};
  EXPECT_TRUE(tree.GetFirstChild(Bookmark()).IsNull());
  EXPECT_TRUE(tree.GetNextSibling(Bookmark()).IsNull());
  EXPECT_TRUE(BookmarkTree().GetFirstChild(Bookmark()).IsNull());
  EXPECT_TRUE(Outline(pdf.doc()).empty());
}

// The walk is depth first: 11, its children 13 and 14, then 12. Item 14 points on to 13 and down
// to 11, both already visited, so neither is listed again and the walk ends.
TEST(BookmarkTest, TreeOrderTitlesAndLoops) {
  LoadedPdf pdf = Load("/Outlines 10 0 R",
                       {{10, "<< /First 11 0 R >>"},
                        {11, "<< /Title (One\\nline\\tand tab) /First 13 0 R /Next 12 0 R >>"},
                        {12, "<< /Title <FEFF0054007700F6> >>"},
                        {13, "<< /Title (Child) /Next 14 0 R >>"},
                        // A child whose Next leads back to an item already shown,
                        // and whose First is its own parent.
                        {14, "<< /Title (Loop) /Next 13 0 R /First 11 0 R >>"}});
  ASSERT_EQ(pdf.result, kLoadOk);
  // The newline and tab escapes in the first title come out as spaces. The hex title is UTF-16
  // with a byte order mark: 0054, 0077 and 00F6 give "Tw" and an o with diaeresis, which is C3 B6
  // in UTF-8.
  EXPECT_EQ(Describe(Outline(pdf.doc())), "0:One line and tab 1:Child 1:Loop 0:Tw\xC3\xB6 ");

  BookmarkTree tree{pdf.doc()};
  Bookmark first = tree.GetFirstChild(Bookmark());
  // Compares pointers: the tree has to hand out the very dictionary the document returns for that
  // number, not an equal copy.
  EXPECT_EQ(first.dict, Dict(pdf, 11));
  EXPECT_EQ(tree.GetNextSibling(first).dict, Dict(pdf, 12));
  EXPECT_EQ(tree.GetFirstChild(first).dict, Dict(pdf, 13));
  EXPECT_TRUE(tree.GetNextSibling(tree.GetNextSibling(first)).IsNull());
  // A title that is not a string is empty.
  EXPECT_TRUE(Bookmark{Dict(pdf, 10)}.GetTitle().IsEmpty());
}

TEST(BookmarkTest, DeepOutlineStopsAt64Levels) {
  std::vector<std::pair<int, std::string>> objects = {{10, "<< /First 11 0 R >>"}};
  // A chain of 80 items, objects 11 to 90, each the only child of the one before. The last First
  // names object 91, which does not exist, but the depth limit stops the walk earlier.
  for (int i = 0; i < 80; ++i)
    objects.push_back({11 + i, "<< /Title (L" + std::to_string(i) + ") /First " +
                                   std::to_string(12 + i) + " 0 R >>"});
  LoadedPdf pdf = Load("/Outlines 10 0 R", objects);
  ASSERT_EQ(pdf.result, kLoadOk);
  const std::vector<Line> lines = Outline(pdf.doc());
  // With one item per level, the number of lines equals the number of levels walked, and depths
  // count from 0, so the deepest is one less than the limit.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxOutlineDepth));
  EXPECT_EQ(lines.back().depth, kMaxOutlineDepth - 1);
}

TEST(ActionTest, TypesAndDestinations) {
  LoadedPdf pdf = Load("", {{10, "<< /S /URI /URI (https://example.invalid/) >>"},
                            {11, "<< /S /Launch /F (other.pdf) >>"},
                            {12, "<< /S /NoSuchAction >>"},
                            {13, "<< /D [4 0 R /Fit] >>"},
                            {14, "<< /S /GoTo /D [4 0 R /XYZ 0 0 0] >>"},
                            {15, "<< /S /GoToR /F (other.pdf) /D (chapter) >>"},
                            {16, "<< /S /GoToR /F (other.pdf) /D [5 /Fit] >>"},
                            {17, "<< /S /GoTo /D 42 >>"},
                            {18, "<< /S /Unknown >>"},
                            {19, "<< /S /GoTo3DView >>"}});
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  // A null destination also reports page 0, so hasDest is what tells "no destination" from "first
  // page".
  struct Case {
    uint32_t num;
    ActionType type;
    bool hasDest;
    int32_t page;
  };
  // Object 13 has a D but no S, so it has neither type nor destination. In 16 the page is a plain
  // integer, taken as the index 5 although this file has two pages. In 17 the D is a number, which
  // is no destination.
  const Case cases[] = {
      {10, ActionType::URI, false, 0},      {11, ActionType::Launch, false, 0},
      {12, ActionType::Unknown, false, 0},  {13, ActionType::Unknown, false, 0},
      {14, ActionType::GoTo, true, 1},      {15, ActionType::GoToR, true, 0},
      {16, ActionType::GoToR, true, 5},     {17, ActionType::GoTo, false, 0},
      {18, ActionType::Unknown, false, 0},  {19, ActionType::GoTo3DView, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    Action action{Dict(pdf, c.num)};
    EXPECT_EQ(action.GetType(), c.type);
    Dest dest = action.GetDest(doc);
    EXPECT_EQ(!dest.IsNull(), c.hasDest);
    EXPECT_EQ(dest.GetPageIndex(doc), c.page);
  }
  // GoToR keeps a destination named in the other file as the string itself.
  Dest remote = Action{Dict(pdf, 15)}.GetDest(doc);
  ASSERT_FALSE(remote.IsNull());
  EXPECT_TRUE(remote.object->IsString());
  EXPECT_EQ(Action().GetType(), ActionType::Unknown);
  EXPECT_TRUE(Action().GetDest(doc).IsNull());
  EXPECT_STREQ(kActionTypeNames[static_cast<int>(ActionType::SetOCGState)], "SetOCGState");
  // The name table has an entry past the last type, an empty string, so indexing it with the count
  // itself is valid.
  EXPECT_STREQ(kActionTypeNames[kActionTypeCount], "");
}

TEST(DestTest, PageIndexes) {
  LoadedPdf pdf = Load("", {{10, "[4 0 R /XYZ 0 0 0]"},
                            {11, "[5 /Fit]"},
                            {12, "[]"},
                            {13, "[(page) /Fit]"},
                            {14, "[15 0 R /Fit]"},
                            {15, "<< /Type /Page >>"}});
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  // An integer first element is used as it is (11), while an empty array or a string there gives
  // 0. Object 14 refers to a page dictionary that is not in the page tree, which gives -1 and so
  // stays distinct from page 0.
  const std::pair<uint32_t, int32_t> cases[] = {{10, 1}, {11, 5}, {12, 0}, {13, 0}, {14, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Dest{doc->GetIndirectObject(c.first)}.GetPageIndex(doc), c.second) << c.first;
  }
  EXPECT_EQ(Dest().GetPageIndex(doc), 0);
  EXPECT_EQ(Dest{Dict(pdf, 3)}.GetPageIndex(doc), 0);  // not an array
}

// A name tree: root 20 with kids 21 (a .. c) and 22 (m .. p), and 22's kid 23.
const std::vector<std::pair<int, std::string>> kNameTree = {
    {20, "<< /Kids [21 0 R 22 0 R] >>"},
    {21, "<< /Limits [(a) (c)] /Names [(a) [3 0 R /Fit] (b) 24 0 R (c) [4 0 R /Fit]] >>"},
    {22, "<< /Limits [(m) (p)] /Kids [23 0 R 20 0 R] >>"},
    {23, "<< /Limits [(m) (p)] /Names [(m) [3 0 R /Fit] (p) << /D [4 0 R /Fit] >>] "
         "/Kids [21 0 R] >>"},
    {24, "<< /D [4 0 R /XYZ 1 2 3] >>"},
    {25, "<< /Names [(z) [3 0 R /Fit]] /Kids [21 0 R] >>"},
};

TEST(NamedDestsTest, NameTreeWithKidsAndLimits) {
  std::vector<std::pair<int, std::string>> objects = kNameTree;
  // Two sources compete here: the name tree under Names, rooted at 20, and the old-style
  // dictionary 30 with the key "old".
  objects.push_back({19, "<< /Dests 20 0 R >>"});
  objects.push_back({30, "<< /old [3 0 R /Fit] >>"});
  LoadedPdf pdf = Load("/Names 19 0 R /Dests 30 0 R", objects);
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  NamedDests names{doc};
  const std::pair<const char*, int32_t> found[] = {{"a", 0}, {"b", 1}, {"c", 1}, {"m", 0},
                                                   {"p", 1}};
  // Both b, through a reference to 24, and p, written inline, have a dictionary with D as their
  // value. Lookup must return the array inside it, as the IsArray check demands.
  for (const auto& f : found) {
    Dest dest = names.Lookup(f.first);
    ASSERT_FALSE(dest.IsNull()) << f.first;
    EXPECT_TRUE(dest.object->IsArray());
    EXPECT_EQ(dest.GetPageIndex(doc), f.second) << f.first;
  }
  // Outside every Limits, or absent; the old Dests is not consulted when
  // Names exists; the Kids of 22 lead back to the root without looping.
  for (const char* absent : {"", "0", "d", "n", "q", "old"}) {
    // "n" and "old" sort between m and p, so they pass the Limits of 22 and do meet its kid 20,
    // the root. The others fall outside both ranges.
    EXPECT_TRUE(names.Lookup(absent).IsNull()) << absent;
  }
  // A leaf with Names is not searched through its Kids.
  EXPECT_EQ(SearchNameTree(Dict(pdf, 25), "a"), nullptr);
  // Node 25 has no Limits, and its own Names are still searched.
  EXPECT_NE(SearchNameTree(Dict(pdf, 25), "z"), nullptr);
  EXPECT_EQ(SearchNameTree(nullptr, "a"), nullptr);
}

TEST(NamedDestsTest, CatalogueVariants) {
  // Names without Dests: nothing, even with an old-style Dests.
  LoadedPdf noDests = Load("/Names << >> /Dests << /x [3 0 R /Fit] >>", {});
  // The mere presence of Names, even empty, rules out the old Dests, although x is defined there.
  EXPECT_TRUE(NamedDests{noDests.doc()}.Lookup("x").IsNull());

  // Old-style Dests: arrays, dictionaries with D, and other values.
  LoadedPdf old = Load("/Dests 10 0 R", {{10, "<< /x [4 0 R /Fit] /y << /D [3 0 R /Fit] >> "
                                               "/z 12 /w << /D 5 >> >>"}});
  ASSERT_EQ(old.result, kLoadOk);
  NamedDests names{old.doc()};
  EXPECT_EQ(names.Lookup("x").GetPageIndex(old.doc()), 1);
  EXPECT_EQ(names.Lookup("y").GetPageIndex(old.doc()), 0);
  EXPECT_TRUE(names.Lookup("z").IsNull());
  // A D that is not an array counts as no destination, just like the bare number under z.
  EXPECT_TRUE(names.Lookup("w").IsNull());
  EXPECT_TRUE(names.Lookup("absent").IsNull());
  EXPECT_TRUE(NamedDests{nullptr}.Lookup("x").IsNull());
}

// Follows four ways from an outline item to a page: an explicit array, a string and a name that
// are both looked up in the name tree, and a GoTo action whose D is a string.
TEST(BookmarkTest, DestinationsThroughNamesAndActions) {
  std::vector<std::pair<int, std::string>> objects = kNameTree;
  objects.push_back({19, "<< /Dests 20 0 R >>"});
  objects.push_back({10, "<< /First 11 0 R >>"});
  objects.push_back({11, "<< /Title (explicit) /Dest [4 0 R /Fit] /Next 12 0 R >>"});
  objects.push_back({12, "<< /Title (by string) /Dest (b) /Next 13 0 R >>"});
  objects.push_back({13, "<< /Title (by name) /Dest /m /Next 14 0 R >>"});
  objects.push_back({14, "<< /Title (action) /A << /S /GoTo /D (p) >> /Next 15 0 R >>"});
  objects.push_back({15, "<< /Title (nothing) /Dest 7 /A (not a dictionary) >>"});
  LoadedPdf pdf = Load("/Outlines 10 0 R /Names 19 0 R", objects);
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  struct Case {
    uint32_t num;
    bool fromDest;
    int32_t page;
  };
  // Item 12 goes from (b) to object 24 and on to page object 4, index 1. Item 13 goes from /m to
  // page object 3, index 0. Item 14 has no Dest, so its action is asked, and (p) leads to index 1.
  const Case cases[] = {{11, true, 1}, {12, true, 1}, {13, true, 0}, {14, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    Bookmark item{Dict(pdf, c.num)};
    Dest dest = c.fromDest ? item.GetDest(doc) : item.GetAction().GetDest(doc);
    ASSERT_FALSE(dest.IsNull());
    EXPECT_EQ(dest.GetPageIndex(doc), c.page);
  }
  Bookmark nothing{Dict(pdf, 15)};
  // Entries of the wrong kind, a number as Dest and a string as A, read as if they were absent.
  EXPECT_TRUE(nothing.GetDest(doc).IsNull());
  EXPECT_TRUE(nothing.GetAction().IsNull());
  EXPECT_TRUE(Bookmark().GetDest(doc).IsNull());
  EXPECT_EQ(Action{Dict(pdf, 14)}.GetType(), ActionType::Unknown);  // the item is no action
  // The action is the dictionary under A; the item itself has no S, which is why the line above
  // expects Unknown.
  EXPECT_EQ(Bookmark{Dict(pdf, 14)}.GetAction().GetType(), ActionType::GoTo);
}

}  // namespace
}  // namespace vz
