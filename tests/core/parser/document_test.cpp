// The document: page counting, pages by index and indexes of pages over
// regular, malformed, cyclic and deep page trees; module data and forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::FileOf;
using testing_support::LoadedPdf;

const char* kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
const char* kPage = "<< /Type /Page >>";

PdfDictionary* Obj(const LoadedPdf& pdf, uint32_t num) {
  PdfObject* object = pdf.doc()->GetIndirectObject(num);
  return object ? object->GetDict() : nullptr;
}

TEST(PageTreeTest, CountIsThePagesTheTreeHolds) {
  // Every leaf found is a page, whatever the Count entries say; a Count that
  // promises more is kept unless the file has fewer objects.
  for (const char* count : {"3", "0", "-2", "(x)", "", "1", "2147483647", "5"}) {
    SCOPED_TRACE(count);
    LoadedPdf pdf(FileOf({{1, kCatalog},
                          {2, std::string("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] ") +
                                  (*count ? std::string("/Count ") + count : "") + " >>"},
                          {3, kPage},
                          {4, kPage},
                          {5, kPage}}));
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(pdf.doc()->CountPages(), std::string(count) == "5" ? 5 : 3);
    EXPECT_EQ(pdf.doc()->GetPageDict(2), Obj(pdf, 5));
    EXPECT_EQ(pdf.doc()->GetPageDict(3), nullptr);
  }
  // An intermediate node that promises pages it does not hold adds none; a
  // root that says 1 while its nodes hold 4 shows the 4.
  LoadedPdf nested(FileOf({{1, kCatalog},
                           {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 12] >>"},
                           {3, "<< /Type /Pages /Count 2 /Kids [] >>"},
                           {4, kPage}}));
  EXPECT_EQ(nested.doc()->CountPages(), 1);
  LoadedPdf understated(FileOf({{1, kCatalog},
                                {2, "<< /Type /Pages /Count 1 /Kids [3 0 R 6 0 R] >>"},
                                {3, "<< /Type /Pages /Count 1 /Kids [4 0 R 5 0 R 7 0 R] >>"},
                                {4, kPage},
                                {5, kPage},
                                {6, kPage},
                                {7, kPage}}));
  EXPECT_EQ(understated.doc()->CountPages(), 4);
  EXPECT_EQ(understated.doc()->GetPageDict(3), Obj(understated, 6));
  EXPECT_EQ(understated.doc()->GetPageIndex(Obj(understated, 7)), 2);
  LoadedPdf empty(FileOf({{1, kCatalog}, {2, "<< /Type /Pages >>"}}));
  EXPECT_EQ(empty.doc()->CountPages(), 0);
  EXPECT_EQ(empty.doc()->GetPageDict(0), nullptr);
  LoadedPdf noPages(FileOf({{1, "<< /Type /Catalog >>"}}));
  EXPECT_EQ(noPages.doc()->CountPages(), 0);
}

// Counts that add up are the page count without reading the pages, which are
// then read as they are asked for; counts that fail the check down the tree
// give the pages found.
TEST(PageTreeTest, CountsThatAddUpSpareThePages) {
  const int pages = 3000;  // more kids than the check looks at
  std::string kids;
  std::vector<std::pair<int, std::string>> flat = {{1, kCatalog}, {2, ""}};
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    flat.push_back({3 + i, kPage});
  }
  flat[1].second = "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
  LoadedPdf pdf(FileOf(flat));
  ASSERT_EQ(pdf.result, kLoadOk);
  IndirectObjectHolder* holder = pdf.doc()->GetHolder();
  EXPECT_EQ(pdf.doc()->CountPages(), pages);
  EXPECT_EQ(holder->GetHeldObject(3), nullptr);
  ASSERT_NE(pdf.doc()->GetPageDict(1), nullptr);
  EXPECT_NE(holder->GetHeldObject(4), nullptr);
  EXPECT_EQ(holder->GetHeldObject(5), nullptr);
  EXPECT_EQ(pdf.doc()->GetPageDict(pages - 1), Obj(pdf, 2 + pages));
  EXPECT_EQ(pdf.doc()->GetPageDict(pages), nullptr);
  EXPECT_EQ(pdf.doc()->GetPageIndex(Obj(pdf, 2 + pages)), pages - 1);

  // Root and node both say 1 while the node holds 9; a balanced tree whose
  // counts add up.
  std::vector<std::pair<int, std::string>> deep = {
      {1, kCatalog},
      {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
      {3, "<< /Type /Pages /Count 1 /Kids [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>"}};
  for (int n = 4; n <= 12; ++n) deep.push_back({n, kPage});
  LoadedPdf understated(FileOf(deep));
  EXPECT_EQ(understated.doc()->CountPages(), 9);
  EXPECT_EQ(understated.doc()->GetPageDict(8), Obj(understated, 12));
  LoadedPdf balanced(FileOf({{1, kCatalog},
                             {2, "<< /Type /Pages /Count 4 /Kids [3 0 R 4 0 R] >>"},
                             {3, "<< /Type /Pages /Count 2 /Kids [5 0 R 6 0 R] >>"},
                             {4, "<< /Type /Pages /Count 2 /Kids [7 0 R 8 0 R] >>"},
                             {5, kPage},
                             {6, kPage},
                             {7, kPage},
                             {8, kPage}}));
  EXPECT_EQ(balanced.doc()->CountPages(), 4);
  EXPECT_EQ(balanced.doc()->GetPageDict(2), Obj(balanced, 7));
}

TEST(PageTreeTest, PagesByIndexAndIndexesOfPages) {
  // Pages -> [A (Pages, Count 2: P1, P2), P3]
  LoadedPdf pdf(FileOf({{1, kCatalog},
                        {2, "<< /Type /Pages /Count 3 /Kids [3 0 R 6 0 R] >>"},
                        {3, "<< /Type /Pages /Count 2 /Kids [4 0 R 5 0 R] >>"},
                        {4, kPage},
                        {5, kPage},
                        {6, kPage},
                        {7, kPage}}));
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  EXPECT_EQ(doc->GetPageDict(0), Obj(pdf, 4));
  EXPECT_EQ(doc->GetPageDict(1), Obj(pdf, 5));
  EXPECT_EQ(doc->GetPageDict(2), Obj(pdf, 6));
  EXPECT_EQ(doc->GetPageDict(3), nullptr);
  EXPECT_EQ(doc->GetPageDict(-1), nullptr);
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 4)), 0);
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 5)), 1);
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 6)), 2);
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 7)), -1);  // not in the tree
  EXPECT_EQ(doc->GetPageIndex(nullptr), -1);

  // Without a catalogue, index questions give 0 and pages null.
  Document bare(nullptr);
  EXPECT_EQ(bare.GetPageIndex(Obj(pdf, 4)), 0);
  EXPECT_EQ(bare.GetPageDict(0), nullptr);
  EXPECT_EQ(bare.CountPages(), 0);
}

TEST(PageTreeTest, MalformedKids) {
  // A kid that is not a dictionary is no page; one without Type and without
  // Kids is a page.
  LoadedPdf pdf(FileOf({{1, kCatalog},
                        {2, "<< /Type /Pages /Kids [12 3 0 R 4 0 R 5 0 R] >>"},
                        {3, kPage},
                        {4, "<< /NoType true >>"},
                        {5, kPage}}));
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  EXPECT_EQ(doc->CountPages(), 3);
  EXPECT_EQ(doc->GetPageDict(0), Obj(pdf, 3));
  EXPECT_EQ(doc->GetPageDict(1), Obj(pdf, 4));
  EXPECT_EQ(doc->GetPageDict(2), Obj(pdf, 5));
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 3)), 0);
  EXPECT_EQ(doc->GetPageIndex(Obj(pdf, 5)), 2);

  // An intermediate node that promises more than it holds.
  LoadedPdf shortNode(FileOf({{1, kCatalog},
                              {2, "<< /Type /Pages /Count 6 /Kids [3 0 R 6 0 R] >>"},
                              {3, "<< /Type /Pages /Count 5 /Kids [4 0 R 5 0 R] >>"},
                              {4, kPage},
                              {5, kPage},
                              {6, kPage}}));
  EXPECT_EQ(shortNode.doc()->CountPages(), 6);
  EXPECT_EQ(shortNode.doc()->GetPageDict(2), Obj(shortNode, 6));
  EXPECT_EQ(shortNode.doc()->GetPageDict(5), nullptr);
}

TEST(PageTreeTest, CyclesAndDeepTreesEnd) {
  // A Pages node among its own kids, and two nodes listing each other.
  LoadedPdf self(FileOf({{1, kCatalog},
                         {2, "<< /Type /Pages /Count 2 /Kids [2 0 R 3 0 R] >>"},
                         {3, kPage}}));
  ASSERT_EQ(self.result, kLoadOk);
  EXPECT_EQ(self.doc()->GetPageDict(0), Obj(self, 3));
  EXPECT_EQ(self.doc()->GetPageDict(1), nullptr);
  EXPECT_EQ(self.doc()->GetPageIndex(Obj(self, 3)), 0);

  LoadedPdf pair(FileOf({{1, kCatalog},
                         {2, "<< /Type /Pages /Count 9 /Kids [3 0 R] >>"},
                         {3, "<< /Type /Pages /Count 9 /Kids [2 0 R 4 0 R] >>"},
                         {4, kPage},
                         {5, kPage}}));
  EXPECT_EQ(pair.doc()->GetPageDict(0), Obj(pair, 4));
  EXPECT_EQ(pair.doc()->GetPageDict(3), nullptr);
  EXPECT_EQ(pair.doc()->GetPageIndex(Obj(pair, 5)), -1);

  // A chain of intermediate nodes: nodes more than 64 levels below the Pages
  // dictionary are not entered, so a page 65 levels below is found and one
  // 66 levels below is not.
  for (int depth : {65, 66}) {
    SCOPED_TRACE(depth);
    std::vector<std::pair<int, std::string>> objects = {{1, kCatalog}};
    for (int level = 0; level < depth; ++level)
      objects.push_back({2 + level, "<< /Type /Pages /Count 1 /Kids [" +
                                        std::to_string(3 + level) + " 0 R] >>"});
    objects.push_back({2 + depth, kPage});
    LoadedPdf deep(FileOf(objects));
    ASSERT_EQ(deep.result, kLoadOk);
    PdfDictionary* page = Obj(deep, static_cast<uint32_t>(2 + depth));
    EXPECT_EQ(deep.doc()->GetPageDict(0), depth == 65 ? page : nullptr);
    EXPECT_EQ(deep.doc()->GetPageIndex(page), depth == 65 ? 0 : -1);
  }

  // Shared nodes (every level lists the next twice) are entered once by the
  // index walk, so an absent page is known absent at once.
  std::vector<std::pair<int, std::string>> dag = {{1, kCatalog}};
  for (int level = 0; level < 50; ++level) {
    const std::string next = std::to_string(3 + level) + " 0 R ";
    dag.push_back({2 + level, "<< /Type /Pages /Count 1 /Kids [" + next + next + "] >>"});
  }
  dag.push_back({52, kPage});
  dag.push_back({53, kPage});
  LoadedPdf shared(FileOf(dag));
  EXPECT_EQ(shared.doc()->GetPageIndex(Obj(shared, 53)), -1);
  EXPECT_EQ(shared.doc()->GetPageIndex(Obj(shared, 52)), 0);
  EXPECT_EQ(shared.doc()->GetPageDict(0), Obj(shared, 52));
}

TEST(PageTreeTest, FormXObjects) {
  LoadedPdf pdf(FileOf({{1, kCatalog},
                        {2, "<< /Type /Pages /Count 0 >>"},
                        {3, "<< /Subtype /Form /Length 0 >>\nstream\n\nendstream"},
                        {4, "<< /Subtype /Image /Length 0 >>\nstream\n\nendstream"}}));
  ASSERT_EQ(pdf.result, kLoadOk);
  Document* doc = pdf.doc();
  bool isForm = true;
  // Not loaded yet: the parser gives no answer.
  EXPECT_FALSE(doc->IsFormXObject(3, isForm));
  EXPECT_TRUE(isForm);
  ASSERT_NE(doc->GetIndirectObject(3), nullptr);
  ASSERT_NE(doc->GetIndirectObject(4), nullptr);
  EXPECT_TRUE(doc->IsFormXObject(3, isForm));
  EXPECT_TRUE(isForm);
  EXPECT_TRUE(doc->IsFormXObject(4, isForm));
  EXPECT_FALSE(isForm);
  Document bare(nullptr);
  isForm = true;
  EXPECT_TRUE(bare.IsFormXObject(3, isForm));
  EXPECT_FALSE(isForm);
}

// Records the order of the module calls.
std::vector<std::string>* g_calls = nullptr;

class RecordingPageModule : public PageModule {
 public:
  DocPageData* CreateDocData(Document* document) override {
    g_calls->push_back(document ? "page data" : "page data without document");
    return reinterpret_cast<DocPageData*>(this);
  }
  void ReleaseDocData(Document*) override { g_calls->push_back("release page data"); }
};

class RecordingRenderModule : public RenderModule {
 public:
  DocRenderData* CreateDocRenderData() override {
    g_calls->push_back("render data");
    return reinterpret_cast<DocRenderData*>(this);
  }
  void DestroyDocRenderData(DocRenderData* data) override {
    g_calls->push_back(data == reinterpret_cast<DocRenderData*>(this) ? "destroy render data"
                                                                       : "destroy other");
  }
};

TEST(DocumentTest, ModuleDataIsMadeAndReleasedInOrder) {
  std::vector<std::string> calls;
  g_calls = &calls;
  ModuleManager* modules = CreateModuleManager();
  ASSERT_NE(modules, nullptr);
  modules->SetPageModule(New<RecordingPageModule>());
  modules->SetRenderModule(New<RecordingRenderModule>());
  {
    Document document(nullptr);
    EXPECT_NE(document.GetPageData(), nullptr);
    EXPECT_NE(document.GetRenderData(), nullptr);
  }
  DestroyModuleManager(modules);
  g_calls = nullptr;
  EXPECT_EQ(calls, (std::vector<std::string>{"page data", "render data", "destroy render data",
                                             "release page data"}));
  // Without modules the document has no module data.
  Document plain(nullptr);
  EXPECT_EQ(plain.GetPageData(), nullptr);
  EXPECT_EQ(plain.GetRenderData(), nullptr);
}

}  // namespace
}  // namespace vz
