// The image loader: which dictionaries load, the output format and palette
// of each kind of image, rows of short data, masks and colour keys, and the
// exact bytes DownSampleScanline writes (the sanitizer build sees any read
// past the data and any write past the destination).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/page/doc_page_data.h"
#include "tests/page/image_test_support.h"
#include "tests/support/deflate.h"

namespace vz_test {
namespace {

using vz::BitmapFormat;
using vz::testing_support::LoadedPdf;

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST_F(ImageLoaderTest, DictionariesFromTheFileAreCheckedBeforeUse) {
  struct Case {
    std::string dict;
    bool loads;
    std::string data = std::string(12, '\x40');
  };
  const Case cases[] = {
      {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", true},
      {"/Width 0 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", false},
      {"/Width 2 /Height -2 /ColorSpace /DeviceGray /BitsPerComponent 8", false},
      {"/Width 65537 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", false},
      {"/Width 2 /Height 4294967298 /ColorSpace /DeviceGray /BitsPerComponent 8", false},
      {"/Width 65536 /Height 65536 /ColorSpace /DeviceCMYK /BitsPerComponent 16", true},
      {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 3", false},
      {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 32", false},
      {"/Width 2 /Height 2 /ColorSpace /DeviceGray", false},
      {"/Width 2 /Height 2 /ColorSpace /Pattern /BitsPerComponent 8", false},
      {"/Width 2 /Height 2 /ColorSpace /NoSuchSpace /BitsPerComponent 8", false},
      {"/Width 2 /Height 2 /ColorSpace 7 /BitsPerComponent 8", false},
      // A stencil mask needs no depth; a Decode array of any length is read
      // only as far as the components go.
      {"/Width 2 /Height 2 /ImageMask true", true},
      {"/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1]", true},
      {"/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0 "
       "1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0]",
       true},
      {"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /NoSuchFilter", false},
      {"/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JPXDecode", false},
      {"/Width 2 /Height 2 /Filter /JPXDecode", false},
      {"/Width 2 /Height 2 /ImageMask true /Filter /JBIG2Decode", false},
  };
  LoadedPdf pdf(CaseDocument(cases, ""));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  for (size_t i = 0; i < std::size(cases); ++i) {
    LoaderPtr loader = LoadImageObject(pdf.doc(), 10 + static_cast<uint32_t>(i));
    EXPECT_EQ(loader != nullptr, cases[i].loads) << cases[i].dict;
    // Whatever loads hands out every row without reading past its data.
    if (loader) {
      for (int row : {0, loader->GetHeight() - 1}) EXPECT_NE(loader->GetScanline(row), nullptr);
      EXPECT_EQ(loader->GetScanline(loader->GetHeight()), nullptr);
      EXPECT_EQ(loader->GetScanline(-1), nullptr);
    }
  }
}

TEST_F(ImageLoaderTest, FormatAndPaletteOfEachKind) {
  struct Case {
    const char* dict;
    std::string data;
    BitmapFormat format;
    // First output row bytes, and palette entries 0 and 1 (0 for none).
    std::string row;
    uint32_t palette0, palette1;
  };
  const Case cases[] = {
      {"/ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 128, 255, 7}),
       BitmapFormat::EightBpp, Bytes({0, 128}), 0, 0},
      {"/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]", Bytes({0, 128, 255, 7}),
       BitmapFormat::EightBpp, Bytes({0, 128}), 0xFFFFFFFF, 0xFFFEFEFE},
      {"/ColorSpace /DeviceGray /BitsPerComponent 1", Bytes({0x80, 0x40}), BitmapFormat::OneBpp,
       Bytes({0x80}), 0, 0},
      {"/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", Bytes({0x80, 0x40}),
       BitmapFormat::OneBpp, Bytes({0x80}), 0xFFFFFFFF, 0xFF000000},
      // Stencil masks hand out 1 for paint: sample 0 with the default Decode.
      {"/ImageMask true", Bytes({0x80, 0x40}), BitmapFormat::Mask1, Bytes({0x7F}), 0, 0},
      {"/ImageMask true /Decode [1 0]", Bytes({0x80, 0x40}), BitmapFormat::Mask1, Bytes({0x80}), 0,
       0},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 8", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
       BitmapFormat::Rgb, Bytes({3, 2, 1, 6, 5, 4}), 0, 0},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 16",
       Bytes({1, 0xFF, 2, 0xFF, 3, 0xFF, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       BitmapFormat::Rgb, Bytes({3, 2, 1, 6, 5, 4}), 0, 0},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 1 0 1 0]",
       Bytes({0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0}), BitmapFormat::Rgb,
       Bytes({255, 0, 255, 0, 255, 0}), 0, 0},
      {"/ColorSpace /DeviceCMYK /BitsPerComponent 8", Bytes({0, 0, 0, 0, 255, 0, 0, 0}) +
       std::string(8, '\0'), BitmapFormat::Rgb, Bytes({255, 255, 255, 255, 255, 0}), 0, 0},
      // Two 4-bit components pack into one index, component 0 lowest.
      {"/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 2", Bytes({0x40, 0}),
       BitmapFormat::EightBpp, Bytes({1, 0}), 0xFFFF0000, 0xFF00FF00},
      {"/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 1", Bytes({0x40, 0}),
       BitmapFormat::OneBpp, Bytes({0x40}), 0xFFFF0000, 0xFF00FF00},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 2", Bytes({0xE4, 0, 0, 0}),
       BitmapFormat::EightBpp, Bytes({0x1B}), 0xFF000000, 0xFF550000},
  };
  LoadedPdf pdf(CaseDocument(cases, "/Width 2 /Height 2"));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].dict);
    LoaderPtr loader = LoadImageObject(pdf.doc(), 10 + static_cast<uint32_t>(i));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->GetFormat(), cases[i].format);
    const uint8_t* row = loader->GetScanline(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row), cases[i].row.size()), cases[i].row);
    if (cases[i].palette0 || cases[i].palette1) {
      ASSERT_NE(loader->GetPalette(), nullptr);
      EXPECT_EQ(loader->GetPalette()[0], cases[i].palette0);
      EXPECT_EQ(loader->GetPalette()[1], cases[i].palette1);
    } else {
      EXPECT_EQ(loader->GetPalette(), nullptr);
    }
  }
}

TEST_F(ImageLoaderTest, ShortDataGivesItsRowsAndThenTheBackground) {
  // Three rows declared; the data holds one and a half (raw and through Flate).
  const std::string gray = "/Width 4 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8";
  const std::string mask = "/Width 16 /Height 3 /ImageMask true";
  LoadedPdf pdf(ImageDocument({
      {gray, Bytes({1, 2, 3, 4, 5, 6})},
      {gray + " /Filter /FlateDecode", Deflate(Bytes({1, 2, 3, 4, 5, 6}))},
      {mask, Bytes({0x0F, 0xF0, 0x00})},
      {mask + " /Filter /FlateDecode", Deflate(Bytes({0x0F, 0xF0, 0x00}))},
      {gray + " /Filter /DCTDecode", "not a jpeg"},
  }));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  for (uint32_t num : {10u, 11u}) {
    LoaderPtr loader = LoadImageObject(pdf.doc(), num);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(std::memcmp(loader->GetScanline(0), "\x01\x02\x03\x04", 4), 0);
    for (int row : {1, 2}) {
      EXPECT_EQ(std::memcmp(loader->GetScanline(row), "\xFF\xFF\xFF\xFF", 4), 0) << row;
      uint8_t out[6] = {0, 0, 0, 0, 0, 0xAB};
      loader->DownSampleScanline(row, out, 8, 5, false, 0, 5);
      EXPECT_EQ(std::memcmp(out, "\xFF\xFF\xFF\xFF\xFF\xAB", 6), 0);
    }
  }
  // A stencil's missing rows paint nothing.
  for (uint32_t num : {12u, 13u}) {
    LoaderPtr loader = LoadImageObject(pdf.doc(), num);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(std::memcmp(loader->GetScanline(0), "\xF0\x0F", 2), 0);
    for (int row : {1, 2}) {
      EXPECT_EQ(std::memcmp(loader->GetScanline(row), "\0\0", 2), 0) << row;
      uint8_t out[4] = {1, 1, 1, 0xAB};
      loader->DownSampleScanline(row, out, 8, 16, false, 0, 3);
      EXPECT_EQ(std::memcmp(out, "\0\0\0\xAB", 4), 0);
    }
  }
  EXPECT_EQ(LoadImageObject(pdf.doc(), 14), nullptr);
}

// Every kind of row, asked for at every destination depth: exactly the
// destination's bytes are written, and they agree with the full row.
TEST_F(ImageLoaderTest, DownSampleScanlineWritesTheDestinationFormatExactly) {
  const std::string size = "/Width 4 /Height 2 ";
  LoadedPdf pdf(ImageDocument(
      {
          {size + "/ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({0, 50, 100, 150, 1, 2, 3, 4})},
          {size + "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", Bytes({0xA0, 0})},
          {size + "/ImageMask true", Bytes({0xA0, 0})},
          {size + "/ColorSpace /DeviceRGB /BitsPerComponent 8", std::string(24, '\x21')},
          {size + "/ColorSpace /DeviceGray /BitsPerComponent 1 /Mask [0 0]", Bytes({0xA0, 0})},
          {size + "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 40 0 40 0 40]",
           std::string(24, '\x21')},
          {size + "/ColorSpace /DeviceGray /BitsPerComponent 4 /SMask 20 0 R", Bytes({1, 2, 3, 4})},
          {size + "/ColorSpace /DeviceRGB /BitsPerComponent 16 /SMask 20 0 R", std::string(48, '\x70')},
      },
      {{20, ImageStreamObject({size + "/ColorSpace /DeviceGray /BitsPerComponent 8",
                               Bytes({0, 255, 128, 64, 9, 9, 9, 9})})}}));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  for (uint32_t num = 10; num < 18; ++num) {
    SCOPED_TRACE(num);
    LoaderPtr loader = LoadImageObject(pdf.doc(), num);
    ASSERT_NE(loader, nullptr);
    const int pixelBytes = loader->GetBPP() / 8;
    std::vector<uint8_t> full(loader->GetScanline(0), loader->GetScanline(0) + loader->GetPitch());
    for (int destBpp : {8, 24, 32}) {
      const int b = destBpp / 8;
      // Four pixels, mirrored, and four guard bytes behind them.
      std::vector<uint8_t> out(4 * b + 4, 0xAB);
      loader->DownSampleScanline(0, out.data(), destBpp, 4, true, 0, 4);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(out[4 * b + k], 0xAB) << destBpp;
      // At the row's own depth the pixels are the row's, in mirrored order.
      if (b == pixelBytes) {
        for (int x = 0; x < 4; ++x) {
          EXPECT_EQ(std::memcmp(out.data() + (3 - x) * b, full.data() + x * b, b), 0) << x;
        }
      }
    }
  }
}

TEST_F(ImageLoaderTest, ColorKeysMakeTheirSamplesTransparent) {
  struct Case {
    const char* dict;
    std::string data;
    std::vector<int> alphas;  // of the first row's pixels
  };
  const Case cases[] = {
      {"/ColorSpace /DeviceGray /BitsPerComponent 1 /Mask [0 0]", Bytes({0x40}), {0, 0xFF, 0}},
      {"/ColorSpace /DeviceGray /BitsPerComponent 1 /Mask [1 1]", Bytes({0x40}), {0xFF, 0, 0xFF}},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [10 20 0 0 5 5]",
       Bytes({15, 0, 5, 15, 1, 5, 21, 0, 5}), {0, 0xFF, 0xFF}},
      {"/ColorSpace /DeviceRGB /BitsPerComponent 16 /Mask [0 300 0 0 0 0]",
       Bytes({1, 0, 0, 0, 0, 0, 1, 0x2D, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}), {0, 0xFF, 0}},
      {"/ColorSpace /DeviceGray /BitsPerComponent 4 /Mask [3 5]", Bytes({0x36, 0x50}), {0, 0xFF, 0}},
      // Too short a key keys nothing; a long one is read as far as it fits.
      {"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 255 0 255]",
       std::string(9, '\0'), {0xFF, 0xFF, 0xFF}},
      {"/ColorSpace /DeviceGray /BitsPerComponent 8 /Mask [0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 "
       "10 10 11 11 12 12 13 13 14 14 15 15 16 16 17 17 18 18 19 19]",
       Bytes({0, 1, 2}), {0, 0xFF, 0xFF}},
  };
  LoadedPdf pdf(CaseDocument(cases, "/Width 3 /Height 1"));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].dict);
    LoaderPtr loader = LoadImageObject(pdf.doc(), 10 + static_cast<uint32_t>(i));
    ASSERT_NE(loader, nullptr);
    const uint8_t* row = loader->GetScanline(0);
    if (loader->GetFormat() != BitmapFormat::Argb) {
      for (int alpha : cases[i].alphas) EXPECT_EQ(alpha, 0xFF);
      continue;
    }
    for (int x = 0; x < 3; ++x) EXPECT_EQ(row[4 * x + 3], cases[i].alphas[x]) << x;
  }
}

TEST_F(ImageLoaderTest, MasksAreFittedToTheImageOrTheImageToTheMask) {
  const std::string gray8 = "/ColorSpace /DeviceGray /BitsPerComponent 8";
  LoadedPdf pdf(ImageDocument(
      {
          // A soft mask larger than the image: the image is enlarged.
          {"/Width 2 /Height 2 " + gray8 + " /SMask 20 0 R", Bytes({0, 255, 255, 0})},
          // Smaller: the mask is stretched to the image.
          {"/Width 8 /Height 8 " + gray8 + " /SMask 21 0 R", std::string(64, '\x80')},
          // A stencil "Mask" stream; "SMask" is not looked at beside it.
          {"/Width 4 /Height 1 " + gray8 + " /Mask 22 0 R /SMask 20 0 R", Bytes({9, 9, 9, 9})},
          // A mask that does not load leaves the image as it is.
          {"/Width 2 /Height 1 " + gray8 + " /SMask 23 0 R", Bytes({9, 9})},
          // An RGB image with a soft mask of its own size.
          {"/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 24 0 R",
           Bytes({10, 20, 30, 40, 50, 60})},
      },
      {{20, ImageStreamObject({"/Width 4 /Height 4 " + gray8, std::string(16, '\xC0')})},
       {21, ImageStreamObject({"/Width 2 /Height 2 " + gray8, Bytes({255, 0, 0, 255})})},
       {22, ImageStreamObject({"/Width 4 /Height 1 /ImageMask true", Bytes({0x50})})},
       {23, ImageStreamObject({"/Width 0 /Height 1 " + gray8, ""})},
       {24, ImageStreamObject({"/Width 2 /Height 1 " + gray8, Bytes({0x80, 0x40})})}}));
  ASSERT_EQ(pdf.result, vz::kLoadOk);

  LoaderPtr enlarged = LoadImageObject(pdf.doc(), 10);
  ASSERT_NE(enlarged, nullptr);
  EXPECT_EQ(enlarged->GetWidth(), 4);
  EXPECT_EQ(enlarged->GetHeight(), 4);
  EXPECT_EQ(enlarged->GetFormat(), BitmapFormat::Argb);
  const uint8_t* row = enlarged->GetScanline(0);
  EXPECT_EQ(row[0], 0);      // the dark corner stays dark
  EXPECT_EQ(row[3], 0xC0);   // 8-bit image: the mask byte itself
  EXPECT_EQ(row[12], 0xFF);  // the light corner

  LoaderPtr fitted = LoadImageObject(pdf.doc(), 11);
  ASSERT_NE(fitted, nullptr);
  ASSERT_NE(fitted->GetMask(), nullptr);
  EXPECT_EQ(fitted->GetMask()->GetWidth(), 8);
  EXPECT_EQ(fitted->GetMask()->GetFormat(), BitmapFormat::Mask8);
  row = fitted->GetScanline(0);
  EXPECT_EQ(row[3], 255);     // top left from the mask's opaque corner
  EXPECT_EQ(row[7 * 4 + 3], 0);  // top right from its clear one

  LoaderPtr stencil = LoadImageObject(pdf.doc(), 12);
  ASSERT_NE(stencil, nullptr);
  row = stencil->GetScanline(0);
  // Mask samples 0 1 0 1: the image shows where the stencil would paint.
  EXPECT_EQ(row[3], 0xFF);
  EXPECT_EQ(row[7], 0);
  EXPECT_EQ(row[11], 0xFF);
  EXPECT_EQ(row[15], 0);

  // Large images keep their size: a 2000 x 1000 image (2,000,000 pixels)
  // gets its 4000 x 2000 mask reduced (their rows are short data: white, and
  // transparent for the mask, which has none of its rows).
  LoadedPdf large(ImageDocument(
      {{"/Width 2000 /Height 1000 " + gray8 + " /SMask 20 0 R", ""}},
      {{20, ImageStreamObject({"/Width 4000 /Height 2000 /ImageMask true", ""})}}));
  LoaderPtr reduced = LoadImageObject(large.doc(), 10);
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->GetWidth(), 2000);
  ASSERT_NE(reduced->GetMask(), nullptr);
  EXPECT_EQ(reduced->GetMask()->GetWidth(), 2000);
  EXPECT_EQ(reduced->GetMask()->GetHeight(), 1000);

  // A soft mask's values are the alpha as they stand, for deep images too.
  LoaderPtr rgb = LoadImageObject(pdf.doc(), 14);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(rgb->GetFormat(), BitmapFormat::Argb);
  row = rgb->GetScanline(0);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 8),
            std::vector<uint8_t>({30, 20, 10, 0x80, 60, 50, 40, 0x40}));
  uint8_t sampled[8] = {};
  rgb->DownSampleScanline(0, sampled, 32, 2, false, 0, 2);
  EXPECT_EQ(sampled[3], 0x80);
  EXPECT_EQ(sampled[7], 0x40);

  LoaderPtr unmasked = LoadImageObject(pdf.doc(), 13);
  ASSERT_NE(unmasked, nullptr);
  EXPECT_EQ(unmasked->GetFormat(), BitmapFormat::EightBpp);
  // Without masks asked for, none is loaded.
  EXPECT_EQ(LoadImageObject(pdf.doc(), 11, false)->GetFormat(), BitmapFormat::EightBpp);
}

// An inline image's dictionary is a copy that goes with its stream: its
// colour space arrays must not become keys of the document's cache.
TEST_F(ImageLoaderTest, InlineImageSpacesAreNotCachedUnderTheCopysAddress) {
  LoadedPdf pdf(ImageDocument({}));
  ASSERT_EQ(pdf.result, vz::kLoadOk);
  vz::DocPageData* data = vz::GetDocPageData(pdf.doc());
  ASSERT_NE(data, nullptr);
  const int32_t before = data->CountColorSpaces();
  for (int round = 0; round < 2; ++round) {
    // [/Indexed [/CalRGB << >>] 1 <palette>], a different palette each time.
    vz::PdfArray* base = vz::New<vz::PdfArray>();
    base->AddName("CalRGB");
    base->Add(vz::New<vz::PdfDictionary>());
    vz::PdfArray* space = vz::New<vz::PdfArray>();
    space->AddName("Indexed");
    space->Add(base);
    space->AddInteger(1);
    const char palette[2][7] = {"\xFF\0\0\0\0\xFF", "\0\xFF\0\xFF\xFF\xFF"};
    space->Add(vz::New<vz::PdfString>(vz::ByteString(palette[round], 6)));
    vz::PdfDictionary* dict = vz::New<vz::PdfDictionary>();
    dict->SetAtInteger("Width", 1);
    dict->SetAtInteger("Height", 1);
    dict->SetAtInteger("BitsPerComponent", 8);
    dict->SetAt("ColorSpace", space);
    uint8_t* pixel = static_cast<uint8_t*>(vz::MemAlloc(1));
    pixel[0] = 0;
    vz::PdfStream* stream = vz::New<vz::PdfStream>(pixel, 1, dict);
    {
      vz::ImageLoader loader;
      ASSERT_TRUE(loader.Load(pdf.doc(), stream, false));
      EXPECT_EQ(data->CountColorSpaces(), before);
      // The first palette entry of this round's own table.
      const uint32_t expected = round == 0 ? 0xFFFF0000 : 0xFF00FF00;
      EXPECT_EQ(loader.GetPaletteArgb(loader.GetScanline(0)[0]), expected);
    }
    vz::PdfObject::Release(stream);
  }
}

}  // namespace
}  // namespace vz_test
