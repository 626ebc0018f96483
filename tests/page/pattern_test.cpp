// Tiling and shading patterns: the document cache makes one per pattern
// object (and per sh shading), unloaded; loading reads what the drawers use,
// and a shading that fails to load is tried again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/content_holder.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/pattern.h"
#include "engine/page/pdf_function.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"
#include "tests/page/document_test_support.h"
#include "tests/support/pdf_fixture.h"

namespace vz_test {
namespace {

using vz::Pattern;
using vz::PdfDictionary;
using vz::ShadingPattern;
using vz::TilingPattern;
using vz::testing_support::LoadedPdf;


// Two pages sharing pattern 10 (tiling), 11 (shading pattern over shading 20)
// and sh shading 20; page 1 also names patterns that are not of a known kind.
std::string PatternsPdf() {
  // Object 12 serves three tests: as a pattern its kind is unknown, as the Function of shading 23
  // it has no FunctionType, and as a tiling pattern it is no stream. Object 13 is a bare number,
  // so it has no dictionary to read a kind from. The negative steps of object 10 and the five
  // functions of object 21 are deliberate inputs whose loaded values differ from the text.
  return PagesPdf(
      {"/Resources << /Pattern << /P0 10 0 R /P1 11 0 R /Bad 12 0 R /NoDict 13 0 R "
       "/Uncoloured 14 0 R /Direct << /PatternType 2 /Shading 20 0 R >> >> /Shading << /Sh0 20 "
       "0 R /Five 21 0 R /NoSpace 22 0 R /BadFunction 23 0 R /Type9 24 0 R >> >>",
       "/Resources << /Pattern << /P0 10 0 R /P1 11 0 R >> /Shading << /Sh0 20 0 R >> >>"},
      {{10, StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 30] /XStep -20 "
                       "/YStep -30 /Matrix [2 0 0 2 5 6] /Resources << >>",
                       "0 0 10 10 re f")},
       {11, "<< /PatternType 2 /Shading 20 0 R /Matrix [1 0 0 1 7 8] >>"},
       {12, "<< /PatternType 3 >>"},
       {13, "42"},
       {14, StreamBody("/PatternType 1 /PaintType 2 /BBox [0 0 1 1] /XStep 1 /YStep 1", "")},
       {20, "<< /ShadingType 2 /ColorSpace 30 0 R /Coords [0 0 1 0] /Function 31 0 R >>"},
       {21, "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 0 0 0 1] /Function [31 0 R "
            "31 0 R 31 0 R 31 0 R 31 0 R] >>"},
       {22, "<< /ShadingType 2 /Coords [0 0 1 0] >>"},
       {23, "<< /ShadingType 2 /ColorSpace /DeviceGray /Function 12 0 R >>"},
       {24, "<< /ShadingType 9 /ColorSpace /DeviceGray >>"},
       {30, "[/CalRGB << /WhitePoint [0.95 1 1.09] >>]"},
       {31, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>"}});
}

// Opens the two-page document afresh for each test, so the pattern counts start from an empty
// cache. The helpers go through the cache rather than building patterns, which is what makes
// pointer comparison meaningful.
class PatternTest : public DocumentCacheTest {
 protected:
  void SetUp() override {
    // The page module has to be in place before the document opens, since a document loaded
    // without one gets no page data and so no caches.
    PageModuleTest::SetUp();
    Open(PatternsPdf());
  }

  // Nothing is checked for null on the way: the page must have Resources with a dictionary of this
  // kind. Both pages have Pattern and Shading dictionaries.
  vz::PdfObject* Resource(int page, const char* kind, const char* name) {
    PdfDictionary* resources = pdf_->doc()->GetPageDict(page)->GetDict("Resources");
    return resources->GetDict(kind)->GetElementValue(name);
  }
  // The false flag asks for the value to be read as a pattern dictionary, with its own
  // PatternType.
  Pattern* Get(int page, const char* name) {
    return data_->GetPattern(pdf_->doc(), Resource(page, "Pattern", name), false);
  }
  // The true flag makes the cache take the value as the shading itself, as the sh operator names
  // it, so no PatternType is needed. The kind is checked before the cast, and null stands for a
  // missing pattern as well as one of another kind.
  ShadingPattern* Sh(int page, const char* name) {
    Pattern* pattern = data_->GetPattern(pdf_->doc(), Resource(page, "Shading", name), true);
    return pattern && pattern->GetPatternType() == Pattern::kShadingPattern
               ? static_cast<ShadingPattern*>(pattern)
               : nullptr;
  }
};

TEST_F(PatternTest, OnePatternPerObjectAcrossPages) {
  Pattern* tiling = Get(0, "P0");
  Pattern* shading = Get(0, "P1");
  ShadingPattern* sh = Sh(0, "Sh0");
  ASSERT_NE(tiling, nullptr);
  ASSERT_NE(shading, nullptr);
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(tiling->GetPatternType(), Pattern::kTilingPattern);
  EXPECT_EQ(shading->GetPatternType(), Pattern::kShadingPattern);
  // Page 2 names the same objects 10, 11 and 20, so equal pointers show that the cache goes by
  // object and not by page or name.
  EXPECT_EQ(tiling, Get(1, "P0"));
  EXPECT_EQ(shading, Get(1, "P1"));
  EXPECT_EQ(sh, Sh(1, "Sh0"));
  // The pattern and the sh shading over the same shading are two entries.
  ShadingPattern* overShading = static_cast<ShadingPattern*>(shading);
  // Both start from shading 20, yet must stay apart: one carries the matrix of object 11, the
  // other has none.
  EXPECT_NE(static_cast<Pattern*>(sh), shading);
  EXPECT_EQ(overShading->GetShadingObject(), sh->GetShadingObject());
  EXPECT_FALSE(overShading->IsForSh());
  EXPECT_TRUE(sh->IsForSh());
  // An sh shading is reached without a pattern dictionary, so it has no pattern object and its
  // matrix stays the identity.
  EXPECT_EQ(sh->GetPatternObject(), nullptr);
  EXPECT_EQ(overShading->GetPatternMatrix(), (vz::Matrix{1, 0, 0, 1, 7, 8}));
  EXPECT_TRUE(sh->GetPatternMatrix().IsIdentity());
  // Cached unloaded.
  EXPECT_EQ(sh->GetShadingType(), 0);
  // The form appears only after Load, so asking the cache for a pattern does not parse its cell.
  EXPECT_EQ(static_cast<TilingPattern*>(tiling)->GetForm(), nullptr);
  // The three entries are tiling 10, pattern 11 and the sh use of 20; the second page's lookups
  // added none.
  EXPECT_EQ(data_->CountPatterns(), 3);

  // Unknown kinds and objects without a dictionary are not cached.
  EXPECT_EQ(Get(0, "Bad"), nullptr);
  EXPECT_EQ(Get(0, "NoDict"), nullptr);
  // A null object gives null with either flag, before any entry is made.
  EXPECT_EQ(data_->GetPattern(pdf_->doc(), nullptr, false), nullptr);
  EXPECT_EQ(data_->GetPattern(pdf_->doc(), nullptr, true), nullptr);
  EXPECT_EQ(data_->CountPatterns(), 3);
  // A direct pattern dictionary is its own entry, found again.
  Pattern* direct = Get(0, "Direct");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct, Get(0, "Direct"));
  // Only the direct dictionary was added, although it was asked for twice.
  EXPECT_EQ(data_->CountPatterns(), 4);
}

TEST_F(PatternTest, TilingPatternLoadsItsCellOnce) {
  TilingPattern* tiling = static_cast<TilingPattern*>(Get(0, "P0"));
  ASSERT_TRUE(tiling->Load());
  EXPECT_TRUE(tiling->IsColored());
  // The document gives the steps as -20 and -30; loading keeps their sizes without the sign.
  EXPECT_EQ(tiling->GetXStep(), 20);
  EXPECT_EQ(tiling->GetYStep(), 30);
  // The rectangle takes both x limits first and then both y limits, so BBox [0 0 20 30] becomes 0,
  // 20, 0, 30.
  EXPECT_EQ(tiling->GetBBox(), (vz::FloatRect{0, 20, 0, 30}));
  EXPECT_EQ(tiling->GetPatternMatrix(), (vz::Matrix{2, 0, 0, 2, 5, 6}));
  vz::FormContent* form = tiling->GetForm();
  ASSERT_NE(form, nullptr);
  // The cell's content is parsed; its own (empty) Resources apply, not the page's.
  EXPECT_EQ(form->CountObjects(), 1);
  EXPECT_NE(form->GetResources(), nullptr);
  EXPECT_EQ(form->GetPageResources(), nullptr);
  ASSERT_TRUE(tiling->Load());
  // A second Load succeeds and leaves the form in place, so a pointer to it taken earlier still
  // holds.
  EXPECT_EQ(tiling->GetForm(), form);

  TilingPattern* uncoloured = static_cast<TilingPattern*>(Get(0, "Uncoloured"));
  // This cell has an empty stream and no Resources, and still loads: it gets a form with no
  // objects.
  ASSERT_TRUE(uncoloured->Load());
  EXPECT_FALSE(uncoloured->IsColored());
  EXPECT_EQ(uncoloured->GetForm()->CountObjects(), 0);
}

TEST_F(PatternTest, ShadingLoadsFunctionsAndTheCachedColourSpace) {
  ShadingPattern* sh = Sh(0, "Sh0");
  ASSERT_TRUE(sh->Load());
  EXPECT_EQ(sh->GetShadingType(), 2);
  EXPECT_EQ(sh->CountFunctions(), 1);
  // The three outputs come from the three numbers in C0 of function 31.
  EXPECT_EQ(sh->GetFunctions()[0]->CountOutputs(), 3);
  // The space is the document's, shared with every other user of the array.
  ASSERT_NE(sh->GetColorSpace(), nullptr);
  EXPECT_EQ(sh->GetColorSpace(),
            data_->GetColorSpace(pdf_->doc(), pdf_->doc()->GetIndirectObject(30)));
  ShadingPattern* pattern = static_cast<ShadingPattern*>(Get(1, "P1"));
  ASSERT_TRUE(pattern->Load());
  EXPECT_EQ(pattern->GetColorSpace(), sh->GetColorSpace());
  // Unlike the colour space, functions are not shared: two patterns over the same shading each
  // load their own.
  EXPECT_NE(pattern->GetFunctions()[0], sh->GetFunctions()[0]);

  ShadingPattern* five = Sh(0, "Five");
  ASSERT_TRUE(five->Load());
  // The shading lists function 31 five times, and only four are kept.
  EXPECT_EQ(five->CountFunctions(), 4);
  // A device space given by name resolves to the stock space, not to one made for this document.
  EXPECT_EQ(five->GetColorSpace(), vz::GetStockColorSpace(vz::kColorSpaceDeviceRGB));
}

TEST_F(PatternTest, FailedShadingLoadsAreTriedAgain) {
  // The three fail for different reasons: no ColorSpace, a Function that cannot be loaded, and a
  // shading type of 9.
  for (const char* name : {"NoSpace", "BadFunction", "Type9"}) {
    SCOPED_TRACE(name);
    ShadingPattern* sh = Sh(0, name);
    ASSERT_NE(sh, nullptr);
    EXPECT_FALSE(sh->Load());
    // A failed load leaves the pattern as it was before loading, with type 0 and no functions. For
    // BadFunction this holds although its ColorSpace is valid.
    EXPECT_EQ(sh->GetShadingType(), 0);
    EXPECT_EQ(sh->CountFunctions(), 0);
    // The second call must fail as well: a failure may not be remembered as a finished load.
    EXPECT_FALSE(sh->Load());
  }
  // A tiling pattern must be a stream to have a cell.
  TilingPattern notStream(pdf_->doc(), pdf_->doc()->GetIndirectObject(12));
  EXPECT_FALSE(notStream.Load());
  TilingPattern none(pdf_->doc(), nullptr);
  EXPECT_FALSE(none.Load());
}

}  // namespace
}  // namespace vz_test
