// The page walk over objects made by hand: which objects are drawn, clips,
// inherited colour and alpha, and the bound on nested walks.

#include <gtest/gtest.h>

#include "engine/core/objects/pdf_stream.h"
#include "engine/page/form_object.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/render_context.h"
#include "engine/render/render_status.h"
#include "engine/render/walk_nesting.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/render/page_objects_util.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::AddRect;
using testing_util::Argb32;
using testing_util::MakeFilled;

using testing_util::kBlue;
using testing_util::kRed;
using testing_util::kWhite;

class PageWalkTest : public testing_util::EngineModulesTest {
 protected:
  void SetUp() override {
    EngineModulesTest::SetUp();
    bitmap_ = MakeFilled(kSize, kSize, BitmapFormat::Rgb32, kWhite);
    ASSERT_TRUE(device_.Attach(bitmap_.get()));
  }
  void TearDown() override {
    page_.reset();
    EngineModulesTest::TearDown();
  }
  // Draws the page holder in one go (content space is device space).
  void Render() {
    RenderContext context;
    ASSERT_TRUE(context.AppendLayer(page_.get(), nullptr));
    context.Render(&device_, nullptr);
  }
  uint32_t At(int x, int y) { return Argb32(bitmap_.get(), x, y) | 0xFF000000u; }

  static constexpr int kSize = 40;
  testing_util::BitmapPtr bitmap_;
  BitmapDevice device_;
  std::unique_ptr<ContentHolder> page_ = std::make_unique<ContentHolder>();
};

// A form object over content (the holder's to own), at the form matrix.
FormObject* AddForm(ContentHolder& holder, FormContent* content, const Matrix& matrix) {
  FormObject* form = New<FormObject>();
  form->SetForm(content);
  form->formMatrix = matrix;
  form->CalcBoundingBox();
  holder.AddObject(form);
  return form;
}

TEST_F(PageWalkTest, WhatIsDrawnAndWhatIsNot) {
  // Touches the device's box along its right edge only: drawn, and painting
  // nothing on the device.
  AddRect(*page_, kSize, 0, kSize + 5, 5, 0, 0, 1);
  // An unsupported blend mode: not drawn at all, even opaque.
  PathObject* unsupported = AddRect(*page_, 0, 0, 10, 10, 1, 0, 0);
  unsupported->generalState.GetModify()->blendMode = kBlendUnsupported;
  // A colour that cannot be painted, not stroked: nothing.
  PathObject* unpainted = AddRect(*page_, 10, 0, 20, 10, 1, 0, 0);
  unpainted->colorState.GetModify()->fillRGB = kNoPackedColor;
  AddRect(*page_, 20, 0, 30, 10, 1, 0, 0);
  Render();
  EXPECT_EQ(kWhite, At(5, 5));
  EXPECT_EQ(kWhite, At(15, 5));
  EXPECT_EQ(kRed, At(25, 5));
}

TEST_F(PageWalkTest, ObjectTouchingTheClipBoxIsVisited) {
  // Content box (0, 0)-(40, 40); the object lies left of it, touching it.
  PathObject* touching = AddRect(*page_, -5, 0, 0, 5, 1, 0, 0);
  EXPECT_TRUE(BoxMeetsClip(touching, GetContentClipBox(&device_, Matrix())));
  touching->SetBBox(FloatRect{-5, -0.01f, 0, 5});
  EXPECT_FALSE(BoxMeetsClip(touching, GetContentClipBox(&device_, Matrix())));
}

TEST_F(PageWalkTest, AClipWithoutPointsHidesObjectsUntilAnotherClip) {
  ClipPathRef nothing;
  PathRef empty;
  empty.New();
  ASSERT_TRUE(nothing.AppendPath(empty, kClipFillWinding, false));
  ClipPathRef left;
  PathRef half;
  half.New()->AppendRect(0, 0, 20, 40);
  ASSERT_TRUE(left.AppendPath(half, kClipFillWinding, false));

  AddRect(*page_, 0, 0, 40, 10, 1, 0, 0)->clipPath = nothing;
  AddRect(*page_, 0, 10, 40, 20, 1, 0, 0)->clipPath = nothing;
  AddRect(*page_, 0, 20, 40, 30, 1, 0, 0)->clipPath = left;
  AddRect(*page_, 0, 30, 40, 40, 0, 0, 1);  // no clip at all
  Render();
  EXPECT_EQ(kWhite, At(5, 5));
  EXPECT_EQ(kWhite, At(5, 15));
  EXPECT_EQ(kRed, At(5, 25));
  EXPECT_EQ(kWhite, At(30, 25));
  EXPECT_EQ(kBlue, At(30, 35));
}

TEST_F(PageWalkTest, StopObjectEndsTheWalkUndrawn) {
  AddRect(*page_, 0, 0, 10, 10, 1, 0, 0);
  PathObject* stop = AddRect(*page_, 10, 0, 20, 10, 1, 0, 0);
  AddRect(*page_, 20, 0, 30, 10, 1, 0, 0);
  RenderContext context;
  ASSERT_TRUE(context.AppendLayer(page_.get(), nullptr));
  ASSERT_TRUE(context.AppendLayer(page_.get(), nullptr));
  EXPECT_FALSE(context.RenderUntil(&device_, stop, nullptr));
  EXPECT_EQ(kRed, At(5, 5));
  EXPECT_EQ(kWhite, At(15, 5));
  EXPECT_EQ(kWhite, At(25, 5));
}

TEST_F(PageWalkTest, FormContentTakesColourAndAlphaOfTheDo) {
  // Content without colour of its own, drawn by a form object that fills in
  // blue at alpha 0.5 and is no transparency group.
  FormContent* content = New<FormContent>(nullptr, nullptr, nullptr);
  PathObject* inner = New<PathObject>();
  inner->path.New()->AppendRect(0, 0, 10, 10);
  inner->fillMode = kPathFillWinding;
  inner->SetBBox(FloatRect{0, 10, 0, 10});
  content->AddObject(inner);
  FormObject* form = AddForm(*page_, content, Matrix{1, 0, 0, 1, 5, 5});
  const float blue[3] = {0, 0, 1};
  form->colorState.SetFillColor(testing_util::StockRgb(), blue);
  form->generalState.GetModify()->fillAlpha = 0.5f;
  Render();
  EXPECT_EQ(kWhite, At(2, 2));
  EXPECT_EQ(0xFF8080FFu, At(10, 10));  // half blue over white, not opaque blue
}

TEST_F(PageWalkTest, NestedWalksEndAtTheDepthLimit) {
  // Forms nested 40 deep, each level painting one column; levels at the
  // limit and below it paint nothing.
  ContentHolder* level = page_.get();
  for (int depth = 0; depth < 40; ++depth) {
    AddRect(*level, depth, 0, depth + 1, 1, 1, 0, 0);
    FormContent* next = New<FormContent>(nullptr, nullptr, nullptr);
    AddRect(*next, depth + 1, 0, depth + 2, 1, 1, 0, 0);  // keeps the form's box on the device
    FormObject* form = AddForm(*level, next, Matrix());
    level = form->GetForm();
  }
  Render();
  // The page is walk 1, so columns 0 .. limit - 1 are painted.
  for (int x = 0; x < kMaxRenderNesting; ++x) EXPECT_EQ(kRed, At(x, 0)) << x;
  EXPECT_EQ(kWhite, At(kMaxRenderNesting, 0));
  EXPECT_EQ(0, WalkNesting::GetDepth());
}

TEST_F(PageWalkTest, ContentThatDrawsItselfIsNotWalkedAgain) {
  // Two holders of one form stream, the second inside the first: a pattern
  // cell, glyph or soft-mask group that uses itself looks like this.
  testing_support::LoadedPdf pdf(testing_support::FileOf(
      {{1, "<< /Type /Catalog >>"},
       {2,
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream"}}));
  PdfStream* stream = pdf.doc()->GetIndirectObject(2)->AsStream();
  ASSERT_NE(nullptr, stream);
  FormContent* outer = New<FormContent>(pdf.doc(), nullptr, stream);
  AddRect(*outer, 0, 0, 10, 10, 1, 0, 0);
  FormContent* again = New<FormContent>(pdf.doc(), nullptr, stream);
  AddRect(*again, 10, 0, 20, 10, 1, 0, 0);
  AddForm(*outer, again, Matrix());
  AddForm(*page_, outer, Matrix());
  Render();
  EXPECT_EQ(kRed, At(5, 5));
  EXPECT_EQ(kWhite, At(15, 5));
}

}  // namespace
}  // namespace vz
