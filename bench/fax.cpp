// Decoding speed of CCITT fax images: pages of a corpus PDF rendered by
// Ghostscript at 300 dpi as Group 4, Group 3 two-dimensional and Group 3
// one-dimensional TIFFs, decoded row by row through FaxScanlineDecoder.
//
//   bench_fax [pdf] [dpi] [pages]
//
// Prints rows per second (and megapixels per second) for each coding.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/codec/fax_scanline_decoder.h"
#include "tests/support/corpus_manifest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// data is the page's strip, still compressed. t4Options stays 0 when the file has no such tag,
// which the K choice in main reads as one-dimensional.
struct Image {
  int width = 0;
  int height = 0;
  int compression = 0;
  uint32_t t4Options = 0;
  Bytes data;
};

// Reads n bytes, at most four, in the file's byte order: 01 00 is 1 when little and 256 otherwise.
// Bytes past the end count as zero, so a cut-off file gives small or empty values instead of a
// read outside the buffer.
uint32_t Read(const Bytes& d, size_t at, int n, bool little) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t b = at + i < d.size() ? d[at + i] : 0;
    v |= little ? b << (8 * i) : b << (8 * (n - 1 - i));
  }
  return v;
}

// Every page (IFD) of a multi-page bilevel TIFF with one strip per page.
std::vector<Image> ReadTiff(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Bytes d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<Image> pages;
  if (d.size() < 8) return pages;
  // TIFF starts with "II" for little-endian and "MM" for big-endian, so one letter decides. The
  // offset of the first directory follows at byte 4.
  bool little = d[0] == 'I';
  size_t ifd = Read(d, 4, 4, little);
  // An offset of 0 ends the chain of directories. The limit of 1000 stops a chain that points back
  // to itself.
  for (int guard = 0; ifd && ifd + 2 <= d.size() && guard < 1000; ++guard) {
    Image im;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t strips = 0;
    uint32_t count = Read(d, ifd, 2, little);
    for (uint32_t i = 0; i < count; ++i) {
      // Entries of 12 bytes follow the two-byte count: tag, type, number of values, then the value
      // or its offset.
      size_t e = ifd + 2 + 12 * i;
      uint32_t tag = Read(d, e, 2, little);
      uint32_t type = Read(d, e + 2, 2, little);
      uint32_t n = Read(d, e + 4, 4, little);
      // A type 3 value is two bytes at the start of the four-byte field. Reading all four in a
      // big-endian file would turn 1728 into 1728 * 65536.
      uint32_t value = type == 3 ? Read(d, e + 8, 2, little) : Read(d, e + 8, 4, little);
      switch (tag) {
        case 256: im.width = static_cast<int>(value); break;
        case 257: im.height = static_cast<int>(value); break;
        case 259: im.compression = static_cast<int>(value); break;
        // The number of values is the number of strips. With more than one, value would be the
        // position of a list of offsets, not of the data, so the check below accepts only one.
        case 273: offset = value; strips = n; break;
        case 279: size = value; break;
        case 292: im.t4Options = value; break;
        default: break;
      }
    }
    // Added in 64 bits, since in 32 bits an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to
    // 0x10 and pass.
    if (strips == 1 && offset + static_cast<uint64_t>(size) <= d.size()) {
      im.data.assign(d.begin() + offset, d.begin() + offset + size);
      pages.push_back(std::move(im));
    }
    // The next directory's offset lies right after the entries: with 9 of them, at ifd + 110.
    ifd = Read(d, ifd + 2 + 12 * count, 4, little);
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf =
      argc > 1 ? argv[1] : vz_test::CorpusDir() + "/generated/ghostscript/bash-man.pdf";
  int dpi = argc > 2 ? std::atoi(argv[2]) : 300;
  int pages = argc > 3 ? std::atoi(argv[3]) : 4;
  // Without Ghostscript there is nothing to measure, and the exit code is still 0, so a missing
  // tool does not count as a failed run.
  if (std::system("command -v gs >/dev/null 2>&1") != 0) {
    std::printf("bench_fax: Ghostscript (gs) is needed to make the images\n");
    return 0;
  }
  // An array, not a pointer to a literal, because mkdtemp writes the real name over the X
  // characters.
  char dir[] = "/tmp/vz-bench-fax-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  struct Coding {
    const char* device;
    const char* name;
  };
  const Coding codings[] = {{"tiffg4", "Group 4 (K < 0)"},
                            {"tiffg32d", "Group 3 2-D (K > 0)"},
                            {"tiffg3", "Group 3 1-D (K = 0)"}};
  for (const Coding& coding : codings) {
    std::string out = std::string(dir) + "/" + coding.device + ".tif";
    std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + std::string(coding.device) +
                          " -r" + std::to_string(dpi) + " -dFirstPage=1 -dLastPage=" +
                          std::to_string(pages) + " -sOutputFile='" + out + "' '" + pdf + "'";
    if (std::system(command.c_str()) != 0) {
      std::printf("bench_fax: gs failed on %s\n", pdf.c_str());
      // Leaves the loop altogether, since the other devices would be given the same file and
      // pages.
      break;
    }
    std::vector<Image> images = ReadTiff(out);
    if (images.empty()) {
      std::printf("bench_fax: no image from %s\n", coding.device);
      continue;
    }
    // bytes and totalRows describe one pass over the images, while rows and pixels below grow with
    // every pass and give the speeds.
    size_t bytes = 0;
    long long totalRows = 0;
    for (const Image& im : images) {
      bytes += im.data.size();
      totalRows += im.height;
    }
    // Repeat until about a second has passed.
    long long rows = 0;
    double pixels = 0;
    int passes = 0;
    bool broken = false;
    auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    // The time is checked only after a whole pass, so every page weighs the same: passes of 0.3 s
    // stop after four, at 1.2 s.
    do {
      for (const Image& im : images) {
        vz::FaxParams p;
        // Compression 4 is Group 4; otherwise bit 0 of the T4 options chooses between two and one
        // dimensions. Compression 3 with options 5 gives k = 1 and, through bit 2, byteAlign.
        p.k = im.compression == 4 ? -1 : ((im.t4Options & 1) ? 1 : 0);
        p.byteAlign = (im.t4Options & 4) != 0;
        p.endOfLine = im.compression == 3;
        p.columns = im.width;
        p.rows = im.height;
        // A new decoder for each image and pass starts again at row 0; its set-up is part of the
        // time.
        vz::FaxScanlineDecoder decoder;
        if (!decoder.CreateWithParams(im.data.data(), static_cast<uint32_t>(im.data.size()), p,
                                      im.width)) {
          return 1;
        }
        int y = 0;
        while (y < im.height && decoder.GetScanline(y)) ++y;
        // Stays set once any image in any pass gives fewer rows than its height. Only rows really
        // decoded are added to the totals.
        broken |= y != im.height;
        rows += y;
        pixels += static_cast<double>(y) * im.width;
      }
      ++passes;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < 1.0);
    std::printf("%-22s %d page(s) %dx%d, %zu bytes, %lld rows: %.0f rows/s, %.1f Mpixel/s%s\n",
                coding.name, static_cast<int>(images.size()), images[0].width, images[0].height,
                bytes, totalRows, rows / seconds, pixels / seconds / 1e6,
                broken ? " (rows missing!)" : "");
    std::remove(out.c_str());
  }
  // remove deletes a directory only when it is empty, which is why each image is deleted at the
  // end of its turn.
  std::remove(dir);
  return 0;
}
