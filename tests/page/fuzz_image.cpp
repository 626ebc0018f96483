// libFuzzer target for the image loader (built and run by tools/fuzz.sh). The
// input is up to two streams, each a dictionary in PDF syntax followed by a
// line "%%DATA" and its bytes, the second after a line "%%STREAM". They become
// objects 4 and 5 of a small file, so the image (object 4) can name the other
// as its mask, soft mask, palette or JBIG2 globals ("5 0 R"). The image is
// loaded with its masks and read through every road a renderer takes: whole
// rows, down-sampled rows at each depth into buffers of exactly that size,
// and a stretch; then once more as an inline image (a stream of no object
// number with a copy of the dictionary).
//
// fuzz-seeds: tests/data/page/image_seeds

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/image_loader.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/small_pdf.h"

namespace {

constexpr char kDataMark[] = "\n%%DATA\n";
constexpr char kStreamMark[] = "\n%%STREAM\n";
// Rows and columns read per image: enough to reach every kind of row, few
// enough that a huge declared size costs no time.
constexpr int kRowsRead = 48;
constexpr int kDestWidth = 40;

uint32_t g_sink = 0;

std::string StreamObject(const std::string& text) {
  const vz_test::SplitInput stream(text, kDataMark);
  // The dictionary's own entries come first; a /Length of ours closes it.
  std::string body = stream.head;
  const size_t close = body.rfind(">>");
  if (close == std::string::npos) return "<< /Length 0 >>\nstream\n\nendstream";
  body.insert(close, " /Length " + std::to_string(stream.tail.size()) + " ");
  return body + "\nstream\n" + stream.tail + "\nendstream";
}

void Exercise(vz::ImageLoader& loader) {
  const int width = loader.GetWidth();
  const int height = loader.GetHeight();
  const int rows = height < kRowsRead ? height : kRowsRead;
  for (int y = 0; y < rows; ++y) {
    // Each row twice: the row decoders' repeat and restart roads.
    for (int row : {y, height - 1 - y}) {
      const uint8_t* line = loader.GetScanline(row);
      if (line) g_sink += line[0] + line[loader.GetPitch() - 1];
    }
    for (int destBpp : {8, 24, 32}) {
      const int clip = width < kDestWidth ? width : kDestWidth;
      std::vector<uint8_t> out(static_cast<size_t>(clip) * (destBpp / 8));
      loader.DownSampleScanline(y, out.data(), destBpp, kDestWidth, (y & 1) != 0, 0, clip);
      g_sink += out.empty() ? 0 : out.back();
    }
  }
  if (vz::Bitmap* stretched = loader.StretchTo(7, 5, vz::kStretchSmooth)) {
    g_sink += stretched->GetScanline(4)[0];
    vz::Delete(stretched);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vz_test::PageEngineReady()) return 0;
  const vz_test::SplitInput input(data, size, kStreamMark);
  const std::string other = input.tail.empty() ? "<< >>" : input.tail;
  const vz_test::LoadedPdf pdf(
      vz_test::PagesPdf({""}, {{4, StreamObject(input.head)}, {5, StreamObject(other)}}));
  vz::Document* document = pdf.result == vz::kLoadOk ? pdf.doc() : nullptr;
  vz::PdfObject* object = document ? document->GetIndirectObject(4) : nullptr;
  vz::PdfStream* stream = object ? object->AsStream() : nullptr;
  if (!stream) return 0;
  {
    vz::ImageLoader loader;
    if (loader.Load(document, stream, true)) Exercise(loader);
  }

  // The same image inline: its dictionary a copy, its data in memory.
  vz::PdfObject* copy = stream->GetDict() ? stream->GetDict()->Clone() : nullptr;
  if (!copy) return 0;
  const uint32_t rawSize = stream->GetRawSize();
  uint8_t* bytes = static_cast<uint8_t*>(vz::MemAlloc(rawSize ? rawSize : 1));
  if (bytes && stream->ReadRawData(0, bytes, rawSize)) {
    vz::PdfStream* inlineStream = vz::New<vz::PdfStream>(bytes, rawSize, copy->AsDictionary());
    {
      vz::ImageLoader loader;
      if (loader.Load(document, inlineStream, false)) Exercise(loader);
    }
    vz::PdfObject::Release(inlineStream);
  } else {
    vz::MemFree(bytes);
    vz::PdfObject::Release(copy);
  }
  return 0;
}
