// Colour spaces: loading and refusing, GetRGB of every family, rows of
// samples, and the colour values of the graphics state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/page/color_space.h"
#include "engine/page/color_value.h"
#include "engine/page/icc_color_space.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::ColorSpace;

// Loads colour spaces from small pieces of PDF text, in which object 1 is the space, and checks
// the colours they give. LoadedSpace parses the text and holds the result, and table-driven tests
// run it over spaces that load and spaces that are refused. Rows of samples are compared with
// GetRGB pixel by pixel, so both ways of converting must agree. The last tests put spaces into a
// ColorValue and detach the loaded ones before the test ends.
struct SpaceReleaser {
  // Spaces go back through ReleaseColorSpace and not delete, since a loaded space can be one of
  // the shared stock spaces. unique_ptr does not call this for null, so a refused space needs no
  // check.
  void operator()(ColorSpace* space) const { vz::ReleaseColorSpace(space); }
};
using SpacePtr = std::unique_ptr<ColorSpace, SpaceReleaser>;

std::string Object(int num, const std::string& body) { return ObjectText(num, body); }

std::string Stream(int num, const std::string& entries, const std::string& data) {
  return ObjectText(num, StreamBody(entries, data));
}

// Object 1 is the space.
struct LoadedSpace {
  explicit LoadedSpace(const std::string& text) : objects(text) {
    space.reset(vz::LoadColorSpace(nullptr, objects.Holder()->GetIndirectObject(1)));
  }
  // Declared before the space and so destroyed after it: the space is released while the objects
  // it was loaded from still exist.
  TextObjects objects;
  SpacePtr space;
};

// A one-input function: tint t to (t, 1 - t, 0).
const char kTintToRedGreen[] =
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [1 0 0] /N 1 >>";

// The name put in at offset 400 replaces as many bytes as it has, 17, so the length stays the
// requested one. The length matters: the GetRGB table uses 3144 bytes for a profile taken as sRGB
// and 3145 for one that falls back to its Alternate.
std::string SrgbProfile(size_t size = 3144) {
  std::string data(size, '\x01');
  data.replace(400, 17, "sRGB IEC61966-2.1");
  return data;
}

// Names are matched by exact case, so /Devicegray is refused. In an array the first element
// decides: [/DeviceCMYK /Stray] still loads, while [/Unknown /DeviceRGB] does not go on to the
// second.
TEST(ColorSpaceTest, NamesAndShortArraysGiveTheStockSpaces) {
  const struct {
    const char* body;
    int32_t family;  // 0: null
  } cases[] = {
      {"/DeviceGray", vz::kColorSpaceDeviceGray}, {"/G", vz::kColorSpaceDeviceGray},
      {"/RGB", vz::kColorSpaceDeviceRGB},         {"/CMYK", vz::kColorSpaceDeviceCMYK},
      {"/Pattern", vz::kColorSpacePattern},       {"[/DeviceRGB]", vz::kColorSpaceDeviceRGB},
      {"[/DeviceCMYK /Stray]", vz::kColorSpaceDeviceCMYK},
      {"/Devicegray", 0},                         {"/Lab", 0},
      {"[]", 0},                                  {"[/Unknown /DeviceRGB]", 0},
      {"42", 0},                                  {"(DeviceRGB)", 0},
  };
  for (const auto& c : cases) {
    LoadedSpace loaded(Object(1, c.body));
    if (c.family == 0) {
      EXPECT_FALSE(loaded.space) << c.body;
      continue;
    }
    ASSERT_TRUE(loaded.space) << c.body;
    EXPECT_EQ(c.family, loaded.space->GetFamily()) << c.body;
    EXPECT_TRUE(loaded.space->IsStock()) << c.body;
    // Compared by address: the loader must hand out the shared instance, not a new space of the
    // same family.
    EXPECT_EQ(vz::GetStockColorSpace(c.family), loaded.space.get()) << c.body;
  }
  EXPECT_EQ(nullptr, vz::GetStockColorSpace(vz::kColorSpaceLab));
}

// DeviceCMYK (0.5, 0, 0, 0.7) gives red 1 - min(1, 0.5 + 0.7) = 0 and green 1 - 0.7 = 0.3. The sum
// is capped at 1 but has no floor, so cyan -0.5 gives red 1.5. An index is truncated and held
// between 0 and hival: with hival 1, 0.9 becomes 0, 17 becomes 1 and -17 becomes 0.
TEST(ColorSpaceTest, GetRGBOfEveryFamily) {
  const std::string srgb = SrgbProfile();
  // Tints go through their transform first. The DeviceN program "{ 0 0 }" adds two zeros behind
  // its inputs, so (0.5, 0.25) becomes CMYK (0.5, 0.25, 0, 0) and then RGB (0.5, 0.75, 1). With a
  // name as transform the tint fills all four CMYK components, and 1 - (0.5 + 0.5) is 0. "{ pop 1
  // }" leaves one value where the Range asks for three, so the conversion fails.
  const struct {
    const char* what;
    std::string objects;  // object 1 is the space
    // For Indexed the component is the index itself. With the lookup FF000000FF00, index 1 reads
    // the second three bytes, green, while index 2 would need bytes 6 to 8 of a 6-byte table and
    // does not convert.
    std::vector<float> components;
    bool converts;
    float r, g, b;
  } cases[] = {
      {"DeviceGray", Object(1, "/G"), {0.3f}, true, 0.3f, 0.3f, 0.3f},
      {"DeviceRGB", Object(1, "/DeviceRGB"), {0.1f, 0.2f, 0.3f}, true, 0.1f, 0.2f, 0.3f},
      {"DeviceCMYK", Object(1, "/DeviceCMYK"), {0.5f, 0, 0, 0.7f}, true, 0, 0.3f, 0.3f},
      {"DeviceCMYK without an upper clamp", Object(1, "/DeviceCMYK"), {-0.5f, 0, 0, 0}, true,
       1.5f, 1, 1},
      {"CalGray", Object(1, "[/CalGray << /WhitePoint [0.95 1 1.09] /Gamma 2.2 >>]"), {0.4f},
       true, 0.4f, 0.4f, 0.4f},
      {"CalRGB", Object(1, "[/CalRGB << /WhitePoint [0.95 1 1.09] >>]"), {0.1f, 0.5f, 0.9f},
       true, 0.1f, 0.5f, 0.9f},
      {"Lab white", Object(1, "[/Lab << /WhitePoint [0.95 1 1.09] >>]"), {100, 0, 0}, true, 1,
       1, 1},
      {"Lab black", Object(1, "[/Lab << >>]"), {0, 0, 0}, true, 0, 0, 0},
      {"Lab mid grey by the tables", Object(1, "[/Lab << >>]"), {50, 0, 0}, true,
       120 / 255.0f, 118 / 255.0f, 119 / 255.0f},
      {"Lab out of gamut is clamped", Object(1, "[/Lab << >>]"), {60, 120, -120}, true,
       220 / 255.0f, 0, 1},
      {"ICCBased sRGB, whatever its Alternate",
       Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 3 /Alternate /DeviceGray", srgb),
       {0.2f, 0.4f, 0.6f}, true, 0.2f, 0.4f, 0.6f},
      {"ICCBased one byte longer: its Alternate",
       Object(1, "[/ICCBased 2 0 R]") +
           Stream(2, "/N 3 /Alternate [/CalRGB << >>]", SrgbProfile(3145)),
       {0.2f, 0.4f, 0.6f}, true, 0.2f, 0.4f, 0.6f},
      {"ICCBased N 4 without Alternate: DeviceCMYK",
       Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 4", "profile"), {0, 0, 0, 0.25f}, true,
       0.75f, 0.75f, 0.75f},
      {"ICCBased N 1 with an Alternate of 3 components: DeviceGray",
       Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 1 /Alternate /DeviceRGB", "profile"),
       {0.5f}, true, 0.5f, 0.5f, 0.5f},
      {"Indexed", Object(1, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"), {1}, true, 0, 1, 0},
      {"Indexed /I with a Lab base scaled to its ranges",
       Object(1, "[/I [/Lab << /Range [-100 100 -100 100] >>] 0 <FF8080>]"), {0}, true, 1,
       254 / 255.0f, 1},
      {"Indexed from a stream", Object(1, "[/Indexed /DeviceGray 2 3 0 R]") +
                                    Stream(3, "", std::string("\x00\x80\xff", 3)),
       {2}, true, 1, 1, 1},
      {"Indexed above hival takes hival", Object(1, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"),
       {17}, true, 0, 1, 0},
      {"Indexed negative takes 0", Object(1, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"), {-17},
       true, 1, 0, 0},
      {"Indexed fraction truncates", Object(1, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"),
       {0.9f}, true, 1, 0, 0},
      {"Indexed with a negative hival", Object(1, "[/Indexed /DeviceRGB -1 <FF0000>]"), {0},
       false, 0, 0, 0},
      {"Indexed beyond a short lookup", Object(1, "[/Indexed /DeviceRGB 3 <FF000000FF00>]"),
       {2}, false, 0, 0, 0},
      {"Indexed within a short lookup", Object(1, "[/Indexed /DeviceRGB 3 <FF000000FF00>]"),
       {0}, true, 1, 0, 0},
      {"Separation", Object(1, std::string("[/Separation /Spot /DeviceRGB ") + kTintToRedGreen + "]"),
       {0.25f}, true, 0.25f, 0.75f, 0},
      {"Separation None", Object(1, "[/Separation /None /DeviceRGB 2 0 R]"), {1}, false, 0, 0,
       0},
      {"Separation with a name as transform copies the tint",
       Object(1, "[/Separation /All /DeviceCMYK /Identity]"), {0.5f}, true, 0, 0, 0},
      {"Separation whose transform fails to evaluate",
       Object(1, "[/Separation /Spot /DeviceRGB 2 0 R]") +
           Stream(2, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ pop 1 }"),
       {1}, false, 0, 0, 0},
      {"DeviceN", Object(1, "[/DeviceN [/Cyan /Spot] /DeviceCMYK 2 0 R]") +
                      Stream(2, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                             "{ 0 0 }"),
       {0.5f, 0.25f}, true, 0.5f, 0.75f, 1},
      {"Pattern with an underlying space", Object(1, "[/Pattern /DeviceRGB]"),
       {0.1f, 0.2f, 0.3f}, true, 0.1f, 0.2f, 0.3f},
      {"Pattern without one", Object(1, "/Pattern"), {0}, false, 0.75f, 0.75f, 0.75f},
  };
  for (const auto& c : cases) {
    LoadedSpace loaded(c.objects);
    ASSERT_TRUE(loaded.space) << c.what;
    std::vector<float> components = c.components;
    components.resize(vz::kMaxColorComponents);
    // -9 is no expected colour, so a value still at -9 shows that GetRGB wrote nothing.
    float r = -9, g = -9, b = -9;
    EXPECT_EQ(c.converts, loaded.space->GetRGB(components.data(), r, g, b)) << c.what;
    // A false result does not imply untouched outputs: a Pattern without an underlying space fails
    // yet writes 0.75, and such a row goes on to the comparison.
    if (!c.converts && r == -9) continue;  // outputs untouched
    // The tolerance is far below one byte step, about 0.0039, so a Lab colour off by one level
    // fails.
    EXPECT_NEAR(c.r, r, 1e-4) << c.what;
    EXPECT_NEAR(c.g, g, 1e-4) << c.what;
    EXPECT_NEAR(c.b, b, 1e-4) << c.what;
  }
}

// Self-reference is tried directly and through a second object, where Separation 1 has alternate 2
// and DeviceN 2 has alternate 1; loading must end with null instead of recursing forever. Other
// rows break a rule of their family, such as a transform whose input count differs from the number
// of colourants.
TEST(ColorSpaceTest, SpacesThatDoNotFitOrReferToThemselvesAreRefused) {
  std::string seventeen = "[";
  // Gives /C0 to /C16, one name more than the 16 components a colour can hold.
  for (int i = 0; i < 17; ++i) seventeen += "/C" + std::to_string(i) + " ";
  seventeen += "]";
  const struct {
    const char* what;
    std::string objects;
  } cases[] = {
      {"Indexed whose base is itself", Object(1, "[/Indexed 1 0 R 1 <00FF>]")},
      {"Indexed without a base that loads", Object(1, "[/Indexed /Nothing 1 <00FF>]")},
      {"Indexed over a Pattern space", Object(1, "[/Indexed /Pattern 1 <00FF>]")},
      {"Indexed over an Indexed space",
       Object(1, "[/Indexed [/Indexed /DeviceGray 1 <00FF>] 1 <00FF>]")},
      {"Pattern whose underlying space is itself", Object(1, "[/Pattern 1 0 R]")},
      {"Pattern over a Pattern space", Object(1, "[/Pattern [/Pattern /DeviceRGB]]")},
      {"Separation whose alternate is itself",
       Object(1, std::string("[/Separation /Spot 1 0 R ") + kTintToRedGreen + "]")},
      {"Separation and DeviceN alternating",
       Object(1, std::string("[/Separation /Spot 2 0 R ") + kTintToRedGreen + "]") +
           Object(2, "[/DeviceN [/A] 1 0 R << /FunctionType 2 /Domain [0 1] /N 1 >>]")},
      {"Separation without an alternate that loads",
       Object(1, std::string("[/Separation /Spot /Nothing ") + kTintToRedGreen + "]")},
      {"DeviceN without an alternate that loads",
       Object(1, std::string("[/DeviceN [/A] [/Foo 1] ") + kTintToRedGreen + "]")},
      {"Separation with a transform that does not load",
       Object(1, "[/Separation /Spot /DeviceRGB << /FunctionType 9 /Domain [0 1] >>]")},
      {"DeviceN of 17 colourants",
       Object(1, "[/DeviceN " + seventeen + " /DeviceRGB " + kTintToRedGreen + "]")},
      {"DeviceN without names", Object(1, std::string("[/DeviceN /A /DeviceRGB ") + kTintToRedGreen + "]")},
      {"DeviceN whose transform takes another input count",
       Object(1, std::string("[/DeviceN [/A /B] /DeviceRGB ") + kTintToRedGreen + "]")},
      {"DeviceN without a transform", Object(1, "[/DeviceN [/A] /DeviceRGB]")},
      {"ICCBased not a stream", Object(1, "[/ICCBased << /N 3 >>]")},
      {"ICCBased N 9", Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 9", "x")},
      {"ICCBased N 0", Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 0", "x")},
  };
  for (const auto& c : cases) {
    LoadedSpace loaded(c.objects);
    EXPECT_FALSE(loaded.space) << c.what;
  }

  // An ICC Alternate that leads back is refused; the device space stands in.
  LoadedSpace icc(Object(1, "[/ICCBased 2 0 R]") + Stream(2, "/N 1 /Alternate 3 0 R", "x") +
                  Object(3, "[/Indexed 1 0 R 0 <00>]"));
  // The alternate is object 3, whose base is object 1 again. Just that branch is given up, so the
  // outer space still loads, and N 1 picks DeviceGray.
  ASSERT_TRUE(icc.space);
  EXPECT_EQ(vz::GetStockColorSpace(vz::kColorSpaceDeviceGray),
            static_cast<const vz::IccColorSpace*>(icc.space.get())->GetAlternate());
}

TEST(ColorSpaceTest, ByteConversions) {
  uint8_t r, g, b;
  // A channel is 255 less its ink and black, stopping at 0: red has 200 + 100 = 300 and gives 0,
  // green has 0 + 100 and gives 155.
  vz::CmykToRgb(200, 0, 0, 100, r, g, b);
  EXPECT_EQ(0, r);
  EXPECT_EQ(155, g);
  EXPECT_EQ(155, b);
  uint8_t row[] = {1, 2, 3, 4, 5, 6};
  vz::RgbToBgrLine(row, row, 2);
  EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 6, 5, 4}), std::vector<uint8_t>(row, row + 6));
  EXPECT_EQ(255, vz::ChannelToByte(1.5f));
  EXPECT_EQ(0, vz::ChannelToByte(-0.5f));
  // NaN compares false with both bounds, so a clamp by comparison can let it through to the
  // integer conversion, which is undefined for it.
  EXPECT_EQ(0, vz::ChannelToByte(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(127, vz::ChannelToByte(0.5f));
  // v * (1.0f / 255) can land slightly below the exact quotient, where plain truncation would give
  // v - 1; each byte must still come back as itself.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(v, vz::ChannelToByte(v * (1.0f / 255))) << v;
}

// Each family's rows give what its GetRGB gives pixel by pixel.
TEST(ColorSpaceTest, RowsMatchTheColoursOfTheirPixels) {
  const char* const spaces[] = {
      "/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "[/CalRGB << >>]", "[/Lab << >>]",
      "[/Indexed /DeviceRGB 2 <FF000000FF000000FF>]",
      "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [1 0 0] "
      "/N 1 >>]",
      "[/DeviceN [/A /B] /DeviceRGB << /FunctionType 2 /Domain [0 1 0 1] /C0 [0 0 1] /N 1 >>]",
      "[/DeviceN [/A] /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 0 1] /N 1 >>]",
      "[/Pattern /DeviceCMYK]",
  };
  // Repeated samples too, which the conversion may take from the pixel before.
  const uint8_t samples[] = {0, 1, 2, 3, 64, 128, 200, 255, 17, 99, 254, 3,
                             7, 7, 7, 7, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9};
  for (const char* body : spaces) {
    LoadedSpace loaded(Object(1, body));
    ASSERT_TRUE(loaded.space) << body;
    const ColorSpace& space = *loaded.space;
    const int32_t n = space.CountComponents();
    // Whole pixels only: the 28 samples make 28 pixels of one component, 14 of two, 9 of three
    // with one byte left over, and 7 of four.
    const int32_t pixels = static_cast<int32_t>(sizeof(samples)) / n;
    std::vector<uint8_t> row(3 * pixels, 0xEE);
    space.TranslateImageLine(row.data(), samples, pixels, pixels, 1);
    // In place, the samples at the start of the row, gives the same.
    std::vector<uint8_t> inPlace(std::max(3, n) * pixels, 0);
    std::copy(samples, samples + n * pixels, inPlace.begin());
    space.TranslateImageLine(inPlace.data(), inPlace.data(), pixels, pixels, 1);
    // Cuts off leftover input, for CMYK bytes 21 to 27, so that the sizes match in the comparison.
    inPlace.resize(3 * pixels);
    EXPECT_EQ(row, inPlace) << body << " in place";
    for (int32_t i = 0; i < pixels; ++i) {
      float components[vz::kMaxColorComponents] = {};
      for (int32_t k = 0; k < n; ++k) {
        uint8_t byte = samples[n * i + k];
        // Puts the byte in the range GetRGB expects. An index stays as it is; Lab scales L to
        // 0..100 and shifts a and b by 128, so 128 is neutral; the others are divided by 255.
        components[k] = space.GetFamily() == vz::kColorSpaceIndexed ? byte
                        : space.GetFamily() == vz::kColorSpaceLab
                            ? (k == 0 ? byte * 100 / 255.0f : byte - 128.0f)
                            : byte / 255.0f;
      }
      float fr = 0, fg = 0, fb = 0;
      if (!space.GetRGB(components, fr, fg, fb)) fr = fg = fb = 0;
      // Rows are stored blue, green, red, while GetRGB returns red first. One level of difference
      // is allowed, since a row may round at another step than the float path.
      EXPECT_NEAR(vz::ChannelToByte(fb), row[3 * i], 1) << body << " pixel " << i;
      EXPECT_NEAR(vz::ChannelToByte(fg), row[3 * i + 1], 1) << body << " pixel " << i;
      EXPECT_NEAR(vz::ChannelToByte(fr), row[3 * i + 2], 1) << body << " pixel " << i;
    }
  }
}

TEST(ColorValueTest, SpacesBuffersAndClampedRGB) {
  vz::ColorValue value;
  int32_t r = -1, g = -1, b = -1;
  EXPECT_FALSE(value.GetRGB(r, g, b));
  EXPECT_EQ(vz::kNoPackedColor, value.GetPackedRGB());

  const ColorSpace* rgb = vz::GetStockColorSpace(vz::kColorSpaceDeviceRGB);
  value.SetColorSpace(rgb);
  const float overflowing[] = {1.5f, 0.5f, -0.25f};
  // SetComponents keeps the numbers as given, and 1.5 is still there further down; the clamp is
  // applied when a colour is asked for.
  value.SetComponents(overflowing);
  ASSERT_TRUE(value.GetRGB(r, g, b));
  EXPECT_EQ(255, r);  // clamped per channel: nothing spills into green
  EXPECT_EQ(127, g);
  EXPECT_EQ(0, b);
  EXPECT_EQ(vz::PackRGB(255, 127, 0), value.GetPackedRGB());
  value.SetColorSpace(rgb);  // the same space keeps the values
  EXPECT_EQ(1.5f, value.GetComponents()[0]);

  const float white[] = {1, 1, 1};
  value.SetComponents(white);
  EXPECT_EQ(0xFFFFFF, value.GetPackedRGB());  // white is not the "no colour" -1

  LoadedSpace separation(Object(1, std::string("[/Separation /Spot /DeviceRGB ") + kTintToRedGreen + "]"));
  ASSERT_TRUE(separation.space);
  value.SetColorSpace(separation.space.get());
  EXPECT_EQ(1.0f, value.GetComponents()[0]);  // a new space starts at its default
  // The default tint is 1, and the transform takes it to (1, 1 - 1, 0), which is red.
  EXPECT_EQ(vz::PackRGB(255, 0, 0), value.GetPackedRGB());

  vz::ColorValue copy;
  copy.Copy(value);
  EXPECT_EQ(separation.space.get(), copy.GetColorSpace());
  // Compares addresses: the copy has the same numbers in a buffer of its own, while the space
  // pointer is shared.
  EXPECT_NE(value.GetComponents(), copy.GetComponents());
  EXPECT_EQ(1.0f, copy.GetComponents()[0]);
  value.SetColorSpace(nullptr);  // the spaces are released before the values
  copy.SetColorSpace(nullptr);
}

TEST(ColorValueTest, PatternColours) {
  vz::ColorValue value;
  const float grey[] = {0.5f};
  value.SetPattern(nullptr, grey, 1);
  EXPECT_EQ(vz::GetStockColorSpace(vz::kColorSpacePattern), value.GetColorSpace());
  EXPECT_EQ(vz::kNoPackedColor, value.GetPackedRGB());  // no underlying space
  vz::Pattern* pattern = reinterpret_cast<vz::Pattern*>(&value);
  float components[vz::kMaxColorComponents];
  int32_t count = -1;
  value.SetPattern(pattern, grey, 1);
  ASSERT_TRUE(value.GetPattern(pattern, count, components));
  EXPECT_EQ(1, count);
  EXPECT_EQ(0.5f, components[0]);

  LoadedSpace uncoloured(Object(1, "[/Pattern /DeviceGray]"));
  ASSERT_TRUE(uncoloured.space);
  vz::ColorValue tinted;
  tinted.SetColorSpace(uncoloured.space.get());
  // The first component is 1 and the other 19 are 0, so the underlying DeviceGray gives white,
  // even with a null pattern.
  const float many[20] = {1};
  tinted.SetPattern(nullptr, many, 20);  // at most 16 components are kept
  ASSERT_TRUE(tinted.GetPattern(pattern, count, components));
  EXPECT_EQ(vz::kMaxColorComponents, count);
  EXPECT_EQ(0xFFFFFF, tinted.GetPackedRGB());
  tinted.SetColorSpace(nullptr);

  vz::ColorValue plain;
  plain.SetColorSpace(vz::GetStockColorSpace(vz::kColorSpaceDeviceGray));
  // DeviceGray is not a pattern space: the call fails and also resets count, which still held 16.
  EXPECT_FALSE(plain.GetPattern(pattern, count, components));
  EXPECT_EQ(0, count);
}

}  // namespace
}  // namespace vz_test
