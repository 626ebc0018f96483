/*
 * Draws rows of one-pixel-wide black rectangles onto a white strip in slices, and counts the black
 * columns after each slice to see how far the walk got. The fixture holds the strip, its device,
 * the page holder and the render context. A test fills the holder, appends it as a layer, calls
 * Start and then Continue while work is left. The pause handler says yes to every question, so a
 * slice's length shows when the renderer asks, not what the handler decides.
 */
#include "engine/render/progressive_renderer.h"

#include <gtest/gtest.h>

#include "engine/page/form_object.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/render_context.h"
#include "tests/render/page_objects_util.h"
#include "tests/render/render_test_util.h"

namespace vz {
namespace {

using testing_util::AddRect;
using testing_util::MakeFilled;

// The count runs on over Start and Continue, so a test reads the total of questions for the whole
// drawing.
class AlwaysPause : public PauseHandler {
 public:
  int32_t NeedToPauseNow() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

// How many of the one-pixel columns 0 .. count - 1 are painted black.
int PaintedColumns(Bitmap* bitmap, int count) {
  int painted = 0;
  // Only exact opaque black adds one; a column blended with the white ground would not count.
  for (int x = 0; x < count; ++x) painted += testing_util::Argb32(bitmap, x, 0) == 0xFF000000u;
  return painted;
}

class ProgressiveRendererTest : public testing_util::EngineModulesTest {
 protected:
  void SetUp() override {
    EngineModulesTest::SetUp();
    bitmap_ = MakeFilled(kWidth, 1, BitmapFormat::Argb, 0xFFFFFFFF);
    ASSERT_TRUE(device_.Attach(bitmap_.get()));
  }
  void TearDown() override {
    // The rectangles are coloured with the page module's stock colour space, so they go while the
    // modules still exist.
    holder_.reset();
    EngineModulesTest::TearDown();
  }

  // Wider than the 250 rectangles of the longest row, so no test rectangle meant to show falls off
  // the strip.
  static constexpr int kWidth = 256;
  testing_util::BitmapPtr bitmap_;
  BitmapDevice device_;
  std::unique_ptr<ContentHolder> holder_ = std::make_unique<ContentHolder>();
  RenderContext context_;
};

TEST_F(ProgressiveRendererTest, AlwaysPausingDrawsAHundredPathsASlice) {
  // Rectangle i covers pixel column i (content space is device space here).
  for (int i = 0; i < 250; ++i) AddRect(*holder_, i, 0, i + 1, 1);
  ASSERT_TRUE(context_.AppendLayer(holder_.get(), nullptr));
  AlwaysPause pause;
  ProgressiveRenderer renderer;
  renderer.Start(&context_, &device_, &pause);
  EXPECT_EQ(ProgressiveStatus::ToBeContinued, renderer.GetStatus());
  EXPECT_EQ(100, PaintedColumns(bitmap_.get(), kWidth));
  renderer.Continue(&pause);
  EXPECT_EQ(ProgressiveStatus::ToBeContinued, renderer.GetStatus());
  EXPECT_EQ(200, PaintedColumns(bitmap_.get(), kWidth));
  renderer.Continue(&pause);
  // The last slice has 50 objects left and runs out before another hundred is reached, so the
  // handler is asked twice, not three times.
  EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
  EXPECT_EQ(250, PaintedColumns(bitmap_.get(), kWidth));
  EXPECT_EQ(2, pause.asked);
  // The device clip saved for the layer was given back.
  EXPECT_EQ((IntRect{0, 0, kWidth, 1}), device_.GetClipBox());
}

TEST_F(ProgressiveRendererTest, ObjectsOutsideTheClipNeitherDrawNorCount) {
  // 150 objects beyond the device, then 150 on it: the first question comes
  // after the hundredth object drawn.
  for (int i = 0; i < 150; ++i) AddRect(*holder_, 1000 + i, 0, 1001 + i, 1);
  // Were the 150 objects off the device counted, the first slice would end with no column painted
  // instead of 100.
  for (int i = 0; i < 150; ++i) AddRect(*holder_, i, 0, i + 1, 1);
  ASSERT_TRUE(context_.AppendLayer(holder_.get(), nullptr));
  AlwaysPause pause;
  ProgressiveRenderer renderer;
  renderer.Start(&context_, &device_, &pause);
  EXPECT_EQ(100, PaintedColumns(bitmap_.get(), kWidth));
  renderer.Continue(&pause);
  EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
  EXPECT_EQ(150, PaintedColumns(bitmap_.get(), kWidth));
}

TEST_F(ProgressiveRendererTest, AFormEndsASliceOfItsOwn) {
  // Path, form, path, form: the handler is asked after each form only.
  for (int i = 0; i < 4; ++i) {
    // Paths paint columns 0 and 2, forms columns 1 and 3.
    if (i % 2 == 0) {
      AddRect(*holder_, i, 0, i + 1, 1);
      continue;
    }
    FormContent* content = New<FormContent>(nullptr, nullptr, nullptr);
    AddRect(*content, i, 0, i + 1, 1);
    FormObject* form = New<FormObject>();
    form->SetForm(content);
    // Computed once the content has its rectangle, since the walk passes over objects whose box
    // lies outside the clip.
    form->CalcBoundingBox();
    holder_->AddObject(form);
  }
  ASSERT_TRUE(context_.AppendLayer(holder_.get(), nullptr));
  AlwaysPause pause;
  ProgressiveRenderer renderer;
  renderer.Start(&context_, &device_, &pause);
  EXPECT_EQ(2, PaintedColumns(bitmap_.get(), kWidth));
  renderer.Continue(&pause);
  EXPECT_EQ(4, PaintedColumns(bitmap_.get(), kWidth));
  // All four columns are painted, but the pause after the last form leaves the walk open; one more
  // Continue finds nothing to draw and ends it without a question.
  EXPECT_EQ(ProgressiveStatus::ToBeContinued, renderer.GetStatus());
  renderer.Continue(&pause);
  EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
  EXPECT_EQ(2, pause.asked);
}

TEST_F(ProgressiveRendererTest, StatesAndRefusals) {
  AlwaysPause pause;
  // No layers: done at once, nothing drawn.
  ProgressiveRenderer renderer;
  renderer.Start(&context_, &device_, &pause);
  EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
  EXPECT_EQ(0, pause.asked);
  // A second start is refused; Clear makes it usable again.
  renderer.Start(&context_, &device_, &pause);
  EXPECT_EQ(ProgressiveStatus::Failed, renderer.GetStatus());
  renderer.Continue(&pause);
  EXPECT_EQ(ProgressiveStatus::Failed, renderer.GetStatus());
  renderer.Clear();
  EXPECT_EQ(ProgressiveStatus::Ready, renderer.GetStatus());
  AddRect(*holder_, 0, 0, 1, 1);
  ASSERT_TRUE(context_.AppendLayer(holder_.get(), nullptr));
  // Without a handler the drawing runs to its end in one call.
  renderer.Start(&context_, &device_, nullptr);
  EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
  EXPECT_EQ(1, PaintedColumns(bitmap_.get(), kWidth));

  ProgressiveRenderer withoutDevice;
  // The context has a layer by now, so the missing device alone makes this fail.
  withoutDevice.Start(&context_, nullptr, nullptr);
  EXPECT_EQ(ProgressiveStatus::Failed, withoutDevice.GetStatus());
  ProgressiveRenderer withoutContext;
  withoutContext.Start(nullptr, &device_, nullptr);
  EXPECT_EQ(ProgressiveStatus::Failed, withoutContext.GetStatus());
}

TEST_F(ProgressiveRendererTest, ClearingMidwayLetsGoOfTheWalk) {
  // More than the hundred paths of one slice, so the walk is still under way when Clear is called.
  for (int i = 0; i < 150; ++i) AddRect(*holder_, i, 0, i + 1, 1);
  ASSERT_TRUE(context_.AppendLayer(holder_.get(), nullptr));
  AlwaysPause pause;
  ProgressiveRenderer renderer;
  renderer.Start(&context_, &device_, &pause);
  ASSERT_EQ(ProgressiveStatus::ToBeContinued, renderer.GetStatus());
  renderer.Clear();  // the sanitizers see that the walk's status is freed
  EXPECT_EQ(ProgressiveStatus::Ready, renderer.GetStatus());
}

}  // namespace
}  // namespace vz
