// The whole-buffer inflater's sizing and its zlib-header shortcut: the size a
// stream dictionary announces, and output identical to zlib's own for every
// kind of header and ending.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/codec/decoded_size_hint.h"
#include "engine/core/codec/stream_decoders.h"
#include "tests/core/codec/codec_test_util.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_test::Bytes;

// Traces the hint through its sources. An announced /DL is taken as it is, a negative one gives 0
// and 2^32 stops at the cap. For an image the hint is the row size rounded up to whole bytes,
// times the height: 10 one-bit pixels need 2 bytes, so 4 rows give 8. /DeviceCMYK without
// /BitsPerComponent counts as 8 bits, 5 * 4 * 3 = 60, and the PNG predictor makes (30 + 1) * 4 =
// 124. An unusable colour space, a zero width or a /Form gives 0, meaning no hint.
TEST(FlateSizing, DecodedSizeHintFromTheDictionary) {
  struct Case {
    const char* dict;
    const char* params;
    uint32_t hint;
  } cases[] = {
      {"<< /DL 5000 >>", nullptr, 5000},
      {"<< /DL -3 /Length 9 >>", nullptr, 0},
      {"<< /DL 4294967296 >>", nullptr, kMaxDecodedSize},
      {"<< /Subtype /Image /Width 10 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", nullptr, 120},
      {"<< /Subtype /Image /Width 10 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 1 >>", nullptr, 8},
      {"<< /Subtype /Image /Width 9 /Height 2 /ImageMask true >>", nullptr, 4},
      {"<< /Subtype /Image /Width 3 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <000000FFFFFF>] /BitsPerComponent 4 >>", nullptr, 4},
      {"<< /Subtype /Image /Width 5 /Height 3 /ColorSpace /DeviceCMYK >>", nullptr, 60},
      // A PNG predictor adds a tag byte to every row of its own geometry.
      {"<< /Subtype /Image /Width 10 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>",
       "<< /Predictor 15 /Colors 3 /Columns 10 >>", 124},
      {"<< /Subtype /Image /Width 10 /Height 4 /ColorSpace /Pattern >>", nullptr, 0},
      {"<< /Subtype /Image /Width 0 /Height 4 /ColorSpace /DeviceRGB >>", nullptr, 0},
      {"<< /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB >>", nullptr, kMaxDecodedSize},
      {"<< /Subtype /Form /Width 10 /Height 4 /ColorSpace /DeviceRGB >>", nullptr, 0},
  };
  for (const Case& c : cases) {
    auto dict = vz_filter_test::ParseDict(c.dict);
    auto params = vz_filter_test::ParseDict(c.params ? c.params : "<< >>");
    ASSERT_TRUE(dict.Get()) << c.dict;
    EXPECT_EQ(DecodedSizeHint(dict.Get(), c.params ? params.Get() : nullptr), c.hint) << c.dict;
  }
  EXPECT_EQ(DecodedSizeHint(nullptr, nullptr), 0u);
}

// What zlib itself makes of the data: inflate with sync flushes until it stops.
Bytes ZlibReference(const Bytes& data) {
  // zlib reads the allocator and input fields inside inflateInit, so they must be zero by then.
  z_stream z{};
  inflateInit(&z);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  Bytes out;
  uint8_t block[4096];
  for (;;) {
    z.next_out = block;
    z.avail_out = sizeof(block);
    const int result = inflate(&z, Z_SYNC_FLUSH);
    // The bytes are kept before the result is looked at, so output written by a call that ends in
    // an error still counts.
    out.insert(out.end(), block, block + (sizeof(block) - z.avail_out));
    // A full block with Z_OK may have more output waiting behind it. A block left partly empty
    // means that the input has run out.
    if (result != Z_OK || z.avail_out != 0) break;
  }
  inflateEnd(&z);
  return out;
}

TEST(FlateSizing, HeaderShortcutGivesWhatZlibGives) {
  std::string text;
  // The running number makes every line different, so the stream stays long enough to be cut and
  // damaged.
  for (int i = 0; i < 3000; ++i) text += "BT /F1 12 Tf " + std::to_string(i) + " 0 Td (line) Tj ET\n";
  const Bytes good = vz_test::Deflate(Bytes(text.begin(), text.end()));
  ASSERT_GT(good.size(), 100u);

  Bytes badChecksum = good;
  // The last four bytes are the Adler-32 of the plain data. Changing one leaves the deflate data
  // itself intact.
  badChecksum.back() ^= 0x5A;
  Bytes noTrailer(good.begin(), good.end() - 4);
  Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  Bytes headerOnly(good.begin(), good.begin() + 2);
  Bytes presetDictionary = good;
  presetDictionary[1] = 0xBB;  // FDICT set, header check still valid (0x78BB % 31 == 0)
  Bytes wideWindow = good;
  wideWindow[0] = 0x88;  // window of 2^16: zlib refuses it
  // 0x881C is 31 * 1124, so the header check passes and the window size is the one thing wrong.
  wideWindow[1] = 0x1C;
  Bytes badHeaderCheck = good;
  // One flipped bit is enough to make the header no longer a multiple of 31.
  badHeaderCheck[1] ^= 1;
  Bytes rawDeflate(good.begin() + 2, good.end() - 4);
  Bytes trailingJunk = good;
  trailingJunk.insert(trailingJunk.end(), {'\r', '\n', 'x'});

  const struct {
    const char* name;
    const Bytes& data;
    uint32_t consumed;  // 0: not checked
  } cases[] = {
      {"good", good, static_cast<uint32_t>(good.size())},
      {"bad checksum", badChecksum, 0},
      {"no trailer", noTrailer, static_cast<uint32_t>(noTrailer.size())},
      {"cut", cut, static_cast<uint32_t>(cut.size())},
      {"header only", headerOnly, 0},
      {"preset dictionary", presetDictionary, 0},
      {"wide window", wideWindow, 0},
      {"bad header check", badHeaderCheck, 0},
      {"raw deflate", rawDeflate, 0},
      {"trailing junk", trailingJunk, static_cast<uint32_t>(good.size())},
  };
  for (const auto& c : cases) {
    uint8_t* out = nullptr;
    uint32_t size = 0, consumed = 0;
    // Damaged streams must return true as well; the damage shows in the bytes that come out. The
    // expected size of 0 gives the inflater no help with sizing.
    ASSERT_TRUE(FlateDecodeAll(c.data.data(), static_cast<uint32_t>(c.data.size()), 0, &out, &size,
                               &consumed))
        << c.name;
    const Bytes decoded(out, out + size);
    MemFree(out);
    EXPECT_TRUE(decoded == ZlibReference(c.data)) << c.name << ": " << decoded.size() << " bytes";
    if (c.consumed) {
      EXPECT_EQ(consumed, c.consumed) << c.name;
    }
  }
}

}  // namespace
}  // namespace vz
