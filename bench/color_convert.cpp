// Colour conversion throughput: a 1000 x 1000 image of random samples in each
// colour-space family converted to B,G,R rows (TranslateImageLine), best of
// five runs. Prints megapixels per second for each family.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/color_space.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both sides use this value, so one run converts 1,000,000 pixels and the figure printed is simply
// 1 / best seconds: 0.02 s gives 50.0.
constexpr int kSide = 1000;

// The order of parts matters: FileFor numbers them from 4 upwards, so "4 0 R" inside body means
// parts[0].
struct Family {
  const char* name;
  std::string body;  // the space, as object 3 (objects 4, 5, ... are its parts)
  std::vector<std::string> parts;
};

// /Length counts only data, not the line break added before endstream. It comes from the string's
// size, so data may hold zero bytes.
std::string Stream(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// A one-page file holding the space as object 3.
std::string FileFor(const Family& family) {
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  // The object number is the count of offsets after the push, so the order of the calls fixes the
  // numbering: catalog 1, page tree 2, the space 3, parts from 4. The offset is taken before the
  // text grows, so it points at the object's own "N 0 obj".
  auto add = [&](const std::string& body) {
    offsets.push_back(text.size());
    text += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  add("<< /Type /Catalog /Pages 2 0 R >>");
  add("<< /Type /Pages /Kids [] /Count 0 >>");
  add(family.body);
  for (const std::string& part : family.parts) add(part);
  // Taken before the table is appended, because startxref must give the position of the word xref
  // itself.
  const size_t xref = text.size();
  // One more than the objects added, since entry 0, the head of the free list, also counts.
  text += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    // An entry is exactly 20 bytes, with the space before the line break making up the width, plus
    // the terminating zero: 21 of the 24.
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// Gives 256 RGB entries as 1536 hex digits. Entry 0 is 00 59 B2 and entry 1 is 0B 64 BD (3 * 89 =
// 267, less 256, is 11).
std::string Palette() {
  std::string hex = "<";
  char byte[4];
  for (int i = 0; i < 256 * 3; ++i) {
    std::snprintf(byte, sizeof(byte), "%02X", (i * 89) & 0xFF);
    hex += byte;
  }
  return hex + ">";
}

// The source is filled before the clock starts, and the fixed seed gives spaces with the same
// number of components identical samples, so their figures can be compared.
double Convert(const vz::ColorSpace& space) {
  const int n = space.CountComponents();
  std::vector<uint8_t> source(static_cast<size_t>(kSide) * kSide * n);
  uint32_t seed = 12345;
  for (uint8_t& b : source) {
    seed = seed * 1103515245u + 12345u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    b = static_cast<uint8_t>(seed >> 24);
  }
  // One row is overwritten for each line, so the output is never kept; it needs three bytes per
  // pixel whatever n is.
  std::vector<uint8_t> row(3 * kSide);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const Clock::time_point start = Clock::now();
    for (int y = 0; y < kSide; ++y) {
      space.TranslateImageLine(row.data(), source.data() + static_cast<size_t>(y) * kSide * n,
                               kSide, kSide, kSide);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return kSide * static_cast<double>(kSide) / best / 1e6;
}

}  // namespace

int main() {
  vz::InstallStreamCodecs();
  // Zero bytes except for the 17 characters at offset 400. They replace exactly 17 bytes, so the
  // length stays 3144.
  std::string srgb(3144, '\0');
  srgb.replace(400, 17, "sRGB IEC61966-2.1");
  // In the Separation entry a tint of 0.25 becomes RGB 0.125, 0.75, 0.8. The sampled DeviceN
  // function needs 2 * 2 * 2 * 2 grid points of four one-byte outputs, hence its 64 bytes of data.
  const std::vector<Family> families = {
      {"DeviceGray", "/DeviceGray", {}},
      {"DeviceRGB", "/DeviceRGB", {}},
      {"DeviceCMYK", "/DeviceCMYK", {}},
      {"CalGray", "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]", {}},
      {"CalRGB", "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]", {}},
      {"Lab", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {}},
      {"ICCBased (sRGB)", "[/ICCBased 4 0 R]", {Stream("/N 3", srgb)}},
      {"ICCBased (alternate DeviceRGB)", "[/ICCBased 4 0 R]",
       {Stream("/N 3 /Alternate /DeviceRGB", "not an sRGB profile")}},
      {"ICCBased (alternate DeviceCMYK)", "[/ICCBased 4 0 R]",
       {Stream("/N 4", "not an sRGB profile")}},
      {"Indexed (256 RGB entries)", "[/Indexed /DeviceRGB 255 " + Palette() + "]", {}},
      {"Separation (calculator to RGB)", "[/Separation /Spot /DeviceRGB 4 0 R]",
       {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
               "{ dup 0.5 mul exch 1 exch sub 0.8 }")}},
      {"DeviceN (2 inks, calculator to RGB)", "[/DeviceN [/A /B] /DeviceRGB 4 0 R]",
       {Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
               "{ 2 copy add 2 div 1 exch sub 3 1 roll 1 exch sub exch 1 exch sub exch }")}},
      {"DeviceN (4 inks, sampled to CMYK)", "[/DeviceN [/C /M /Y /K] /DeviceCMYK 4 0 R]",
       {Stream("/FunctionType 0 /Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1] "
               "/Size [2 2 2 2] /BitsPerSample 8",
               std::string(64, '\x40'))}},
      {"Pattern (underlying DeviceRGB)", "[/Pattern /DeviceRGB]", {}},
  };
  std::printf("%-40s %10s\n", "colour space (1000 x 1000)", "Mpixel/s");
  for (const Family& family : families) {
    // Declared before the parser and so destroyed after it: the memory handed to the file access
    // stays valid for as long as the parser lives.
    const std::string bytes = FileFor(family);
    vz::DocumentParser parser;
    if (parser.LoadDocument(vz::MemoryFileAccess::Create(
            bytes.data(), static_cast<uint32_t>(bytes.size()))) != vz::kLoadOk) {
      std::printf("%-40s %10s\n", family.name, "no file");
      continue;
    }
    vz::ColorSpace* space =
        vz::LoadColorSpace(parser.GetDocument(), parser.GetDocument()->GetIndirectObject(3));
    // A refused space still gets its row in the table, and Convert never sees a null pointer.
    if (!space) {
      std::printf("%-40s %10s\n", family.name, "refused");
      continue;
    }
    std::printf("%-40s %10.1f\n", family.name, Convert(*space));
    // Released while the parser, and with it the document the space was loaded from, still exists.
    vz::ReleaseColorSpace(space);
  }
  return 0;
}
