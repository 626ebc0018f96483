// The graphics-state pieces: defaults, blend and intent codes, parameter
// dictionaries, clips, colours, marked content and whole-state copies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_mark.h"
#include "engine/page/ext_gstate.h"
#include "engine/page/graphic_states.h"
#include "engine/page/page_object.h"
#include "tests/core/base/failing_allocator.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::FloatRect;

// Checks how the pieces of the graphics state are filled, shared and copied, and how clips and
// marked content build on the same copy-on-write handles. Parameter dictionaries are parsed from
// small object texts and applied to fresh states, whose pieces are then read back. Clip tests
// append paths and text groups and compare the resulting box, and one repeats an append with each
// allocation failing in turn. The message counter is a global because the callback is a plain
// function that receives no context.
int g_messages = 0;
void CountMessage(int code, const char* text) {
  // Both the code and the exact text must match, so other messages do not disturb the count.
  if (code == 2 && std::strcmp(text, "Unsupported Blend Type") == 0) ++g_messages;
}

// A module manager whose messages are counted, for the test's length.
class CountedMessages {
 public:
  CountedMessages() : manager_(vz::CreateModuleManager()) {
    // Without the reset, the count of an earlier test would carry over.
    g_messages = 0;
    if (manager_) manager_->SetMessageCallback(CountMessage);
  }
  ~CountedMessages() { vz::DestroyModuleManager(manager_); }

 private:
  // Owned by this object; null if creation failed, in which case no callback is set.
  vz::ModuleManager* manager_;
};

TEST(GraphicStatesTest, NewPiecesHaveTheirDefaults) {
  vz::AllStates states;
  EXPECT_TRUE(states.clipPath.IsNull());
  EXPECT_TRUE(states.generalState.IsNull());
  // The handle is still null here, so GetModify creates the block, and what follows reads its
  // defaults.
  const vz::TextState* text = states.textState.GetModify();
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(1, text->fontSize);
  EXPECT_EQ(nullptr, text->GetFont());
  EXPECT_EQ(0, text->renderMode);
  const vz::GeneralState* general = states.generalState.GetModify();
  ASSERT_NE(nullptr, general);
  EXPECT_STREQ("Normal", general->GetBlendModeName());
  EXPECT_EQ(vz::kBlendNormal, general->blendMode);
  EXPECT_EQ(1, general->fillAlpha);
  EXPECT_EQ(1, general->strokeAlpha);
  EXPECT_EQ(1, general->flatness);
  // The matrix does not start as the identity; it gets its value when a soft mask is set.
  EXPECT_EQ(0, general->softMaskMatrix.a);
  const vz::ColorState* color = states.colorState.GetModify();
  ASSERT_NE(nullptr, color);
  EXPECT_EQ(vz::kNoPackedColor, color->fillRGB);  // unset
  EXPECT_EQ(nullptr, color->fillColor.GetColorSpace());
  EXPECT_EQ(1, states.textHorzScale);
  EXPECT_TRUE(states.ctm.IsIdentity());
}

TEST(GraphicStatesTest, BlendModesAndRenderingIntents) {
  CountedMessages messages;
  const struct {
    const char* name;
    int32_t code;
  } blends[] = {
      {"Normal", 0},      {"Compatible", 0},  {"Multiply", 1},  {"Screen", 2},
      {"Overlay", 3},     {"Darken", 4},      {"Lighten", 5},   {"ColorDodge", 6},
      {"ColorBurn", 7},   {"HardLight", 8},   {"SoftLight", 9}, {"Difference", 10},
      {"Exclusion", 11},  {"Color", -1},      {"Colorful", -1}, {"Luminosity", -1},
      {"Hue", -1},        {"Saturation", -1}, {"", -1},
  };
  int unsupported = 0;
  for (const auto& c : blends) {
    EXPECT_EQ(c.code, vz::GetBlendType(c.name)) << c.name;
    if (c.code < 0) ++unsupported;
  }
  // Each name that gives -1 must have raised exactly one message, and the supported names none.
  EXPECT_EQ(unsupported, g_messages);

  const struct {
    const char* name;
    int32_t intent;
  } intents[] = {
      {"AbsoluteColorimetric", 1}, {"RelativeColorimetric", 0}, {"Saturation", 2},
      {"Perceptual", 3},           {"Anything", 0},             {"Abs", 0},
  };
  // Unknown names, and shortened ones such as Abs, fall back to 0, the relative intent.
  for (const auto& c : intents) EXPECT_EQ(c.intent, vz::GetRenderingIntent(c.name)) << c.name;

  vz::GeneralState state;
  // The overlong tail does not stop the name from counting as Multiply, although the stored name
  // is cut.
  state.SetBlendMode("MultiplyWithAVeryLongTail");
  EXPECT_STREQ("MultiplyWithAVe", state.GetBlendModeName());  // cut to 15
  EXPECT_EQ(vz::kBlendMultiply, state.blendMode);
}

// Applies the dictionary (object 1) to fresh states.
struct Applied {
  explicit Applied(const std::string& entries, const vz::Matrix& ctm = vz::Matrix{})
      : objects("1 0 obj\n<< " + entries + " >>\nendobj\n" +
                "2 0 obj\n<< /Type /Font >>\nendobj\n") {
    // The matrix must be in place before the dictionary is applied, because a soft mask records
    // the current one.
    states.ctm = ctm;
    ok = vz::ApplyExtGState(states, *objects.Dict(1), nullptr);
  }
  // Declared before the states, so it is destroyed after them: pieces such as the halftone and the
  // soft mask point to objects parsed here.
  TextObjects objects;
  vz::AllStates states;
  bool ok = false;
  // Valid only when the entries created a general block; with a null handle there is nothing to
  // refer to.
  const vz::GeneralState& general() const { return *states.generalState.Get(); }
};

TEST(ExtGStateTest, EntriesSetTheirPieces) {
  // The /D entry nests the dash lengths in an inner array and puts the phase after it: lengths 3
  // and 1, phase 2.
  Applied a("/Type /ExtGState /LW 2.5 /LC 1 /LJ 2 /ML 4 /D [[3 1] 2] /RI /Saturation "
            "/Font [2 0 R 12] /CA 0.5 /ca 0.25 /AIS true /TK false /OPM 1 /FL 3 /SM 0.02 "
            "/SA true /HT /Default /Unknown 7");
  ASSERT_TRUE(a.ok);
  const vz::GraphState& graph = *a.states.graphState.Get();
  EXPECT_EQ(2.5f, graph.lineWidth);
  EXPECT_EQ(1, graph.lineCap);
  EXPECT_EQ(2, graph.lineJoin);
  EXPECT_EQ(4, graph.miterLimit);
  ASSERT_EQ(2, graph.GetDashCount());
  EXPECT_EQ(3, graph.GetDashArray()[0]);
  EXPECT_EQ(1, graph.GetDashArray()[1]);
  EXPECT_EQ(2, graph.dashPhase);
  EXPECT_EQ(vz::kIntentSaturation, a.general().renderingIntent);
  // The /Font entry is a pair of font reference and size; the size is its second element, 12.
  EXPECT_EQ(12, a.states.textState->fontSize);
  EXPECT_EQ(0.5f, a.general().strokeAlpha);
  EXPECT_EQ(0.25f, a.general().fillAlpha);
  EXPECT_EQ(1, a.general().alphaIsShape);
  EXPECT_EQ(0, a.general().textKnockout);
  EXPECT_EQ(1, a.general().overprintMode);
  EXPECT_EQ(3, a.general().flatness);
  EXPECT_EQ(0.02f, a.general().smoothness);
  EXPECT_EQ(1, a.general().strokeAdjust);
  ASSERT_NE(nullptr, a.general().halftone);
  EXPECT_TRUE(a.general().halftone->GetString() == "Default");

  Applied untouched("/Type /ExtGState /LWidth 9");  // the key differs in its first four bytes
  EXPECT_TRUE(untouched.states.graphState.IsNull());
}

TEST(ExtGStateTest, PairedKeysOverprintBlendAndSoftMask) {
  const struct {
    const char* entries;
    int32_t strokeOverprint;
    int32_t fillOverprint;
  } overprints[] = {
      {"/OP true", 1, 1},
      {"/OP true /op false", 1, 0},
      {"/op false /OP true", 1, 0},
      {"/op true", 0, 1},
  };
  // /OP alone sets both flags, but an /op entry decides the fill flag whatever the order of the
  // keys. /op alone leaves stroking at 0.
  for (const auto& c : overprints) {
    Applied a(c.entries);
    EXPECT_EQ(c.strokeOverprint, a.general().strokeOverprint) << c.entries;
    EXPECT_EQ(c.fillOverprint, a.general().fillOverprint) << c.entries;
  }

  const struct {
    const char* entries;
    const char* transfer;
    const char* blackGeneration;
    const char* undercolor;
  } pairs[] = {
      {"/TR /A /TR2 /B", "B", nullptr, nullptr},
      {"/TR2 /B /TR /A", "B", nullptr, nullptr},
      {"/TR /A", "A", nullptr, nullptr},
      {"/BG /A /BG2 /B /UCR2 /D /UCR /C", nullptr, "B", "D"},
      {"/BG /A /UCR /C", nullptr, "A", "C"},
  };
  // The key ending in 2 wins over the plain one in either order: /TR2 /B gives B both before and
  // after /TR /A. The plain key counts when it stands alone.
  for (const auto& c : pairs) {
    Applied a(c.entries);
    // A missing object becomes "-", so a null expectation can be compared as text too.
    auto name = [](const vz::PdfObject* o) { return o ? std::string(o->GetString().c_str()) : "-"; };
    EXPECT_EQ(c.transfer ? c.transfer : "-", name(a.general().transferFunction)) << c.entries;
    EXPECT_EQ(c.blackGeneration ? c.blackGeneration : "-", name(a.general().blackGeneration))
        << c.entries;
    EXPECT_EQ(c.undercolor ? c.undercolor : "-", name(a.general().undercolorRemoval))
        << c.entries;
  }

  // /BM may hold an array of names; here the first one, Screen, is taken.
  Applied blend("/BM [/Screen /Normal]");
  EXPECT_EQ(vz::kBlendScreen, blend.general().blendMode);
  EXPECT_STREQ("Screen", blend.general().GetBlendModeName());

  const vz::Matrix ctm{2, 0, 0, 2, 5, 5};
  Applied mask("/SMask << /S /Luminosity >>", ctm);
  ASSERT_NE(nullptr, mask.general().softMask);
  // The mask keeps the matrix that was current when the dictionary was applied.
  EXPECT_EQ(ctm, mask.general().softMaskMatrix);
  TextObjects none("1 0 obj\n<< /SMask /None >>\nendobj\n");
  // Applied to the states that already hold a mask, since fresh ones would have no mask to clear.
  ASSERT_TRUE(vz::ApplyExtGState(mask.states, *none.Dict(1), nullptr));
  EXPECT_EQ(nullptr, mask.general().softMask);  // /None clears a mask set before
}

TEST(GraphicStatesTest, SetDashScalesAndCopiesShareUntilChanged) {
  vz::AllStates states;
  TextObjects objects("1 0 obj\n[4 2 1]\nendobj\n");
  const vz::PdfArray* dash = objects.Holder()->GetIndirectObject(1)->AsArray();
  // The last argument scales lengths and phase alike: 4 * 2 = 8 for the first dash, 1.5 * 2 = 3
  // for the phase.
  ASSERT_TRUE(vz::SetDash(states, *dash, 1.5f, 2));
  ASSERT_EQ(3, states.graphState->GetDashCount());
  EXPECT_EQ(8, states.graphState->GetDashArray()[0]);
  EXPECT_EQ(3, states.graphState->dashPhase);

  states.ctm = vz::Matrix{1, 0, 0, 1, 7, 8};
  states.textLeading = 14;
  vz::AllStates saved;
  // Copy shares the pieces by raising their counts, while plain values such as the matrix and the
  // leading are copied outright.
  saved.Copy(states);
  EXPECT_EQ(states.graphState, saved.graphState);
  EXPECT_EQ(2, states.graphState.GetRefCount());
  EXPECT_EQ(7, saved.ctm.e);
  EXPECT_EQ(14, saved.textLeading);
  // GetModify gives the saved state its own block before the write, so the original keeps width 1;
  // the three dashes come along in the copy.
  saved.graphState.GetModify()->lineWidth = 9;  // the saved copy parts ways
  EXPECT_EQ(1, states.graphState->lineWidth);
  EXPECT_EQ(3, saved.graphState->GetDashCount());
}

TEST(GraphicStatesTest, ColorPiecesPackTheirColours) {
  vz::GraphicStates states;
  // After the reset both colours are black in DeviceGray, not unset as in a new colour block.
  ASSERT_TRUE(states.ResetColorState());
  EXPECT_EQ(0, states.colorState->fillRGB);
  EXPECT_EQ(0, states.colorState->strokeRGB);
  EXPECT_EQ(vz::GetStockColorSpace(vz::kColorSpaceDeviceGray),
            states.colorState->fillColor.GetColorSpace());

  const float orange[] = {1, 0.5f, 0};
  // Components are cut, not rounded: 0.5 * 255 = 127.5 packs as 127.
  EXPECT_EQ(vz::PackRGB(255, 127, 0),
            states.colorState.SetFillColor(vz::GetStockColorSpace(vz::kColorSpaceDeviceRGB),
                                           orange));
  const float grey = 0.5f;
  // A null colour space keeps the current one, DeviceGray from the reset, so a single component is
  // enough.
  EXPECT_EQ(vz::PackRGB(127, 127, 127), states.colorState.SetStrokeColor(nullptr, &grey));
  EXPECT_EQ(vz::PackRGB(255, 127, 0), states.colorState->fillRGB);

  vz::GraphicStates shared;
  shared.CopyStates(states);
  // Setting a pattern on the shared handle must copy the block first, or the orange fill of the
  // other state would be lost.
  EXPECT_EQ(vz::kNoPackedColor, shared.colorState.SetFillPattern(nullptr, nullptr, 0));
  EXPECT_EQ(vz::PackRGB(255, 127, 0), states.colorState->fillRGB);  // not shared any more

  TextObjects objects("1 0 obj\n[/Separation /None /DeviceRGB /Identity]\nendobj\n");
  vz::ColorSpace* none = vz::LoadColorSpace(nullptr, objects.Holder()->GetIndirectObject(1));
  ASSERT_NE(nullptr, none);
  const float tint = 1;
  // A Separation named None has no RGB equivalent, so the call reports the unpacked marker.
  EXPECT_EQ(vz::kNoPackedColor, states.colorState.SetStrokeColor(none, &tint));
  shared.colorState.SetNull();
  states.colorState.SetNull();  // the colours let go of the space first
  vz::ReleaseColorSpace(none);
}

// Carries just a kind and a box, enough for the clip, which is tested here on boxes alone.
struct FakeText : vz::PageObject {
  explicit FakeText(const FloatRect& box) : PageObject(vz::PageObjectKind::Text) { SetBBox(box); }
};

vz::PathRef RectPath(float x0, float y0, float x1, float y1) {
  vz::PathRef path;
  // If the block cannot be allocated, the returned handle stays null.
  if (vz::PathData* data = path.New()) data->AppendRect(x0, y0, x1, y1);
  return path;
}

TEST(ClipPathTest, MergingAndClipBoxes) {
  vz::ClipPathRef clip;
  EXPECT_TRUE(clip.GetClipBox().IsAllZero());
  // The last argument allows merging: a later path lying inside this rectangle may replace it.
  ASSERT_TRUE(clip.AppendPath(RectPath(0, 0, 100, 100), vz::kClipFillWinding, true));
  vz::PathRef triangle;
  vz::PathData* points = triangle.New();
  ASSERT_NE(nullptr, points);
  ASSERT_TRUE(points->SetPointCount(3));
  points->SetPoint(0, 10, 10, vz::kPathMoveTo);
  points->SetPoint(1, 50, 10, vz::kPathLineTo);
  points->SetPoint(2, 10, 50, vz::kPathLineTo | vz::kPathCloseFlag);
  // The triangle spans 10 to 50 both ways, inside the 0 to 100 rectangle, so the rectangle no
  // longer limits anything.
  ASSERT_TRUE(clip.AppendPath(triangle, vz::kClipFillEvenOdd, true));
  ASSERT_EQ(1, clip->GetPathCount());  // the rectangle around it went
  EXPECT_EQ(triangle, clip->GetPath(0));
  EXPECT_EQ(vz::kClipFillEvenOdd, clip->GetFillMode(0));

  vz::ClipPathRef keeps;
  keeps.AppendPath(RectPath(0, 0, 10, 10), vz::kClipFillWinding, true);
  keeps.AppendPath(RectPath(-5, -5, 20, 20), vz::kClipFillWinding, true);
  EXPECT_EQ(2, keeps->GetPathCount());  // a larger rectangle keeps both
  EXPECT_EQ((FloatRect{0, 10, 0, 10}), keeps.GetClipBox());

  vz::ClipPathRef overlap;
  overlap.AppendPath(RectPath(0, 0, 10, 10), vz::kClipFillWinding, false);
  overlap.AppendPath(RectPath(5, 5, 15, 15), vz::kClipFillWinding, false);
  // FloatRect lists the x range, then the y range. Paths intersect, so 0 to 10 and 5 to 15 leave 5
  // to 10 on both axes.
  EXPECT_EQ((FloatRect{5, 10, 5, 10}), overlap.GetClipBox());
  overlap.AppendPath(RectPath(50, 50, 60, 60), vz::kClipFillWinding, false);
  // Paths without common area give the all-zero box, the same value a null clip gives.
  EXPECT_TRUE(overlap.GetClipBox().IsAllZero());

  // Many paths grow the array step by step; copies share the paths.
  vz::ClipPathRef many;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(many.AppendPath(RectPath(0, 0, 100.0f - i, 100), vz::kClipFillWinding, false));
  }
  vz::ClipPathRef copy(many);
  // Copies the block although nothing is written; the path handles inside still refer to the same
  // path data.
  copy.GetModify();
  EXPECT_EQ(20, copy->GetPathCount());
  EXPECT_EQ(many->GetPath(19), copy->GetPath(19));
  // The narrowest rectangle decides: the last one, with i = 19, is 100 - 19 = 81 wide.
  EXPECT_EQ((FloatRect{0, 81, 0, 100}), copy.GetClipBox());
}

TEST(ClipPathTest, TextGroupsClipByTheUnionOfTheirBoxes) {
  vz::ClipPathRef clip;
  clip.AppendPath(RectPath(0, 0, 100, 100), vz::kClipFillWinding, false);
  vz::PageObject* group[] = {vz::New<FakeText>(FloatRect{10.5f, 20.2f, 10, 20}),
                             vz::New<FakeText>(FloatRect{30, 40, 15.5f, 25})};
  // The clip takes over the text objects, so the test does not delete them.
  ASSERT_TRUE(clip.AppendTexts(group, 2));
  EXPECT_EQ(3, clip->GetTextCount());  // two objects and the group's end
  EXPECT_EQ(nullptr, clip->GetText(2));
  // Boxes within a group are united: x from 10.5 to 40, y from 10 to 25, with the left edge coming
  // out as 10.
  EXPECT_EQ((FloatRect{10, 40, 10, 25}), clip.GetClipBox());

  vz::ClipPathRef shared(clip);
  vz::PageObject* more[] = {vz::New<FakeText>(FloatRect{35, 200, 0, 12})};
  ASSERT_TRUE(shared.AppendTexts(more, 1));
  EXPECT_EQ(3, clip->GetTextCount());
  // The second group adds one text and its own end marker: 3 + 2 = 5.
  EXPECT_EQ(5, shared->GetTextCount());
  EXPECT_EQ(clip->GetText(0), shared->GetText(0));  // shared, not copied
  // Separate groups intersect: x 10 to 40 with 35 to 200 leaves 35 to 40, and y 10 to 25 with 0 to
  // 12 leaves 10 to 12.
  EXPECT_EQ((FloatRect{35, 40, 10, 12}), shared.GetClipBox());

  vz::ClipPathRef empty;
  ASSERT_TRUE(empty.AppendTexts(nullptr, 0));
  EXPECT_TRUE(empty.GetClipBox().IsAllZero());  // no text: nothing shows
}

// With the n-th allocation failing, returning null or unwinding, every text
// object ends up in the clip, deleted by it, or still the caller's (its entry
// left set): the leak checker sees none lost and none deleted twice.
TEST(ClipPathTest, TextsAreTakenOverOneByOneWhenMemoryRunsOut) {
  vz::testing_support::FailingAllocatorScope allocator(-1);
  for (bool unwind : {false, true}) {
    SCOPED_TRACE(unwind ? "unwinding" : "null results");
    vz::SetOutOfMemoryHandler(unwind ? vz::testing_support::ThrowOnExhaustion : nullptr);
    bool finished = false;
    // Each round allows one more allocation than the last, moving the failure a step further until
    // the append gets through; the cap of 100 stops a run that never does.
    for (int n = 0; n < 100 && !finished; ++n) {
      vz::ClipPathRef clip;
      clip.AppendPath(RectPath(0, 0, 100, 100), vz::kClipFillWinding, false);
      vz::ClipPathRef shared(clip);  // the first change copies the block
      vz::PageObject* texts[3];
      for (int i = 0; i < 3; ++i) texts[i] = vz::New<FakeText>(FloatRect{0, 10.0f + i, 0, 10});
      // The limit starts only after the setup, so just the allocations of AppendTexts can fail.
      allocator.SetRemaining(n);
      bool appended = false;
      try {
        appended = shared.AppendTexts(texts, 3);
      } catch (const vz::testing_support::AllocationExhausted&) {
      }
      // Allowance left over means no allocation was refused. A run that uses it up exactly counts
      // as unfinished and is repeated with one more.
      finished = allocator.GetRemaining() > 0;
      // The limit must be lifted before the checks and before the next round's setup allocates.
      allocator.SetRemaining(-1);
      if (!unwind) {
        // Without an unwinding exit the clip has taken all of them.
        EXPECT_EQ(texts[0], nullptr);
        EXPECT_EQ(texts[2], nullptr);
      }
      // Entries the clip took are null, and those still set belong to the test. Deleting just what
      // is left avoids both a leak and a double delete.
      for (vz::PageObject* text : texts) vz::Delete(text);
      if (finished) {
        EXPECT_TRUE(appended);
        // Three texts and the end marker; their right edges are 10, 11 and 12, so the united box
        // reaches 12.
        EXPECT_EQ(4, shared->GetTextCount());
        EXPECT_EQ((FloatRect{0, 12, 0, 10}), shared.GetClipBox());
      }
    }
    EXPECT_TRUE(finished);
  }
  // The handler would otherwise stay in force for later tests.
  vz::SetOutOfMemoryHandler(nullptr);
}

TEST(ContentMarkTest, LevelsAreSharedAndTheirPropertiesCopied) {
  TextObjects objects("1 0 obj\n<< /MCID 3 >>\nendobj\n");
  vz::ContentMarkRef marks;
  // Closing a mark on a null handle does nothing and must not create a block.
  marks.DeleteLastMark();  // nothing to close
  EXPECT_TRUE(marks.IsNull());
  ASSERT_TRUE(marks.AddMark("Span", nullptr));
  ASSERT_TRUE(marks.AddMark("P", objects.Dict(1)));
  ASSERT_EQ(2, marks->CountItems());
  const vz::PdfObject* properties = marks->GetItem(1).GetProperties();
  ASSERT_NE(nullptr, properties);
  // The mark holds its own copy of the dictionary, not a pointer into the parsed objects.
  EXPECT_NE(objects.Dict(1), properties);
  EXPECT_EQ(3, properties->GetDict()->GetInteger("MCID"));

  vz::ContentMarkRef outer(marks);
  // Removing a level copies the shared list first, so the other handle keeps both of its marks.
  outer.DeleteLastMark();
  EXPECT_EQ(1, outer->CountItems());
  EXPECT_EQ(2, marks->CountItems());
  EXPECT_TRUE(outer->GetItem(0).GetTag() == "Span");
}

}  // namespace
}  // namespace vz_test
