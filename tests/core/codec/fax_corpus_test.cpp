// CCITT images of corpus files (manifest column images = ccitt) decode to
// the samples other decoders give: pdfimages for image XObjects, and
// Ghostscript's CCITTFaxDecode filter for inline images (pdfimages reports
// errors on most of the inline glyph bitmaps of the Rcmdr file and writes
// rows that do not look like glyphs, while Ghostscript and this decoder agree
// on daggers and asterisks). The stream bytes and parameters are read with
// qpdf and a small scan of the content, so no PDF parsing of ours is involved.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/codec/fax_scanline_decoder.h"
#include "tests/core/codec/codec_test_util.h"

namespace vz {
namespace {

using Bytes = std::vector<uint8_t>;

// The root of the corpus, set at build time; the tests append relative paths to it.
const std::string kCorpus = VZ_CORPUS_DIR;

using vz_test::HaveTool;
using vz_test::Quote;
using vz_test::TempDir;

// Returns what the command prints. It carries raw stream bytes as well as text, so callers take
// the length from the string and do not treat it as zero-terminated. The callers drop error output
// themselves, and a failed command shows up later as text that does not parse.
std::string Capture(const std::string& command) { return vz_test::RunText(command); }

// A PBM (P4) file: 1 bits are black.
struct Pbm {
  int width = 0;
  int height = 0;
  // Packed rows, most significant bit first, each padded to a whole byte.
  Bytes rows;
};

bool ReadPbm(const std::string& path, Pbm* pbm) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  file >> magic >> pbm->width >> pbm->height;
  if (magic != "P4" || !file) return false;
  // The extraction of the height stops in front of the single whitespace byte that ends the
  // header. Without skipping it, all rows would be shifted by one byte.
  file.get();
  pbm->rows.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // Compare indexes the rows without a check of its own, so a short file must be refused here. A
  // 10 by 3 image needs 2 * 3 = 6 bytes; extra bytes are accepted.
  return pbm->rows.size() >= static_cast<size_t>((pbm->width + 7) / 8) * pbm->height;
}

// The image as pdfimages wrote it: PBM bits equal the decoded samples for a
// stencil mask and are their complement for a gray image.
std::string Compare(const Bytes& data, const FaxParams& params, int width, int height,
                    const Pbm& pbm, bool stencil) {
  // Returns an empty string on a match, otherwise the first difference as text, so that EXPECT_EQ
  // with "" prints where it is. The size check comes first because the loops below index the PBM
  // by the given width and height.
  if (pbm.width != width || pbm.height != height) return "pdfimages size differs";
  FaxScanlineDecoder decoder;
  if (!decoder.CreateWithParams(data.data(), static_cast<uint32_t>(data.size()), params, width)) {
    return "create failed";
  }
  const int stride = (width + 7) / 8;
  // Keeps the pixels of the last byte and drops its padding. Width 13 gives a shift of 3 and the
  // mask 0xF8; width 16 gives a shift of 0 and 0xFF, thanks to the outer % 8.
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - width % 8) % 8));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = decoder.GetScanline(y);
    for (int i = 0; i < stride; ++i) {
      uint8_t got = row ? row[i] : 0xFF;  // missing rows are white to the image loader
      uint8_t want = pbm.rows[static_cast<size_t>(y) * stride + i];
      if (!stencil) want = static_cast<uint8_t>(~want);
      uint8_t mask = i == stride - 1 ? lastMask : 0xFF;
      if ((got ^ want) & mask) return "row " + std::to_string(y) + " byte " + std::to_string(i);
    }
  }
  return "";
}

// Values of a PDF dictionary's text as qpdf or a content stream shows it:
// /Key value pairs at the outer level, nested dictionaries as text.
std::map<std::string, std::string> ParseDict(const std::string& text) {
  // A cursor i moves over the text; both lambdas advance it, so the order of the calls below
  // matters. A key that occurs twice keeps its last value.
  std::map<std::string, std::string> out;
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  // Reads one value and leaves i just behind it. Arrays and dictionaries are returned whole as
  // text, to be parsed again by FirstDict if needed.
  auto readValue = [&]() -> std::string {
    skipSpace();
    size_t start = i;
    if (text.compare(i, 2, "<<") == 0 || text[i] == '[') {
      // Both kinds of bracket share one depth count, so [<< /K -1 >>] goes 1, 2, 1, 0 and ends at
      // the outer bracket.
      int depth = 0;
      do {
        if (text.compare(i, 2, "<<") == 0) depth++, i += 2;
        else if (text.compare(i, 2, ">>") == 0) depth--, i += 2;
        else if (text[i] == '[') depth++, i++;
        else if (text[i] == ']') depth--, i++;
        else i++;
      } while (depth > 0 && i < text.size());
      return text.substr(start, i - start);
    }
    // Steps over the slash of a name, which would otherwise end the loop below at once. The value
    // still starts at the slash, so a filter reads as /CCF.
    if (text[i] == '/') ++i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
           text[i] != '/' && text.compare(i, 2, ">>") != 0 && text[i] != '[' &&
           text.compare(i, 2, "<<") != 0) {
      ++i;
    }
    std::string value = text.substr(start, i - start);
    // An indirect reference: "5 0 R".
    std::smatch m;
    // Eight characters of look-ahead are enough for the usual generation and R. For "12 0 R" the
    // loop above stops after 12 and this adds " 0 R". Without it the outer loop would meet 0 where
    // it expects a key and stop early.
    std::string rest = text.substr(i, 8);
    if (std::regex_search(rest, m, std::regex("^\\s+\\d+\\s+R")) && m.position(0) == 0) {
      value += rest.substr(0, m.length(0));
      i += m.length(0);
    }
    return value;
  };
  skipSpace();
  if (text.compare(i, 2, "<<") == 0) i += 2;
  for (;;) {
    skipSpace();
    // The closing >> ends the dictionary here, as does anything else that is not a key. Text after
    // the dictionary is therefore ignored.
    if (i >= text.size() || text[i] != '/') break;
    ++i;
    size_t start = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])))) ++i;
    std::string key = text.substr(start, i - start);
    out[key] = readValue();
  }
  return out;
}

// The first dictionary of a DecodeParms value (a dictionary or an array of them).
std::map<std::string, std::string> FirstDict(std::string value) {
  // Starting at the first << skips an opening bracket and any null entries. A missing DecodeParms
  // arrives as an empty string and gives an empty map, so the defaults apply.
  size_t at = value.find("<<");
  return at == std::string::npos ? std::map<std::string, std::string>() : ParseDict(value.substr(at));
}

// A missing key gives the fallback, but a value that is present and not a number gives 0. A
// reference such as 5 0 R would read as 5, so it has to pass through ResolveInt first.
int IntOf(const std::map<std::string, std::string>& d, const std::string& key, int fallback) {
  auto it = d.find(key);
  return it == d.end() ? fallback : std::atoi(it->second.c_str());
}

bool BoolOf(const std::map<std::string, std::string>& d, const std::string& key) {
  auto it = d.find(key);
  return it != d.end() && it->second == "true";
}

// The parameters as FaxReadParams reads them from a DecodeParms dictionary.
FaxParams ParamsOf(const std::map<std::string, std::string>& dp, int width, int height) {
  FaxParams p;
  p.k = IntOf(dp, "K", 0);
  p.endOfLine = BoolOf(dp, "EndOfLine");
  p.byteAlign = BoolOf(dp, "EncodedByteAlign");
  p.blackIs1 = BoolOf(dp, "BlackIs1");
  // A missing Columns is 1728 whatever the image width; an explicit 0 takes the width instead. The
  // two must stay apart, so the fallback here is not the width.
  p.columns = IntOf(dp, "Columns", 1728);
  if (p.columns == 0) p.columns = width;
  p.rows = IntOf(dp, "Rows", 0);
  if (p.rows == 0) p.rows = height;
  // Clamping comes last, so that a width or height filled in above is limited as well.
  FaxClampParams(&p);
  return p;
}

struct ListedImage {
  int page;
  // Numbered through the whole listing, not per page.
  int num;
  std::string type;
  int width;
  int height;
  std::string enc;
  std::string object;  // object number, or "[inline]"
};

std::vector<ListedImage> ListImages(const std::string& pdf) {
  std::vector<ListedImage> images;
  std::istringstream lines(Capture("pdfimages -list " + Quote(pdf) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    ListedImage im;
    std::string color, comp, bpc, interp;
    // The title line and the ruler below it do not start with a number, so extraction fails and
    // they are skipped. Columns after the object are left unread.
    if (!(f >> im.page >> im.num >> im.type >> im.width >> im.height >> color >> comp >> bpc >>
          im.enc >> interp >> im.object)) {
      continue;
    }
    images.push_back(im);
  }
  return images;
}

std::string ResolveInt(const std::string& pdf, const std::string& value) {
  std::smatch m;
  // A direct number is returned as it is and starts no process. For 7 0 R the object number 7 is
  // captured, and qpdf prints the object's value.
  if (!std::regex_match(value, m, std::regex("(\\d+)\\s+\\d+\\s+R"))) return value;
  std::string shown = Capture("qpdf --show-object=" + m[1].str() + " " + Quote(pdf) + " 2>/dev/null");
  return std::to_string(std::atoi(shown.c_str()));
}

// An inline image of a content stream: its dictionary and data.
struct InlineImage {
  // Keys are the short ones of inline images, such as F, W, H and DP.
  std::map<std::string, std::string> dict;
  Bytes data;
};

// Finds inline images by their operators BI, ID and EI, without reading the other operators. The
// letters may also occur inside names, text or image data, so each operator counts when it stands
// between whitespace or at an end of the content.
std::vector<InlineImage> InlineImages(const std::string& content) {
  std::vector<InlineImage> images;
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  size_t at = 0;
  while ((at = content.find("BI", at)) != std::string::npos) {
    bool alone = (at == 0 || isSpace(content[at - 1])) &&
                 (at + 2 < content.size() && isSpace(content[at + 2]));
    if (!alone) {
      at += 2;
      continue;
    }
    // The dictionary lies between BI and ID. For "BI /W 8 ID" the operators are at 0 and 8, and
    // the six characters from 2 on are wrapped in << >> below, so that ParseDict can read them.
    size_t id = content.find("ID", at + 2);
    while (id != std::string::npos && !(isSpace(content[id - 1]) && isSpace(content[id + 2]))) {
      id = content.find("ID", id + 2);
    }
    if (id == std::string::npos) break;
    // Two letters and exactly one whitespace byte; a further whitespace byte would already be
    // image data.
    size_t dataStart = id + 3;
    size_t ei = dataStart;
    // Compressed data can contain the letters EI by chance, so the search goes on until they stand
    // alone.
    while ((ei = content.find("EI", ei)) != std::string::npos) {
      if (isSpace(content[ei - 1]) && (ei + 2 == content.size() || isSpace(content[ei + 2]))) break;
      ei += 2;
    }
    if (ei == std::string::npos) break;
    InlineImage im;
    im.dict = ParseDict("<<" + content.substr(at + 2, id - at - 2) + ">>");
    // The whitespace byte in front of EI is a separator and is not part of the data.
    im.data.assign(content.begin() + dataStart, content.begin() + ei - 1);
    images.push_back(im);
    // Going on behind EI keeps the image's bytes from being searched for BI.
    at = ei + 2;
  }
  return images;
}

// Searches within the text, so a name and an array of names both match.
bool IsFax(const std::string& filter) {
  return filter.find("CCF") != std::string::npos || filter.find("CCITTFaxDecode") != std::string::npos;
}

// Ghostscript's CCITTFaxDecode filter over the data: rows of (width + 7) / 8
// bytes with 0 bits black, as this decoder gives them before BlackIs1.
bool GsDecode(const std::string& dir, const Bytes& data, const FaxParams& p, Bytes* rows) {
  std::string in = dir + "/gs-in.bin";
  std::string out = dir + "/gs-out.raw";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Ghostscript opens it. The same holds for the program file below.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                            static_cast<std::streamsize>(data.size()));
  std::ostringstream ps;
  // Builds a PostScript program that reads the input through the filter in pieces of 4096 bytes.
  // The last, shorter piece is written before the loop tests the end flag, so no tail is lost.
  ps << "/in (" << in << ") (r) file << /K " << p.k << " /Columns " << p.columns << " /Rows "
     << p.rows << " /EndOfLine " << (p.endOfLine ? "true" : "false") << " /EncodedByteAlign "
     << (p.byteAlign ? "true" : "false") << " >> /CCITTFaxDecode filter def\n"
     << "/out (" << out << ") (w) file def /buf 4096 string def\n"
     << "{ in buf readstring exch out exch writestring not { exit } if } loop out closefile\n";
  std::ofstream(dir + "/gs-dec.ps") << ps.str();
  // The paths are reused for each image. Removing the old output keeps a run that writes nothing
  // from passing off the previous image's rows as its own.
  std::remove(out.c_str());
  if (std::system(("gs -q -dNODISPLAY -dNOPAUSE -dBATCH -dNOSAFER " + Quote(dir + "/gs-dec.ps") +
                   " >/dev/null 2>&1")
                      .c_str()) != 0) {
    return false;
  }
  // If no output was written, the rows stay empty and the caller's size check reports it.
  std::ifstream file(out, std::ios::binary);
  rows->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

class FaxCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    VZ_ASSERT_TOOL("qpdf");
    VZ_ASSERT_TOOL("pdfimages");
    ASSERT_FALSE(tmp_.path.empty());
  }

  // The image pdfimages writes as the index-th of its page.
  bool Extract(const std::string& pdf, int page, int index, Pbm* pbm) {
    // A fresh prefix for each run, so a picture left by an earlier run cannot be read by mistake.
    std::string prefix = tmp_.path + "/" + std::to_string(++runs_);
    Capture("pdfimages -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
            Quote(pdf) + " " + Quote(prefix) + " 2>/dev/null");
    char suffix[16];
    // pdfimages numbers its files from 000 within one run. As the run covers one page, the number
    // is the image's place on that page, and index 2 gives -002.pbm.
    std::snprintf(suffix, sizeof suffix, "-%03d.pbm", index);
    return ReadPbm(prefix + suffix, pbm);
  }

  TempDir tmp_{"vz-faxc"};
  int runs_ = 0;
};

// The image XObjects of files whose single filter is CCITTFaxDecode.
TEST_F(FaxCorpus, ImageXObjectsMatchPdfimages) {
  // Counts the images compared, so that a listing without matching images fails the test and does
  // not pass unnoticed.
  int checked = 0;
  for (const char* name : {"pikepdf/ccitt-endofline-true.pdf",
                           "pypdf-sample-files/imagemagick-CCITTFaxDecode.pdf"}) {
    std::string pdf = kCorpus + "/" + name;
    ASSERT_TRUE(std::ifstream(pdf)) << "corpus file missing: " << name;
    std::vector<ListedImage> images = ListImages(pdf);
    for (const ListedImage& im : images) {
      if (im.enc != "ccitt" || im.object == "[inline]") continue;
      std::string shown =
          Capture("qpdf --show-object=" + im.object + " " + Quote(pdf) + " 2>/dev/null");
      // Text that qpdf prints in front of the stream's dictionary is skipped.
      size_t dictAt = shown.find("<<");
      ASSERT_NE(dictAt, std::string::npos) << name;
      auto dict = ParseDict(shown.substr(dictAt));
      ASSERT_TRUE(IsFax(dict["Filter"])) << name;
      // CCITTFaxDecode has 14 letters, so the search starts behind it. Another "Decode" there
      // would mean a second filter, and the raw data would not go straight from the fax decoder to
      // the samples.
      ASSERT_EQ(dict["Filter"].find("Decode", dict["Filter"].find("CCITT") + 14), std::string::npos)
          << name << ": another filter follows";
      int width = std::atoi(ResolveInt(pdf, dict["Width"]).c_str());
      int height = std::atoi(ResolveInt(pdf, dict["Height"]).c_str());
      FaxParams p = ParamsOf(FirstDict(dict["DecodeParms"]), width, height);
      // Raw data is still fax coded; filtered data would already have been decoded by qpdf where
      // it can.
      std::string raw = Capture("qpdf --show-object=" + im.object + " --raw-stream-data " +
                            Quote(pdf) + " 2>/dev/null");
      Bytes data(raw.begin(), raw.end());
      int index = 0;
      // Turns the number in the listing into the place on the page. If a page holds numbers 3, 4
      // and 5, number 5 has two before it and gets index 2.
      for (const ListedImage& other : images) index += other.page == im.page && other.num < im.num;
      Pbm pbm;
      ASSERT_TRUE(Extract(pdf, im.page, index, &pbm)) << name;
      EXPECT_EQ(Compare(data, p, width, height, pbm, im.type == "stencil"), "") << name;
      ++checked;
    }
  }
  ASSERT_GT(checked, 0) << "corpus files missing";
}

// Inline images (Ghostscript's Type 3 glyph bitmaps) in page content.
TEST_F(FaxCorpus, InlineImagesMatchGhostscript) {
  VZ_ASSERT_TOOL("gs");
  std::string pdf = kCorpus + "/debian/r-cran-rcmdr/Getting-Started-with-the-Rcmdr-ja.pdf";
  ASSERT_TRUE(std::ifstream(pdf)) << "corpus file missing";
  // A set, because a page with many glyph images is to be scanned once.
  std::set<int> faxPages;
  for (const ListedImage& im : ListImages(pdf)) {
    if (im.enc == "ccitt" && im.object == "[inline]") faxPages.insert(im.page);
  }
  ASSERT_FALSE(faxPages.empty());
  std::string pages = Capture("qpdf --show-pages " + Quote(pdf) + " 2>/dev/null");
  int checked = 0;
  for (int page : faxPages) {
    // The page's content streams, in order.
    std::regex pageLine("page " + std::to_string(page) +
                        ": [^\\n]*\\n  content:\\n((    \\d+ 0 R\\n)+)");
    std::smatch m;
    // The pattern takes the indented references that follow the page's content line; the first
    // group holds all of them.
    ASSERT_TRUE(std::regex_search(pages, m, pageLine)) << "page " << page;
    std::string content;
    std::istringstream refs(m[1].str());
    int object;
    std::string gen, r;
    // Each reference is three words: number, generation and R.
    while (refs >> object >> gen >> r) {
      content += Capture("qpdf --show-object=" + std::to_string(object) +
                         " --filtered-stream-data " + Quote(pdf) + " 2>/dev/null");
      // Separates the streams, so that the last word of one and the first word of the next do not
      // run together and an operator at the seam still has whitespace beside it.
      content += "\n";
    }
    for (InlineImage& im : InlineImages(content)) {
      // Not const, because looking up a missing key with [] adds an empty entry.
      auto& d = im.dict;
      if (!IsFax(d["F"])) continue;
      int width = std::atoi(d["W"].c_str());
      int height = std::atoi(d["H"].c_str());
      FaxParams p = ParamsOf(FirstDict(d["DP"]), width, height);
      Bytes want;
      ASSERT_TRUE(GsDecode(tmp_.path, im.data, p, &want)) << "page " << page;
      const int stride = (p.columns + 7) / 8;
      // Rows are as wide as Columns, which may differ from the image width. The exact size is
      // required here since the loop below indexes the buffer without checks.
      ASSERT_EQ(want.size(), static_cast<size_t>(stride) * p.rows) << "page " << page;
      FaxScanlineDecoder decoder;
      ASSERT_TRUE(decoder.CreateWithParams(im.data.data(), static_cast<uint32_t>(im.data.size()),
                                           p, width));
      for (int y = 0; y < p.rows; ++y) {
        const uint8_t* row = decoder.GetScanline(y);
        ASSERT_NE(row, nullptr) << "page " << page << " row " << y;
        // Stops at the last column, so padding bits, which the two decoders may set differently,
        // are not compared. Pixel 10 is in byte 1 at shift 7 - 2 = 5.
        for (int x = 0; x < p.columns; ++x) {
          int got = (row[x / 8] >> (7 - x % 8)) & 1;
          int expect = (want[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
          ASSERT_EQ(got, expect) << "page " << page << " image " << checked << " row " << y
                                 << " x " << x;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vz
