// Decoding speed of the Flate and JPEG paths: a large Flate stream through the
// whole-buffer decoder and the row decoder, and large baseline and progressive
// JPEGs through the DCT row decoder. The data is made at run time; with
// --write DIR it is also written there (flate.bin, baseline.jpg,
// progressive.jpg) so that bench/decode.sh can time other decoders on it.
//
// Speeds are decoded megabytes (10^6 bytes of output) per second, best of
// three runs. With --inflate, --inflate-rows or --dct-rows FILE it decodes one
// file once, so that it can be timed as a whole process beside another tool.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/core/base/memory.h"
#include "engine/core/codec/dct_scanline_decoder.h"
#include "engine/core/codec/flate_scanline_decoder.h"
#include "engine/core/codec/stream_decoders.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Image-like rows: ramps, a little noise and some flat areas, so that deflate
// and JPEG see data of realistic difficulty.
Bytes MakePixels(int width, int height, int components) {
  Bytes pixels(static_cast<size_t>(width) * height * components);
  uint32_t seed = 12345;
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool flat = ((x / 256) + (y / 256)) % 3 == 0;
      for (int c = 0; c < components; ++c) {
        seed = seed * 1103515245u + 12345u;
        int noise = flat || (x & 3) ? 0 : static_cast<int>((seed >> 16) & 7);
        pixels[i++] = static_cast<uint8_t>(flat ? 200 : (x * (c + 1) + y * (3 - c) + noise));
      }
    }
  }
  return pixels;
}

// Text operators with varying positions and words, as page content is:
// deflate packs it about 10 to 1, past the inflater's first guess.
Bytes MakeContentText(size_t size) {
  static const char* const kWords[] = {"the", "page", "stream", "of", "text", "drawn", "here"};
  Bytes text;
  text.reserve(size + 64);
  uint32_t seed = 777;
  char line[64];
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    const int length = std::snprintf(line, sizeof line, "BT /F1 12 Tf %u %u Td (%s) Tj ET\n",
                                     (seed >> 8) % 540 + 36, (seed >> 18) % 720 + 36,
                                     kWords[(seed >> 4) % 7]);
    text.insert(text.end(), line, line + length);
  }
  text.resize(size);
  return text;
}

Bytes Deflate(const Bytes& plain) {
  uLongf size = compressBound(plain.size());
  Bytes out(size);
  if (compress2(out.data(), &size, plain.data(), plain.size(), 6) != Z_OK) std::abort();
  out.resize(size);
  return out;
}

Bytes EncodeJpeg(const Bytes& pixels, int width, int height, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

double BestSeconds(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() < best) best = elapsed.count();
  }
  return best;
}

// The best time of the whole-buffer inflater over deflated, which must give
// plainSize bytes, with hint as the expected size (0: none).
double TimeWholeBuffer(const Bytes& deflated, size_t plainSize, uint32_t hint) {
  return BestSeconds([&] {
    uint8_t* out = nullptr;
    uint32_t decoded = 0, consumed = 0;
    if (!vz::FlateDecodeAll(deflated.data(), static_cast<uint32_t>(deflated.size()), hint, &out, &decoded,
                            &consumed) ||
        decoded != plainSize) {
      std::abort();
    }
    vz::MemFree(out);
  });
}

void Report(const char* what, size_t decodedBytes, size_t encodedBytes, double seconds) {
  std::printf("%-40s %8.1f MB/s  (%zu -> %zu bytes, %.3f s)\n", what, decodedBytes / 1e6 / seconds,
              encodedBytes, decodedBytes, seconds);
}

void WriteFile(const std::string& path, const Bytes& data) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fwrite(data.data(), 1, data.size(), file);
  std::fclose(file);
}

// A file's bytes mapped where they lie in the page cache, as zlib-flate reads
// its input through a small reused buffer: no copy, no zeroed block of the
// file's size, so that the process time is the decoder's.
class MappedFile {
 public:
  explicit MappedFile(const char* path) {
    const int fd = open(path, O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) Fail(path);
    size_ = static_cast<size_t>(info.st_size);
    if (size_) {
      int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
      flags |= MAP_POPULATE;  // one call maps the cached pages, not a fault per few
#endif
      void* mapped = mmap(nullptr, size_, PROT_READ, flags, fd, 0);
      if (mapped == MAP_FAILED) Fail(path);
      data_ = static_cast<const uint8_t*>(mapped);
    }
    close(fd);
  }
  ~MappedFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  [[noreturn]] static void Fail(const char* path) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(1);
  }
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// One decoding of a file, for timing as a whole process beside a peer tool
// (bench/decode.sh): the whole-buffer inflater without a size hint, the row
// inflater over width × height RGB rows, or the DCT row decoder. Prints the
// decoded size.
int DecodeFileOnce(const std::string& mode, const char* path, int width, int height) {
  const MappedFile data(path);
  const uint32_t size = static_cast<uint32_t>(data.size());
  uint64_t decoded = 0;
  if (mode == "--inflate") {
    uint8_t* out = nullptr;
    uint32_t outSize = 0, consumed = 0;
    if (!vz::FlateDecodeAll(data.data(), size, 0, &out, &outSize, &consumed)) return 1;
    decoded = outSize;
    vz::MemFree(out);
  } else if (mode == "--inflate-rows") {
    vz::FlateScanlineDecoder decoder;
    if (!decoder.Create(data.data(), size, width, height, 3, 8, nullptr)) return 1;
    for (int r = 0; r < height; ++r) {
      if (!decoder.GetScanline(r)) return 1;
    }
    decoded = static_cast<uint64_t>(width) * height * 3;
  } else {
    vz::DctScanlineDecoder decoder;
    if (!decoder.Create(data.data(), size, 0, 0, 3, 8, nullptr)) return 1;
    int rows = 0;
    while (decoder.GetScanline(rows)) ++rows;
    decoded = static_cast<uint64_t>(rows);
  }
  std::printf("%llu\n", static_cast<unsigned long long>(decoded));
  return 0;
}

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--write DIR]\n"
               "       %s --inflate FILE | --inflate-rows FILE WIDTH HEIGHT | --dct-rows FILE\n",
               self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string writeDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--write" && i + 1 < argc) {
      writeDir = argv[++i];
    } else if ((arg == "--inflate" || arg == "--dct-rows") && i + 1 < argc && argc == 3) {
      return DecodeFileOnce(arg, argv[i + 1], 0, 0);
    } else if (arg == "--inflate-rows" && argc == 5 && i == 1) {
      return DecodeFileOnce(arg, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    } else {
      return Usage(argv[0]);
    }
  }

  // Flate: a 4096 × 4096 RGB image, 48 MiB.
  const int flateWidth = 4096, flateHeight = 4096;
  Bytes plain = MakePixels(flateWidth, flateHeight, 3);
  Bytes deflated = Deflate(plain);
  const uint32_t deflatedSize = static_cast<uint32_t>(deflated.size());

  double seconds = TimeWholeBuffer(deflated, plain.size(), 0);
  Report("Flate whole buffer (no size hint)", plain.size(), deflated.size(), seconds);
  seconds = TimeWholeBuffer(deflated, plain.size(), static_cast<uint32_t>(plain.size()));
  Report("Flate whole buffer (expected size)", plain.size(), deflated.size(), seconds);

  // Page content inflates far more than the first guess: the buffer grows.
  Bytes text = MakeContentText(48u << 20);
  Bytes deflatedText = Deflate(text);
  seconds = TimeWholeBuffer(deflatedText, text.size(), 0);
  Report("Flate whole buffer (content, grown)", text.size(), deflatedText.size(), seconds);
  seconds = TimeWholeBuffer(deflatedText, text.size(), static_cast<uint32_t>(text.size()));
  Report("Flate whole buffer (content, expected)", text.size(), deflatedText.size(), seconds);

  seconds = BestSeconds([&] {
    vz::FlateScanlineDecoder decoder;
    if (!decoder.Create(deflated.data(), deflatedSize, flateWidth, flateHeight, 3, 8, nullptr)) std::abort();
    for (int r = 0; r < flateHeight; ++r) {
      if (!decoder.GetScanline(r)) std::abort();
    }
  });
  Report("Flate rows", plain.size(), deflated.size(), seconds);

  // JPEG: a 4000 × 3000 RGB image.
  const int jpegWidth = 4000, jpegHeight = 3000;
  Bytes pixels = MakePixels(jpegWidth, jpegHeight, 3);
  Bytes baseline = EncodeJpeg(pixels, jpegWidth, jpegHeight, false);
  Bytes progressive = EncodeJpeg(pixels, jpegWidth, jpegHeight, true);
  for (const Bytes* jpeg : {&baseline, &progressive}) {
    seconds = BestSeconds([&] {
      vz::DctScanlineDecoder decoder;
      if (!decoder.Create(jpeg->data(), static_cast<uint32_t>(jpeg->size()), 0, 0, 3, 8, nullptr)) std::abort();
      for (int r = 0; r < jpegHeight; ++r) {
        if (!decoder.GetScanline(r)) std::abort();
      }
    });
    Report(jpeg == &baseline ? "DCT rows (baseline)" : "DCT rows (progressive)", pixels.size(), jpeg->size(),
           seconds);
  }

  if (!writeDir.empty()) {
    WriteFile(writeDir + "/flate.bin", deflated);
    WriteFile(writeDir + "/baseline.jpg", baseline);
    WriteFile(writeDir + "/progressive.jpg", progressive);
    std::printf("decoded sizes: flate %zu, jpeg %zu\n", plain.size(), pixels.size());
  }
  return 0;
}
