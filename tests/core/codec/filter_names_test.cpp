// Filter names: the standard names and their abbreviations, matched exactly,
// give the same decoding on both roads — the whole-buffer decoders and the
// push chain — and any other name gives none on either.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/codec/decode_filters.h"
#include "engine/core/codec/stream_filter.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::DecodeWithChain;
using vz_filter_test::Deflate;
using vz_filter_test::DictHolder;
using vz_filter_test::LzwEncode;
using vz_filter_test::ParseDict;
using vz_filter_test::ToBytes;

// Runs the same encoded bytes through the whole-buffer decoders and the push chain under many
// spellings of the filter name, and compares the results. DecodeWholeNamed gathers what the first
// road gives in a WholeResult, while DecodeWithChain takes the second and reports through built
// whether there was a chain at all. The tests cover names that both roads decode, image filters
// that only the chain decodes, and names that neither knows.
struct WholeResult {
  bool ok = false;
  Bytes bytes;
  std::string stoppedAt;  // the image or unknown filter decoding stopped at
};

// Decodes with image mode off. If the decoders refuse the data, ok is false and the other fields
// stay empty.
WholeResult DecodeWholeNamed(const std::string& dictText, const Bytes& data) {
  DictHolder dict = ParseDict(dictText);
  uint8_t* out = nullptr;
  uint32_t outSize = 0;
  ByteString imageFilter;
  PdfDictionary* imageParams = nullptr;
  WholeResult result;
  result.ok = DecodeFilters(data.data(), static_cast<uint32_t>(data.size()), dict.Get(), 0, false,
                            out, outSize, imageFilter, imageParams);
  if (!result.ok) return result;
  result.bytes.assign(out, out + outSize);
  // The output may be the input buffer itself when nothing was decoded, so it is freed only if it
  // differs, and only after the copy above.
  if (out != data.data()) MemFree(out);
  result.stoppedAt = imageFilter.c_str();
  return result;
}

TEST(FilterNames, EveryStandardNameAndAbbreviationDecodesOnBothRoads) {
  const Bytes text = ToBytes("The quick brown fox");
  // A length byte of 18 announces 19 literal bytes, the length of the text; 128 ends the data.
  Bytes runLength = {18};
  runLength.insert(runLength.end(), text.begin(), text.end());
  runLength.push_back(128);
  struct Case {
    const char* name;
    Bytes encoded;
  } cases[] = {
      {"ASCIIHexDecode", ToBytes("54686520717569636b2062726f776e20666f78>")},
      {"AHx", ToBytes("54686520717569636b2062726f776e20666f78>")},
      {"ASCII85Decode", ToBytes("<+ohcEHPu*CER),Dg-(AAoDn~>")},
      {"A85", ToBytes("<+ohcEHPu*CER),Dg-(AAoDn~>")},
      {"LZWDecode", LzwEncode(text)},
      {"LZW", LzwEncode(text)},
      {"FlateDecode", Deflate(text)},
      {"Fl", Deflate(text)},
      {"RunLengthDecode", runLength},
      {"RL", runLength},
  };
  for (const Case& c : cases) {
    const std::string dict = std::string("<< /Filter /") + c.name + " >>";
    const WholeResult whole = DecodeWholeNamed(dict, c.encoded);
    EXPECT_TRUE(whole.ok) << c.name;
    EXPECT_EQ(whole.bytes, text) << c.name;
    EXPECT_EQ(whole.stoppedAt, "") << c.name;
    bool built = false;
    // Chunks of 5 bytes cut through the codes: the first hex chunk, "54686", ends in the middle of
    // a digit pair.
    EXPECT_EQ(DecodeWithChain(dict, c.encoded, 5, &built), text) << c.name;
    EXPECT_TRUE(built) << c.name;
  }
}

TEST(FilterNames, ImageFiltersByEitherNameStopTheBufferAndDecodeInTheChain) {
  const Bytes jpeg = vz_test::ReadFile(vz_test::DataPath("jpeg_grey.jpg"));
  ASSERT_FALSE(jpeg.empty());
  // Eight white rows of eight pixels in Group 4: each row is one vertical-0 code.
  const Bytes fax = {0xFF};
  struct Case {
    const char* name;
    const char* fullName;
    const char* params;
    const Bytes& encoded;
  } cases[] = {
      {"DCTDecode", "DCTDecode", "", jpeg},
      {"DCT", "DCTDecode", "", jpeg},
      {"CCITTFaxDecode", "CCITTFaxDecode", "/DecodeParms << /K -1 /Columns 8 /Rows 8 >>", fax},
      {"CCF", "CCITTFaxDecode", "/DecodeParms << /K -1 /Columns 8 /Rows 8 >>", fax},
  };
  // Holds the output of the latest full name, so in the table each full name has to stand before
  // its abbreviation.
  Bytes firstOutput;
  for (const Case& c : cases) {
    const std::string dict = std::string("<< /Filter /") + c.name + " " + c.params + " >>";
    const WholeResult whole = DecodeWholeNamed(dict, c.encoded);
    EXPECT_TRUE(whole.ok) << c.name;
    EXPECT_EQ(whole.bytes, c.encoded) << c.name;
    // The full name is reported even if the dictionary has the short one: DCT comes back as
    // DCTDecode.
    EXPECT_EQ(whole.stoppedAt, c.fullName) << c.name;
    bool built = false;
    const Bytes chain = DecodeWithChain(dict, c.encoded, 7, &built);
    EXPECT_TRUE(built) << c.name;
    EXPECT_FALSE(chain.empty()) << c.name;
    // The abbreviation decodes exactly as the full name before it.
    if (std::string(c.name) == c.fullName) {
      firstOutput = chain;
    } else {
      EXPECT_EQ(chain, firstOutput) << c.name;
    }
  }
  // The last full name in the table is the fax one, so this is its output: eight rows of one byte
  // each.
  EXPECT_EQ(firstOutput, Bytes(8, 0xFF));  // the fax rows: all white
}

TEST(FilterNames, OtherNamesDecodeOnNeitherRoad) {
  // Valid hex data for the letter A, so a name wrongly taken for ASCIIHexDecode would change the
  // bytes.
  const Bytes data = ToBytes("41>");
  for (const char* name : {"Flatten", "FlateDecodeX", "flatedecode", "Fla", "F", "ASCIIfoo",
                           "ASCIIHexDecodeX", "ASCII85", "A8", "AH", "RunLfoo", "LZWDx", "LZ",
                           "DCTDx", "DC", "CCITx", "CC", "Foo", "JBIG2Decode", "JPXDecode"}) {
    const std::string dict = std::string("<< /Filter /") + name + " >>";
    const WholeResult whole = DecodeWholeNamed(dict, data);
    // An unknown name is not an error here: decoding stops in front of it and reports the name as
    // it was written.
    EXPECT_TRUE(whole.ok) << name;
    EXPECT_EQ(whole.bytes, data) << name;  // the raw bytes, undecoded
    EXPECT_EQ(whole.stoppedAt, name) << name;
    EXPECT_EQ(CreateFilter(name, nullptr, 0, 0), nullptr) << name;
    // Starts as true so that the false expected below has to come from the call.
    bool built = true;
    // Without a chain DecodeWithChain returns its input, so equal bytes alone prove little; built
    // tells this from a chain that passes data through.
    EXPECT_EQ(DecodeWithChain(dict, data, 0, &built), data) << name;
    EXPECT_FALSE(built) << name;
  }
}

}  // namespace
}  // namespace vz
