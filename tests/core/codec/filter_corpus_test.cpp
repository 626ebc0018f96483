// Real streams of the corpus through the chain: raw bytes and dictionaries
// from qpdf, decoded fed one byte at a time and in 20480-byte blocks, against
// qpdf's decoding (byte filters) or the row decoders (DCT, CCITT fax).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/fax_scanline_decoder.h"
#include "engine/core/objects/pdf_array.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::DecodeWhole;
using vz_filter_test::DecodeWithChain;
using vz_filter_test::DictHolder;
using vz_filter_test::ParseDict;
using vz_filter_test::ReadStream;
using vz_filter_test::StreamHolder;
using vz_test::CorpusPath;
using vz_test::Quote;
using vz_test::RunCommand;

// Chooses where the expected bytes come from. With kQpdf they are qpdf's filtered output, which
// also checks DecodeWhole; the two row kinds run an image decoder directly, so there the chain is
// measured against this project's own decoders.
enum class Expect { kQpdf, kDctRows, kFaxRows };

struct CorpusStream {
  const char* file;
  int object;
  // The text must match qpdf's printed dictionary exactly, and just the first match is replaced.
  // The dictionary is parsed again from that text, so "/Height 5 0 R" has to become a plain number
  // before GetInteger can supply the fax row count.
  Expect expect;
  // A reference in the dictionary that the test resolves by hand ("" none).
  const char* from;
  const char* to;
};

const CorpusStream kStreams[] = {
    {"debian/alqalam/lasthafs.pdf", 3, Expect::kQpdf, "", ""},                   // Flate content
    {"pypdf-sample-files/GeoTopo-komprimiert.pdf", 150, Expect::kQpdf, "", ""},  // 110 KB content
    {"debian/r-cran-rcmdr/Getting-Started-with-the-Rcmdr-ja.pdf", 238, Expect::kQpdf, "", ""},  // PNG rows
    {"debian/asymptote-doc/asymptote.pdf", 1747, Expect::kQpdf, "", ""},         // PNG, 98 KB rows
    {"pdfminer-six/issue-1057-tiff-predictor.pdf", 6, Expect::kQpdf, "", ""},    // TIFF predictor
    {"verapdf-corpus/verapdf-6-2-4-t03-pass-a.pdf", 10, Expect::kQpdf, "", ""},  // TIFF, RGB
    {"pypdf-sample-files/imagemagick-lzw.pdf", 8, Expect::kQpdf, "", ""},
    {"verapdf-corpus/verapdf-6-1-10-t01-fail-c.pdf", 12, Expect::kQpdf, "", ""},  // LZW form
    {"pypdf-sample-files/imagemagick-ASCII85Decode.pdf", 8, Expect::kQpdf, "", ""},
    {"pikepdf/rle.pdf", 11, Expect::kQpdf, "", ""},                              // ASCII85 profile
    {"pypdf-sample-files/inline-image.pdf", 7, Expect::kQpdf, "", ""},           // ASCII85 + Flate
    {"verapdf-corpus/verapdf-6-1-2-t01-pass-a.pdf", 7, Expect::kQpdf, "", ""},   // ASCIIHex
    {"debian/circuit-macros/keyboard.pdf", 8, Expect::kQpdf, "", ""},            // RunLength, 300 KB
    {"pikepdf/rle.pdf", 17, Expect::kQpdf, "", ""},
    {"debian/asymptote-doc/asymptote.pdf", 1748, Expect::kDctRows, "", ""},
    {"pypdf-sample-files/GeoTopo-komprimiert.pdf", 115, Expect::kDctRows, "", ""},  // Flate + DCT
    {"pikepdf/ccitt-endofline-true.pdf", 3, Expect::kFaxRows, "/Height 5 0 R", "/Height 3437"},
    {"pypdf-sample-files/imagemagick-CCITTFaxDecode.pdf", 8, Expect::kFaxRows, "", ""},
};

// Cuts off whatever qpdf prints before the dictionary, since a stream object is announced by a
// line of its own. The command's status is not looked at here: output without "<<" gives an empty
// string, which the caller asserts against.
std::string DictionaryText(const std::string& path, int object) {
  const Bytes shown = RunCommand("qpdf --show-object=" + std::to_string(object) + " " + Quote(path));
  std::string text(shown.begin(), shown.end());
  const size_t at = text.find("<<");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// The mode is the qpdf option that picks raw or filtered bytes. Callers must check ok before using
// the result, because an empty or short output alone does not tell a failed command from a short
// stream.
Bytes StreamData(const std::string& path, int object, const char* mode, bool* ok) {
  return RunCommand("qpdf --show-object=" + std::to_string(object) + " " + mode + " " + Quote(path), ok);
}

// Row sizes come from GetInfo after Create, not from the zeros passed in. A decoder that can't be
// created gives no bytes, and a missing row ends the loop with the earlier rows kept.
Bytes DctRows(const Bytes& data) {
  DctScanlineDecoder decoder;
  if (!decoder.Create(data.data(), static_cast<uint32_t>(data.size()), 0, 0, 1, 8, nullptr)) return Bytes();
  int width = 0, height = 0, components = 0, bpc = 0;
  uint32_t flags = 0;
  decoder.GetInfo(width, height, components, bpc, flags);
  Bytes rows;
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = decoder.GetScanline(r);
    if (!row) break;
    // Each sample takes one byte, so a row 100 pixels wide with 3 components adds 300 bytes. The
    // cast makes the multiplication run in size_t.
    rows.insert(rows.end(), row, row + static_cast<size_t>(width) * components);
  }
  return rows;
}

// DecodeParms may be one dictionary or an array with an entry per filter. Entry 0 is used and the
// raw data goes straight to the fax decoder, so a stream listed as kFaxRows must have the fax
// filter first.
Bytes FaxRows(const Bytes& data, const PdfDictionary* dict) {
  const PdfArray* list = dict->GetArray("DecodeParms");
  const PdfDictionary* params = list ? list->GetDict(0) : dict->GetDict("DecodeParms");
  return vz_filter_test::FaxDecoderRows(
      data, FaxReadParams(params, dict->GetInteger("Width"), dict->GetInteger("Height")));
}

TEST(FilterCorpus, RealStreamsDecodeTheSameInAnyBlocks) {
  VZ_ASSERT_TOOL("qpdf");
  int checked = 0;
  for (const CorpusStream& s : kStreams) {
    const std::string path = CorpusPath(s.file);
    // A partial corpus is accepted, so absent files are skipped; the count checked after the loop
    // keeps a run with no files from passing.
    if (!vz_test::FileExists(path)) continue;
    const std::string label = std::string(s.file) + " " + std::to_string(s.object);
    std::string dict = DictionaryText(path, s.object);
    ASSERT_FALSE(dict.empty()) << label;
    if (*s.from) {
      const size_t at = dict.find(s.from);
      // This has to stop the test before the replacement, because std::string::replace throws when
      // given npos as its position.
      ASSERT_NE(at, std::string::npos) << label;
      dict.replace(at, std::string(s.from).size(), s.to);
    }
    bool ok = false;
    const Bytes raw = StreamData(path, s.object, "--raw-stream-data", &ok);
    ASSERT_TRUE(ok) << label;

    Bytes expected;
    if (s.expect == Expect::kQpdf) {
      expected = StreamData(path, s.object, "--filtered-stream-data", &ok);
      ASSERT_TRUE(ok) << label;
      EXPECT_EQ(DecodeWhole(dict, raw), expected) << label << ": whole-buffer decoders";
    } else if (s.expect == Expect::kDctRows) {
      // The byte filters before the DCT one, then the JPEG rows.
      expected = DctRows(DecodeWhole(dict, raw));
    } else {
      DictHolder parsed = ParseDict(dict);
      expected = FaxRows(raw, parsed.Get());
    }
    // Two empty results would compare equal and prove nothing. This also catches the row helpers'
    // failures, which they report as empty bytes.
    ASSERT_FALSE(expected.empty()) << label;

    EXPECT_EQ(DecodeWithChain(dict, raw, 1), expected) << label << ": one byte at a time";
    EXPECT_EQ(DecodeWithChain(dict, raw, 20480), expected) << label << ": 20480 bytes at a time";
    StreamHolder stream(raw, dict);
    EXPECT_EQ(ReadStream(stream.Get(), 20480), expected) << label << ": read in blocks";
    ++checked;
  }
  ASSERT_GT(checked, 0) << "no corpus files";
}

}  // namespace
}  // namespace vz
