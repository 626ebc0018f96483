/*
 * Checks how DecodeFilters walks the filter chain of a stream dictionary and what it hands back.
 * Each test writes the dictionary as PDF text, the fixture parses it and calls DecodeFilters, and
 * the outcome comes back as a plain struct with its own copy of the bytes. Indirect references
 * inside that text resolve through a small parser whose object table a test fills before it
 * decodes. The parsed objects stay alive until the fixture is destroyed, because results may point
 * into them.
 */
#include "engine/core/codec/decode_filters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/syntax_reader.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using vz_test::Bytes;
using vz_test::Deflate;

// Parses one object from text held in memory, starting at offset 0. The holder is passed on to the
// reader together with the object, so references such as 10 0 R can be looked up later.
PdfObject* ParseText(const std::string& text, IndirectObjectHolder* holder) {
  MemoryFileAccess file(text.data(), static_cast<uint32_t>(text.size()));
  SyntaxReader syntax;
  syntax.AttachFile(&file, 0);
  syntax.SetPos(0);
  return syntax.ReadObject(holder, 0, 0);
}

// Indirect objects given as PDF text, so that references can be resolved.
class TextParser : public DocumentParserBase {
 public:
  // Object number to PDF text, filled by a test before it decodes. A number that is not in the map
  // gives null, which is how the reference 9 0 R in the failure test stays unresolved.
  std::map<uint32_t, std::string> objects;
  uint32_t GetRootObjNum() override { return 0; }
  uint32_t GetInfoObjNum() override { return 0; }
  PdfObject* ParseIndirectObject(IndirectObjectHolder* holder, uint32_t objNum) override {
    auto it = objects.find(objNum);
    return it == objects.end() ? nullptr : ParseText(it->second, holder);
  }
  // Lies above the object numbers the tests refer to, 9 to 14.
  int32_t GetLastObjNum() override { return 100; }
  PdfArray* GetIDArray() override { return nullptr; }
  PdfDictionary* GetEncryptDict() override { return nullptr; }
  uint32_t GetPermissions() override { return 0; }
  bool IsOwner() override { return false; }
  ByteString GetFilePath() override { return ByteString(); }
  bool IsFormStream(uint32_t, bool&) override { return false; }
  void DeleteIndirectObject(uint32_t) override {}
};

struct Decoded {
  bool ok = false;
  bool borrowed = false;  // out is the input itself
  Bytes bytes;
  std::string imageFilter;
  // Tests read this after Decode has returned, so the dictionary it was taken from must outlive
  // the call; made_ takes care of that.
  PdfDictionary* imageParams = nullptr;
};

class DecodeFiltersTest : public ::testing::Test {
 protected:
  DecodeFiltersTest() : holder_(&parser_) {}
  ~DecodeFiltersTest() override {
    for (PdfObject* object : made_) PdfObject::Release(object);
  }

  // The object is recorded for release before its type is looked at, so text that parses to
  // something other than a dictionary is still freed, although the caller gets null.
  PdfDictionary* Dict(const std::string& text) {
    PdfObject* object = ParseText(text, &holder_);
    made_.push_back(object);
    return object ? object->AsDictionary() : nullptr;
  }

  // Runs DecodeFilters and turns its four out values into a Decoded. On failure it also checks
  // that none of them was written, so a test of a failing dictionary needs to look at ok alone.
  Decoded Decode(const Bytes& data, const std::string& dictText, bool imageMode = false,
                 uint32_t expected = 0) {
    PdfDictionary* dict = Dict(dictText);
    EXPECT_NE(dict, nullptr) << dictText;
    Decoded result;
    // The address of result serves as a marker: it is neither null nor a buffer the decoder could
    // return, so even a null written on failure would show.
    uint8_t* out = reinterpret_cast<uint8_t*>(&result);  // must stay untouched on failure
    uint32_t size = 12345;
    ByteString name("unchanged");
    PdfDictionary* params = reinterpret_cast<PdfDictionary*>(&result);
    result.ok = DecodeFilters(data.data(), static_cast<uint32_t>(data.size()), dict, expected, imageMode, out,
                              size, name, params);
    if (!result.ok) {
      EXPECT_EQ(out, reinterpret_cast<uint8_t*>(&result));
      EXPECT_EQ(size, 12345u);
      EXPECT_TRUE(name == "unchanged");
      EXPECT_EQ(params, reinterpret_cast<PdfDictionary*>(&result));
      return result;
    }
    // When no filter was applied, the output pointer is the input pointer itself. That memory
    // belongs to the caller's vector, so it must not go to MemFree; other output is a separate
    // buffer that is freed here.
    result.borrowed = out == data.data();
    // The copy has to come before the free below.
    result.bytes.assign(out, out + size);
    if (!result.borrowed) MemFree(out);
    result.imageFilter = name.c_str();
    result.imageParams = params;
    return result;
  }

  // Declared before holder_, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse.
  TextParser parser_;
  IndirectObjectHolder holder_;
  std::vector<PdfObject*> made_;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST_F(DecodeFiltersTest, ImageModeHandsBackALoneFlateDecode) {
  Bytes plain = Text("row bytes row bytes row bytes");
  Bytes deflated = Deflate(plain);

  // The one shape that is handed back undecoded in image mode: a single filter, under its full
  // name, without parameters.
  Decoded d = Decode(deflated, "<< /Filter /FlateDecode >>", true);
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.borrowed);
  EXPECT_EQ(d.imageFilter, "FlateDecode");
  EXPECT_EQ(d.imageParams, nullptr);

  // Each dictionary breaks one of those conditions, by an abbreviated name, by parameters or by a
  // second filter, and so is decoded even in image mode.
  for (const char* dict : {"<< /Filter /Fl >>", "<< /Filter /FlateDecode /DecodeParms << /Columns 4 >> >>",
                           "<< /Filter [/FlateDecode /FlateDecode] >>"}) {
    // The array names the filter twice, so its input must be compressed twice to end at the plain
    // text.
    Bytes input = std::string(dict).find("[") != std::string::npos ? Deflate(deflated) : deflated;
    d = Decode(input, dict, true);
    ASSERT_TRUE(d.ok) << dict;
    EXPECT_FALSE(d.borrowed) << dict;
    EXPECT_TRUE(d.bytes == plain) << dict;
    EXPECT_EQ(d.imageFilter, "") << dict;
  }
  // The same dictionary outside image mode is decoded as usual.
  d = Decode(deflated, "<< /Filter /FlateDecode >>", false);
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.bytes == plain);
}

TEST_F(DecodeFiltersTest, ImageFiltersStopTheChain) {
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
  Bytes a85 = Text("87cURD_*#4DfTZ)~>");  // "Hello, World"
  // Expected results of a chain that stops at the first filter it does not decode itself.
  // Abbreviations come back as full names, DCT as DCTDecode, while unknown names come back as
  // written. With [/Foo /ASCIIHexDecode] the chain stops at once, so 41> stays as it is; with
  // [/AHx /flatedecode] the hex step gives A first, and the lower-case name is not recognised. In
  // the RL case, 02 means copy three bytes and 80 ends the data, which leaves ABC and no filter
  // name.
  struct Case {
    const char* dict;
    Bytes input;
    Bytes output;
    const char* imageFilter;
    bool hasParams;
  } cases[] = {
      {"<< /Filter [/ASCII85Decode /DCTDecode] /DecodeParms [null << /ColorTransform 0 >>] >>", a85,
       Text("Hello, World"), "DCTDecode", true},
      {"<< /Filter [/DCT] >>", jpeg, jpeg, "DCTDecode", false},
      {"<< /Filter /DCT /DecodeParms << /ColorTransform 1 >> >>", jpeg, jpeg, "DCTDecode", true},
      {"<< /Filter /CCF /DecodeParms << /K -1 >> >>", jpeg, jpeg, "CCITTFaxDecode", true},
      {"<< /Filter /JBIG2Decode >>", jpeg, jpeg, "JBIG2Decode", false},
      {"<< /Filter [/Foo /ASCIIHexDecode] >>", Text("41>"), Text("41>"), "Foo", false},
      {"<< /Filter [/AHx /flatedecode] >>", Text("41>"), Text("A"), "flatedecode", false},
      {"<< /Filter [/ASCIIHexDecode /RL] >>", Text("02414243 80>"), Text("ABC"), "", false},
      {"<< /Filter [] >>", jpeg, jpeg, "", false},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.input, c.dict);
    ASSERT_TRUE(d.ok) << c.dict;
    EXPECT_TRUE(d.bytes == c.output) << c.dict << ": " << std::string(d.bytes.begin(), d.bytes.end());
    EXPECT_EQ(d.imageFilter, c.imageFilter) << c.dict;
    EXPECT_EQ(d.imageParams != nullptr, c.hasParams) << c.dict;
  }
  // Parameters are matched by position: the second array entry belongs to the second filter, and
  // the null belongs to the first.
  Decoded d = Decode(a85, "<< /Filter [/A85 /DCTDecode] /DecodeParms [null << /Q 7 >>] >>");
  ASSERT_NE(d.imageParams, nullptr);
  EXPECT_EQ(d.imageParams->GetInteger("Q"), 7);
}

TEST_F(DecodeFiltersTest, FailuresLeaveTheOutValuesAlone) {
  Bytes data = Text("abc");
  // In turn: no filter, a number, a string instead of a name, a reference to an object that does
  // not exist, and a dictionary.
  for (const char* dict : {"<< >>", "<< /Filter 5 >>", "<< /Filter (FlateDecode) >>", "<< /Filter 9 0 R >>",
                           "<< /Filter << /A 1 >> >>"}) {
    EXPECT_FALSE(Decode(data, dict).ok) << dict;
  }
  // LZW whose first code is a table code: 258 in 9 bits is 1000 0001 0...
  EXPECT_FALSE(Decode(Bytes{0x81, 0x00, 0x00}, "<< /Filter /LZWDecode >>").ok);
  // The hex step succeeds and gives 81 00 00, then LZW fails on it. The whole call must fail
  // without handing out the intermediate bytes.
  EXPECT_FALSE(Decode(Text("810000"), "<< /Filter [/AHx /LZW] >>").ok);
}

TEST_F(DecodeFiltersTest, ParametersFollowTheFilterShape) {
  // Rows of 2 bytes with PNG Sub tags.
  Bytes predicted = {1, 5, 1, 1, 10, 10};
  Bytes deflated = Deflate(predicted);
  Bytes unpredicted = {5, 6, 10, 20};
  // A name goes with a dictionary and an array with an array; mixed shapes make the parameters
  // count as absent, and decoding still succeeds. The predictor is also left out when Columns is a
  // name or Predictor is 3. Values 10, 12 and 15 all give the same result, since the tag in each
  // row picks the method.
  struct Case {
    const char* dict;
    bool predicted;
  } cases[] = {
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 2 >> >>", true},
      {"<< /Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 2 >>] >>", true},
      {"<< /Filter [/FlateDecode] /DecodeParms << /Predictor 12 /Columns 2 >> >>", false},
      {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 /Columns 2 >>] >>", false},
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns /Two >> >>", false},
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 3 /Columns 2 >> >>", false},
      {"<< /Filter 10 0 R /DecodeParms 11 0 R >>", true},
      {"<< /Filter [10 0 R] /DecodeParms [12 0 R] >>", true},
      {"<< /Filter /FlateDecode /DecodeParms 13 0 R >>", true},
  };
  parser_.objects[10] = "/FlateDecode";
  parser_.objects[11] = "<< /Predictor 12 /Columns 2 >>";
  // Columns is itself a reference, so values inside the parameter dictionary are resolved too.
  parser_.objects[12] = "<< /Predictor 10 /Columns 14 0 R >>";
  // A stream in place of the parameter dictionary: its own dictionary is used.
  parser_.objects[13] = "<< /Predictor 15 /Columns 2 /Length 0 >>\nstream\n\nendstream";
  parser_.objects[14] = "2";
  for (const Case& c : cases) {
    Decoded d = Decode(deflated, c.dict);
    ASSERT_TRUE(d.ok) << c.dict;
    EXPECT_TRUE(d.bytes == (c.predicted ? unpredicted : predicted)) << c.dict;
  }
}

TEST_F(DecodeFiltersTest, ReadFlateLzwParamsDefaults) {
  FlateLzwParams none = ReadFlateLzwParams(nullptr);
  EXPECT_EQ(none.predictor, 0);
  EXPECT_EQ(none.earlyChange, 1);
  // A value other than 0 counts as 1, so 7 reads as 1.
  FlateLzwParams p = ReadFlateLzwParams(Dict("<< /EarlyChange 7 >>"));
  EXPECT_EQ(p.earlyChange, 1);
  EXPECT_EQ(p.colors, 1);
  EXPECT_EQ(p.bitsPerComponent, 8);
  EXPECT_EQ(p.columns, 1);
  // A key with a value of the wrong type reads as 0 and does not fall back to its default: Colors
  // gives 0, not 1. The real number 3.7 is cut to 3.
  p = ReadFlateLzwParams(Dict("<< /EarlyChange 0 /Colors /X /BitsPerComponent (8) /Columns 3.7 /Predictor 11 >>"));
  EXPECT_EQ(p.earlyChange, 0);
  EXPECT_EQ(p.colors, 0);
  EXPECT_EQ(p.bitsPerComponent, 0);
  EXPECT_EQ(p.columns, 3);
  EXPECT_EQ(p.predictor, 11);
}

// The two settings differ in when the code width grows, one code apart, so reading a file with the
// wrong one would garble the data once the table fills. The second half gives no parameters and
// relies on the default of 1.
TEST_F(DecodeFiltersTest, LzwEarlyChangeFromTheDictionary) {
  Bytes raw = vz_test::ReadFile(vz_test::DataPath("lzw_ec0.raw"));
  Bytes expected = vz_test::ReadFile(vz_test::DataPath("lzw_ec0.out"));
  Decoded d = Decode(raw, "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>");
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.bytes == expected);
  d = Decode(vz_test::ReadFile(vz_test::DataPath("lzw_ec1.raw")), "<< /Filter /LZW >>");
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.bytes == vz_test::ReadFile(vz_test::DataPath("lzw_ec1.out")));
}

}  // namespace
}  // namespace vz
