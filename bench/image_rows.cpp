// Image loader throughput: 2000 x 2000 images of several kinds (RGB and CMYK
// through Flate, 4-bit Indexed, 16-bit RGB with a Decode array, an RGB image
// with a soft mask) read as whole rows, down-sampled to a quarter of their
// width (what a handheld screen asks of a page image), and stretched to
// 500 x 500. Prints megapixels of the image per second, best of three (the
// rows a down-sample skips are decoded all the same: Flate has no shortcut).
//
//   build/release/bench/bench_image_rows [FILE.pdf OBJNUM]

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/image_loader.h"
#include "engine/page/page_module.h"
#include "tools/support/disk_file_access.h"

namespace {

using Clock = std::chrono::steady_clock;
// Width and height of each generated image, 4 million pixels. Being even, it lets a 4-bit row fill
// whole bytes: 2000 pixels take 1000 bytes.
constexpr int kSide = 2000;

// The seed is fixed, so every run compresses and decodes the same bytes and results can be
// compared.
std::string Samples(size_t bytes) {
  std::string out(bytes, '\0');
  uint32_t seed = 12345;
  for (size_t i = 0; i < bytes; ++i) {
    // Smooth enough to compress like a photograph, not like noise.
    seed = seed * 1103515245u + 12345u;
    // A ramp that climbs one step every 7 bytes and wraps after 1792, plus the top three bits of
    // the seed as noise of 0 to 7.
    out[i] = static_cast<char>((i / 7 + (seed >> 29)) & 0xFF);
  }
  return out;
}

// Makes a zlib stream, the format FlateDecode expects. compressBound gives the worst-case size, so
// the output buffer is large enough even for data that does not shrink.
std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 6);
  // compress2 has replaced size with the length really written; the unused tail must go, since
  // /Length is taken from this string.
  out.resize(size);
  return out;
}

// One image to measure. dict holds the entries without brackets, filter or length, which MakeFile
// adds; bytes is the size of the samples before compression and must agree with the width, height,
// colour space and bit depth in dict.
struct Kind {
  const char* name;
  std::string dict;
  size_t bytes;
};

// Objects 10, 11, ... are the kinds; object 30 the soft mask.
std::string MakeFile(const std::vector<Kind>& kinds) {
  std::string text = "%PDF-1.5\n";
  // Kept as pairs because the numbers have gaps (1, 2, 10 and up, 30); the table is filled in from
  // them afterwards.
  std::vector<std::pair<int, size_t>> offsets;
  auto add = [&](int num, const std::string& body) {
    offsets.push_back({num, text.size()});
    text += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
  };
  auto stream = [&](int num, const std::string& dict, const std::string& data) {
    add(num, "<< " + dict + " /Filter /FlateDecode /Length " + std::to_string(data.size()) +
                 " >>\nstream\n" + data + "\nendstream");
  };
  add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Numbers run from 10, so more than 20 kinds would collide with the soft mask at 30 and
    // overrun the 31-entry table.
    stream(10 + static_cast<int>(i), kinds[i].dict, Deflate(Samples(kinds[i].bytes)));
  }
  const std::string side = std::to_string(kSide);
  stream(30, "/Width " + side + " /Height " + side + " /ColorSpace /DeviceGray /BitsPerComponent 8",
         Deflate(Samples(static_cast<size_t>(kSide) * kSide)));
  const size_t xref = text.size();
  text += "xref\n0 31\n";
  // Zero marks a number without an object. No real object can have that offset, as the header line
  // comes first.
  std::vector<size_t> table(31, 0);
  for (const auto& entry : offsets) table[entry.first] = entry.second;
  for (int num = 0; num < 31; ++num) {
    char line[32];
    if (table[num]) {
      std::snprintf(line, sizeof(line), "%010zu 00000 n \n", table[num]);
    } else {
      std::snprintf(line, sizeof(line), "0000000000 65535 f \n");
    }
    text += line;
  }
  text += "trailer\n<< /Size 31 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// Runs work three times and turns the shortest time into megapixels per second: 4,000,000 pixels
// in 0.02 s give 200. The pixel count is that of the whole image, even where work delivers fewer.
template <class Work>
double Best(Work work, double pixels) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const Clock::time_point start = Clock::now();
    work();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return pixels / 1e6 / best;
}

void Measure(vz::Document* document, vz::PdfStream* stream, const char* name) {
  vz::ImageLoader loader;
  if (!loader.Load(document, stream, true)) {
    std::printf("%-28s does not load\n", name);
    return;
  }
  const int width = loader.GetWidth();
  const int height = loader.GetHeight();
  // Collects a byte of each result, so that the compiler cannot drop the work being timed as
  // unused.
  uint32_t sink = 0;
  const double rows = Best(
      [&] {
        for (int y = 0; y < height; ++y) sink += loader.GetScanline(y)[0];
      },
      static_cast<double>(width) * height);
  // At least one pixel, for images given on the command line that are narrower than 4: 3 / 4 would
  // be 0.
  const int quarter = width / 4 > 0 ? width / 4 : 1;
  // Four bytes a pixel fit the widest format chosen below, 32 bits.
  std::vector<uint8_t> out(static_cast<size_t>(quarter) * 4);
  // Up to 8 bits without a palette stays at 8. A palette image goes to 24, since its indexes stand
  // for colours, as does anything else below 32 bits; the rest uses 32.
  const int destBpp = loader.GetBPP() <= 8 && !loader.GetPalette() ? 8 : loader.GetBPP() < 32 ? 24 : 32;
  const double down = Best(
      [&] {
        // Asks for 500 of 2000 rows, each a quarter as wide, yet the rate still counts all the
        // pixels of the image.
        for (int y = 0; y < height; y += 4) {
          loader.DownSampleScanline(y, out.data(), destBpp, quarter, false, 0, quarter);
          sink += out[0];
        }
      },
      static_cast<double>(width) * height);
  const double stretch = Best(
      [&] {
        // Each run makes a new bitmap and deletes it inside the timed part, so allocation is
        // included in the figure.
        vz::Bitmap* result = loader.StretchTo(500, 500, vz::kStretchSmooth);
        if (result) sink += result->GetScanline(0)[0];
        vz::Delete(result);
      },
      static_cast<double>(width) * height);
  // Printing something that depends on sink keeps its value needed; at most it adds a trailing
  // blank.
  std::printf("%-22s rows %6.1f  every 4th row at 1/4 width %6.1f  stretch to 500x500 %6.1f%s\n", name,
              rows, down, stretch, sink == 1 ? " " : "");
}

}  // namespace

int main(int argc, char** argv) {
  vz::CreateModuleManager();
  vz::InstallStreamCodecs();
  vz::InstallFaxModule(vz::GetModuleManager());
  vz::InstallJpegModule(vz::GetModuleManager());
  vz::CreatePageModule();
  vz::DocumentParser parser;
  std::string file;
  // With a file and an object number, only that image is measured; any other argument count falls
  // through to the generated set.
  if (argc == 3) {
    vz::DiskFileAccess* access = vz::DiskFileAccess::Open(argv[1]);
    if (!access || parser.LoadDocument(access) != vz::kLoadOk) return 1;
    vz::PdfObject* object = parser.GetDocument()->GetIndirectObject(
        static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    if (!object || !object->AsStream()) return 1;
    Measure(parser.GetDocument(), object->AsStream(), argv[2]);
    return 0;
  }
  const std::string size = "/Width " + std::to_string(kSide) + " /Height " + std::to_string(kSide);
  const size_t pixels = static_cast<size_t>(kSide) * kSide;
  // The byte counts follow from the formats: 3 or 4 bytes a pixel for 8-bit RGB and CMYK, half a
  // byte for 4-bit indexes, 6 for 16-bit RGB. The palette's 96 hex digits are 48 bytes, 16 entries
  // of 3, matching the highest index 15. The Decode array inverts each component, and /SMask 30
  // refers to the mask that MakeFile adds.
  const std::vector<Kind> kinds = {
      {"RGB 8", size + " /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels * 3},
      {"CMYK 8", size + " /ColorSpace /DeviceCMYK /BitsPerComponent 8", pixels * 4},
      {"Indexed 4", size + " /ColorSpace [/Indexed /DeviceRGB 15 <" + std::string(96, 'a') +
                        ">] /BitsPerComponent 4", pixels / 2},
      {"RGB 16 with Decode", size + " /ColorSpace /DeviceRGB /BitsPerComponent 16 /Decode [1 0 1 0 1 0]",
       pixels * 6},
      {"RGB 8 with soft mask", size + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 30 0 R",
       pixels * 3},
  };
  file = MakeFile(kinds);
  vz::MemoryFileAccess* access = vz::MemoryFileAccess::Create(
      reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()));
  if (!access || parser.LoadDocument(access) != vz::kLoadOk) return 1;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Follows the numbering in MakeFile, where kind i is object 10 + i.
    vz::PdfObject* object = parser.GetDocument()->GetIndirectObject(10 + static_cast<uint32_t>(i));
    Measure(parser.GetDocument(), object->AsStream(), kinds[i].name);
  }
  return 0;
}
