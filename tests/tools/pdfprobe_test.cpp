// Runs the built pdfprobe: its lines and exit status, its decoded stream data
// against qpdf's for every stream of the corpus whose filters are the
// general-purpose ones (encrypted files with their password), and its outline
// against qpdf's.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/tools/probe_test_support.h"

namespace {

using vz_test::FileExists;
using vz_test::HaveTool;
using vz_test::Quote;
using vz_test::RunCommand;
using vz_test::StreamDigest;
using vz_test::StreamLines;

// The plain path serves the check that the probe is built, and the command form is what goes to
// the shell.
const std::string kProbe = vz_test::ProbePath();
const std::string kProbeCommand = vz_test::ProbeCommand();
const std::string kCorpus = VZ_CORPUS_DIR;

// A minimal JSON reader: enough for qpdf's --json output.
struct Json {
  // The kind tells which of the fields below is filled. The others stay empty, so callers can loop
  // over items or call Get on any value without checking its kind first.
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  std::string text;  // string value, or number text
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  // A linear search where the first of duplicate keys wins. The pointer leads into this value's
  // own members, so it holds only while the tree lives unchanged.
  const Json* Get(const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
};

// A recursive descent reader with one cursor, i_, that each helper moves past what it accepted. A
// false result ends the whole read, and the output may then be partly filled.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : s_(text) {}
  // Only white space may follow the value. Empty text fails too, which is how the tests notice a
  // qpdf run that printed nothing.
  bool Read(Json& out) {
    if (!Value(out, 0)) return false;
    Space();
    return i_ == s_.size();
  }

 private:
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  // The cursor moves only on a full match, so Value can try one word after another from the same
  // place.
  bool Literal(const char* word) {
    const size_t n = std::char_traits<char>::length(word);
    if (s_.compare(i_, n, word) != 0) return false;
    i_ += n;
    return true;
  }
  // Appends to out, so the caller passes an empty string. The cursor must stand on the opening
  // quote and ends up past the closing one.
  bool Str(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      c = s_[i_++];
      switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          const unsigned code = std::stoul(s_.substr(i_, 4), nullptr, 16);
          i_ += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        // A quote, a backslash and a slash stand for themselves after the backslash.
        default: out += c; break;
      }
    }
    // The text ended before the closing quote.
    if (i_ >= s_.size()) return false;
    ++i_;
    return true;
  }
  // Reads one value of any kind into a fresh out. The depth limit bounds the recursion: a value
  // nested more than 200 levels below the root makes the whole read fail.
  bool Value(Json& out, int depth) {
    if (depth > 200) return false;
    Space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') {
      out.kind = Json::Object;
      ++i_;
      Space();
      // The empty object needs its own exit, because the loop below demands a key at once.
      if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
      for (;;) {
        Space();
        std::string key;
        if (!Str(key)) return false;
        Space();
        if (i_ >= s_.size() || s_[i_++] != ':') return false;
        // The member is added first and its value read in place, which spares copying a subtree.
        // The reference stays good because the nested call grows only the child's own vectors.
        out.members.emplace_back(key, Json());
        if (!Value(out.members.back().second, depth + 1)) return false;
        Space();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < s_.size() && s_[i_++] == '}';
      }
    }
    if (c == '[') {
      out.kind = Json::Array;
      ++i_;
      Space();
      if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
      for (;;) {
        out.items.emplace_back();
        if (!Value(out.items.back(), depth + 1)) return false;
        Space();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < s_.size() && s_[i_++] == ']';
      }
    }
    if (c == '"') {
      out.kind = Json::String;
      return Str(out.text);
    }
    // Only the kind is kept, so true and false look alike to callers.
    if (Literal("true") || Literal("false")) return out.kind = Json::Bool, true;
    if (Literal("null")) return out.kind = Json::Null, true;
    // Whatever is left must be a number. Its characters are gathered as text and converted by the
    // caller; a stray character gathers nothing and fails the read, as does the bracket after a
    // trailing comma in an array.
    out.kind = Json::Number;
    while (i_ < s_.size() && std::string("+-0123456789.eE").find(s_[i_]) != std::string::npos)
      out.text += s_[i_++];
    return !out.text.empty();
  }

  // A reference, not a copy: the text must outlive the reader. The tests pass a temporary and call
  // Read in the same expression, which keeps it alive long enough.
  const std::string& s_;
  size_t i_ = 0;
};

// Collects six bits per character and emits a byte whenever eight are there. For "TWFu", T and W
// give 12 bits: the top eight are 'M' and four wait for the next character. The result is "Man".
std::string Base64Decode(const std::string& text) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    // Padding and line breaks carry no bits and are skipped.
    if (v < 0) continue;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// qpdf's object map: "obj:N G R" -> object record.
const Json* QpdfObjects(const Json& root) {
  // The "qpdf" value is an array whose second element holds the objects. Any other shape gives
  // null, and the caller passes over the file.
  const Json* qpdf = root.Get("qpdf");
  return qpdf && qpdf->kind == Json::Array && qpdf->items.size() > 1 ? &qpdf->items[1] : nullptr;
}

std::vector<std::string> FilterNames(const Json* dict) {
  std::vector<std::string> names;
  const Json* filter = dict ? dict->Get("/Filter") : nullptr;
  if (!filter) return names;
  // A filter may be one name or an array of names. A string has no items and an array no text, so
  // the two steps never both add names.
  if (filter->kind == Json::String) names.push_back(filter->text);
  for (const Json& item : filter->items) names.push_back(item.text);
  return names;
}

// Every filter of a chain must be listed, so one image filter rules the stream out. An empty list
// passes, which keeps unfiltered streams in the comparison.
bool GeneralFilters(const std::vector<std::string>& names) {
  static const char* const kAllowed[] = {"/FlateDecode", "/Fl",  "/LZWDecode",      "/LZW",
                                         "/ASCII85Decode", "/A85", "/ASCIIHexDecode", "/AHx",
                                         "/RunLengthDecode", "/RL"};
  for (const std::string& name : names) {
    bool ok = false;
    for (const char* allowed : kAllowed) ok = ok || name == allowed;
    if (!ok) return false;
  }
  return true;
}

using vz_test::CorpusFile;

// The corpus files whose encryption the engine reads (all but revisions 5-6).
std::vector<CorpusFile> CorpusFiles() {
  std::vector<CorpusFile> files;
  for (const CorpusFile& file : vz_test::ReadCorpusManifest())
    if (file.encryption != "aes-256") files.push_back(file);
  return files;
}

TEST(PdfProbeTest, PrintsResultPagesAndOutline) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  int status = -1;
  const std::string file = kCorpus + "/pypdf-sample-files/pdflatex-outline.pdf";
  std::string out = RunCommand(kProbeCommand + " " + Quote(file), &status);
  EXPECT_EQ(out, "result 0\npages 4\n");
  EXPECT_EQ(status, 0);

  out = RunCommand(kProbeCommand + " " + Quote(file) + " --outline", &status);
  // Nine top-level items, the first to page index 1.
  EXPECT_EQ(out.rfind("result 0\npages 4\noutline 0 1 Foo\noutline 0 1 Bar\n", 0), 0u) << out;
  // The number after "outline" is the depth, so this counts top-level items and leaves nested ones
  // out.
  size_t items = 0;
  for (size_t at = out.find("outline 0 "); at != std::string::npos; at = out.find("outline 0 ", at + 1))
    ++items;
  EXPECT_EQ(items, 9u);

  // Not a PDF file: result 2, no pages line, exit status 1.
  out = RunCommand(kProbeCommand + " " + Quote(std::string(VZ_BUILD_DIR) + "/CMakeCache.txt"), &status);
  EXPECT_EQ(out, "result 2\n");
  EXPECT_EQ(status, 1);

  // A password: refused without it, opened with it.
  const std::string locked = kCorpus + "/generated/qpdf/pdflatex-4-pages-rc4-128-r3.pdf";
  EXPECT_EQ(RunCommand(kProbeCommand + " " + Quote(locked), &status), "result 3\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(RunCommand(kProbeCommand + " " + Quote(locked) + " --password qpuser", &status),
            "result 0\npages 4\n");
  EXPECT_EQ(status, 0);
}

// Runs qpdf twice per file, once for the filters as stored and once for the decoded data, then
// compares size and MD5 with the probe's line for the same object number.
TEST(PdfProbeTest, DecodedStreamsMatchQpdf) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  VZ_ASSERT_TOOL("qpdf");
  int compared = 0;
  for (const CorpusFile& corpusFile : CorpusFiles()) {
    SCOPED_TRACE(corpusFile.name);
    const std::string& file = corpusFile.path;
    // The trailing space here and the leading one below fit where each option goes: before the
    // file name for qpdf, after it for the probe.
    const std::string qpdfPassword =
        corpusFile.userPassword.empty() ? "" : "--password=" + Quote(corpusFile.userPassword) + " ";
    const std::string probePassword =
        corpusFile.userPassword.empty() ? "" : " --password " + Quote(corpusFile.userPassword);
    // Which streams the file has, with their filters as they stand.
    Json plain, decoded;
    const std::string qpdfJson = "qpdf --json=2 --json-key=qpdf " + qpdfPassword;
    if (!JsonReader(RunCommand(qpdfJson + "--decode-level=none --json-stream-data=none " + Quote(file)))
             .Read(plain) ||
        !JsonReader(RunCommand(qpdfJson + "--decode-level=specialized --json-stream-data=inline " +
                        Quote(file)))
             .Read(decoded))
      continue;  // qpdf cannot read the file
    const Json* plainObjects = QpdfObjects(plain);
    const Json* decodedObjects = QpdfObjects(decoded);
    if (!plainObjects || !decodedObjects) continue;

    // The pointers lead into decoded, which must stay unchanged until the comparison below is
    // done.
    std::vector<std::pair<int, const Json*>> selected;
    for (const auto& member : decodedObjects->members) {
      const Json* stream = member.second.Get("stream");
      const Json* original = plainObjects->Get(member.first);
      const Json* originalStream = original ? original->Get("stream") : nullptr;
      if (!stream || !originalStream) continue;
      // qpdf leaves /Filter in place when it did not decode the data.
      if (!FilterNames(stream->Get("dict")).empty()) continue;
      if (!GeneralFilters(FilterNames(originalStream->Get("dict")))) continue;
      int num = 0, gen = 0;
      if (std::sscanf(member.first.c_str(), "obj:%d %d R", &num, &gen) != 2) continue;
      const Json* type = stream->Get("dict") ? stream->Get("dict")->Get("/Type") : nullptr;
      const bool xref = type && type->text == "/XRef";
      // The sign marks a cross-reference stream without another field: object 9 is kept as -9.
      // Object number 0 is never a real object, so the sign is unambiguous.
      selected.emplace_back(xref ? -num : num, stream);
    }

    std::map<int, std::string> probe =
        StreamLines(RunCommand(kProbeCommand + " " + Quote(file) + probePassword + " --streams"));
    for (const auto& s : selected) {
      // A cross-reference stream is an object only when a section lists it.
      if (s.first < 0 && !probe.count(-s.first)) continue;
      const Json* data = s.second->Get("data");
      // A stream without data is compared as zero bytes.
      const std::string bytes = data ? Base64Decode(data->text) : std::string();
      const std::string expected = StreamDigest(bytes);
      // For a stream the probe did not list, the map yields an empty string, which equals no
      // digest, so the omission is reported as a failure.
      EXPECT_EQ(probe[std::abs(s.first)], expected) << "object " << std::abs(s.first);
      ++compared;
    }
  }
  // Files and streams are skipped on many paths above; this floor keeps the test from passing with
  // little or nothing compared.
  EXPECT_GT(compared, 500);
}

// Flattens both outlines into lists of depth, page and title, parents before their children, and
// compares them position by position.
TEST(PdfProbeTest, OutlinesMatchQpdf) {
  ASSERT_TRUE(FileExists(kProbe)) << "pdfprobe is not built";
  VZ_ASSERT_TOOL("qpdf");
  // Known and intended differences: a catalogue with /Names but no /Dests in
  // it does not consult its old-style /Dests; UTF-8 text strings (a PDF 2.0
  // form) are not read as text strings.
  const std::set<std::pair<std::string, std::string>> kExpectedDifferences = {
      {"generated/tcpdf-examples/example_015.pdf", "Chapter 2"},
      {"generated/qpdf/tcpdf-example_015-objstm.pdf", "Chapter 2"},
      {"pdf-association/pdf20examples/pdf20-utf8-test.pdf", "*"},
  };
  int compared = 0;
  for (const CorpusFile& corpusFile : CorpusFiles()) {
    if (corpusFile.encrypted()) continue;
    const std::string& relative = corpusFile.name;
    SCOPED_TRACE(relative);
    // A "*" entry skips the file altogether, while an entry with a title only waives the page
    // check for that title further down.
    if (kExpectedDifferences.count({relative, "*"})) continue;
    const std::string& file = corpusFile.path;
    Json root;
    if (!JsonReader(RunCommand("qpdf --json=2 --json-key=outlines " + Quote(file))).Read(root))
      continue;
    const Json* outlines = root.Get("outlines");
    if (!outlines) continue;
    struct Item {
      int depth;
      int page;  // -2: qpdf gives none
      std::string title;
    };
    std::vector<Item> expected;
    // A std::function because the lambda calls itself by name. Each item is added before its kids,
    // the order in which the probe's lines are expected.
    std::function<void(const Json&, int)> walk = [&](const Json& items, int depth) {
      for (const Json& item : items.items) {
        Item e{depth, -2, item.Get("title") ? item.Get("title")->text : std::string()};
        // The probe's output is read one line per item, so control characters in titles are
        // compared as spaces. Without the unsigned cast, UTF-8 bytes from 0x80 up could count as
        // negative and be blanked too.
        for (char& c : e.title) c = static_cast<unsigned char>(c) < 32 ? ' ' : c;
        const Json* page = item.Get("destpageposfrom1");
        // qpdf counts pages from 1 and the probe from 0, so position 2 becomes index 1. Without a
        // number the page stays -2 and is not compared.
        if (page && page->kind == Json::Number) e.page = std::stoi(page->text) - 1;
        expected.push_back(e);
        if (const Json* kids = item.Get("kids")) walk(*kids, depth + 1);
      }
    };
    walk(*outlines, 0);

    std::vector<Item> got;
    std::istringstream lines(RunCommand(kProbeCommand + " " + Quote(file) + " --outline"));
    std::string line;
    while (std::getline(lines, line)) {
      Item g{0, 0, std::string()};
      int used = 0;
      // %n stores how many characters were read and does not count in the result, so 2 means both
      // numbers were found. In "outline 0 1 Foo" it stores 12, where the title starts. The result
      // and pages lines match nothing and are skipped.
      if (std::sscanf(line.c_str(), "outline %d %d %n", &g.depth, &g.page, &used) < 2) continue;
      g.title = line.substr(static_cast<size_t>(used));
      got.push_back(g);
    }
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].depth, expected[i].depth) << i;
      EXPECT_EQ(got[i].title, expected[i].title) << i;
      if (expected[i].page != -2 && !kExpectedDifferences.count({relative, got[i].title})) {
        EXPECT_EQ(got[i].page, expected[i].page) << i << " " << got[i].title;
      }
      ++compared;
    }
  }
  // Guards against a pass in which qpdf gave few or no outlines to compare.
  EXPECT_GT(compared, 300);
}

}  // namespace
