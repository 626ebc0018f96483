/*
 * Checks how CharCodeMap cuts strings into character codes and turns the codes into CIDs. Maps
 * come either from a predefined name, which fixes the coding and the scheme, or from embedded CMap
 * text, where the code-space ranges decide the scheme. A string is then read by calling
 * GetNextChar repeatedly with a running offset, and each code goes to CIDFromCharCode. The last
 * test feeds in broken CMap text and requires that reading still ends exactly at the end of the
 * string.
 */
#include "engine/page/char_code_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vz {
namespace {

// Reads the whole string through GetNextChar, which moves the offset on, and also checks that
// CountChar arrives at the same number of codes.
std::vector<uint32_t> Split(const CharCodeMap& map, std::vector<uint8_t> bytes) {
  std::vector<uint32_t> codes;
  int32_t offset = 0;
  const int32_t length = static_cast<int32_t>(bytes.size());
  while (offset < length) codes.push_back(map.GetNextChar(bytes.data(), length, offset));
  EXPECT_EQ(map.CountChar(bytes.data(), length), static_cast<int32_t>(codes.size()));
  return codes;
}

bool LoadEmbedded(CharCodeMap& map, const char* text) {
  return map.LoadEmbedded(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(strlen(text)));
}

TEST(CharCodeMapTest, PredefinedNamesSetCodingAndScheme) {
  struct Case {
    const char* name;
    bool loads;
    bool vertical;
    CIDCharset charset;
    CMapCoding coding;
    CodingScheme scheme;
    // The name the map reports afterwards. It can differ from the one asked for: UniJIS-UTF16-H is
    // stored as UniJIS-UCS2-H.
    const char* storedName;
  } cases[] = {
      {"Identity-V", true, true, CIDCharset::None, CMapCoding::Identity, CodingScheme::TwoBytes, "Identity-V"},
      {"GBK-EUC-V", true, true, CIDCharset::GB1, CMapCoding::GB, CodingScheme::MixedBytes, "GBK-EUC-V"},
      {"UniJIS-UTF16-H", true, false, CIDCharset::Japan1, CMapCoding::UCS2, CodingScheme::TwoBytes, "UniJIS-UCS2-H"},
      {"H", true, false, CIDCharset::Japan1, CMapCoding::Japan, CodingScheme::TwoBytes, "H"},
      {"No-Such-H", false, false, CIDCharset::None, CMapCoding::None, CodingScheme::TwoBytes, "No-Such-H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharCodeMap map;
    EXPECT_EQ(map.LoadPredefined(c.name), c.loads);
    // For a refused name only the return value is checked.
    if (!c.loads) continue;
    EXPECT_EQ(map.IsVertical(), c.vertical);
    EXPECT_EQ(map.GetCoding(), c.coding);
    EXPECT_EQ(map.GetScheme(), c.scheme);
    EXPECT_TRUE(map.GetName() == c.storedName);
  }
  CharCodeMap gbk;
  ASSERT_TRUE(gbk.LoadPredefined("GBK-EUC-V"));
  // Covers both ends of the lead byte range: 0x81 and 0xFE take a second byte, while 0x80 and 0xFF
  // stand alone.
  EXPECT_EQ(Split(gbk, {0x80, 0x81, 0x40, 0xFE, 0xA1, 0xFF}), (std::vector<uint32_t>{0x80, 0x8140, 0xFEA1, 0xFF}));
}

TEST(CharCodeMapTest, RksjSplitsLeadBytesAndTruncatedCodesUseOnlyTheString) {
  CharCodeMap map;
  ASSERT_TRUE(map.LoadPredefined("90ms-RKSJ-H"));
  EXPECT_EQ(Split(map, {0x41, 0x81, 0x40}), (std::vector<uint32_t>{0x41, 0x8140}));
  // A lead byte at the end stands alone.
  EXPECT_EQ(Split(map, {0x41, 0xE0}), (std::vector<uint32_t>{0x41, 0xE0}));
  // Without the Japan1 pack registered, codes map to themselves.
  EXPECT_EQ(map.CIDFromCharCode(0x8140), 0x8140);
  uint8_t out[4];
  // AppendChar returns the number of bytes written, high byte first: two for 0x8140, one for 0x41.
  EXPECT_EQ(map.AppendChar(out, 0x8140), 2);
  EXPECT_EQ(out[0], 0x81);
  EXPECT_EQ(map.AppendChar(out, 0x41), 1);

  CharCodeMap identity;
  ASSERT_TRUE(identity.LoadPredefined("Identity-H"));
  const uint8_t odd[] = {0x12, 0x34, 0x56};
  // Three bytes in a two-byte scheme make two codes, 0x1234 and the leftover 0x56. The offset then
  // stops at 3 and does not step past the end.
  EXPECT_EQ(identity.CountChar(odd, 3), 2);
  int32_t offset = 2;
  EXPECT_EQ(identity.GetNextChar(odd, 3, offset), 0x56u);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(identity.CIDFromCharCode(0x1234), 0x1234);
}

TEST(CharCodeMapTest, EmbeddedRangesCharsAndLongCodes) {
  CharCodeMap map;
  ASSERT_TRUE(LoadEmbedded(map,
      "%!PS-Adobe-3.0 Resource-CMap\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1)"
      " /Supplement 6 >> def /WMode 1 def\n"
      "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
      "1 begincidrange <0000> <00FF> 100 endcidrange\n"
      "2 begincidchar <8140> 633 <20000> 5 endcidchar\n"
      "1 begincidrange <12300> <12345> 7000 endcidrange\n"
      "1 begincidrange <0050> <0040> 9 endcidrange\n"));
  EXPECT_TRUE(map.IsVertical());
  EXPECT_EQ(map.GetCharset(), CIDCharset::Japan1);
  // Two code-space ranges of different lengths make the scheme MixedRanges.
  EXPECT_EQ(map.GetScheme(), CodingScheme::MixedRanges);
  // 0x41 fits the one-byte range and 0x8140 the two-byte one. 0xA0 fits neither and the final 0x81
  // lacks its second byte; each uses up one byte and gives code 0.
  EXPECT_EQ(Split(map, {0x41, 0x81, 0x40, 0xA0, 0x81}), (std::vector<uint32_t>{0x41, 0x8140, 0, 0}));
  // The range starts at CID 100 for code 0, so 0x41, which is 65, gives 165.
  EXPECT_EQ(map.CIDFromCharCode(0x41), 165);
  EXPECT_EQ(map.CIDFromCharCode(0x8140), 633);
  EXPECT_EQ(map.CIDFromCharCode(0x20000), 0);  // cidchar codes above 16 bits are ignored
  // Codes above 16 bits are found through the long range: 0x12345 lies 0x45 past its start, giving
  // 7069. The next code is beyond its end and gives 0.
  EXPECT_EQ(map.CIDFromCharCode(0x12345), 7000 + 0x45);
  EXPECT_EQ(map.CIDFromCharCode(0x12346), 0);
  EXPECT_EQ(map.CIDFromCharCode(0x45), 169);  // the reversed range changed nothing

  // With one code-space range there is no long-code list.
  CharCodeMap single;
  ASSERT_TRUE(LoadEmbedded(single, "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                   "1 begincidrange <12300> <12345> 7000 endcidrange\n"));
  EXPECT_EQ(single.GetScheme(), CodingScheme::TwoBytes);
  EXPECT_EQ(single.CIDFromCharCode(0x12345), 0);
}

// Broken text is not a load failure: LoadEmbedded still returns true and keeps what it could use.
TEST(CharCodeMapTest, MalformedEmbeddedMapsStayBounded) {
  const char* inputs[] = {
      "",
      "begincodespacerange <0102030405> <FFFFFFFFFF> <00> <7F> <8000> <FFFF> endcodespacerange",
      "begincodespacerange <00> <FF> <00> <FF> <00> <FF> <00> <FF> <00> <FF> <00> <FF> <00> <FF>"
      " <00> <FF> <00> <FF> <00> <FF> endcodespacerange",
      "begincidrange <0000> <FFFF> 65535 endcidrange begincidrange <10000> <FFFFFFFF> 1 endcidrange",
      "begincidchar <00",
      "/Ordering (Japan1 /WMode",
      "/CMapName /Self def /Self usecmap begincidchar <41> 3 endcidchar",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    CharCodeMap map;
    EXPECT_TRUE(LoadEmbedded(map, input));
    const uint8_t text[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x80, 0xFF};
    int32_t offset = 0;
    // Seven bytes need at most seven steps. The cap of 16 turns a reader that stops advancing into
    // a failed check instead of an endless loop.
    int32_t steps = 0;
    while (offset < 7 && steps++ < 16) map.CIDFromCharCode(map.GetNextChar(text, 7, offset));
    EXPECT_EQ(offset, 7);
  }
  CharCodeMap wide;
  ASSERT_TRUE(LoadEmbedded(wide, inputs[1]));
  // The five-byte range is refused; the other two remain.
  EXPECT_EQ(Split(wide, {0x41, 0x81, 0x40}), (std::vector<uint32_t>{0x41, 0x8140}));
}

}  // namespace
}  // namespace vz
