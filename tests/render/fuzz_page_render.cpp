// libFuzzer target for the page renderer (built and run by tools/fuzz.sh): the
// input is the content of a page whose resources hold forms that draw each
// other (one of them a transparency group), graphics states with alphas, a
// blend mode and a soft mask; the page is parsed and drawn in slices into a
// small bitmap.
// fuzz-seeds: tests/data/render/page_content

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/engine_init.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"

namespace {

// Wraps data as a PDF stream object body. The dict argument holds bare entries, without the angle
// brackets. /Length counts the data alone, not the line break before endstream, and comes from the
// string's size, so zero bytes in the input are counted too.
std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Builds a complete PDF in memory around the content, with a correct cross-reference table, so
// that the input's bytes act on the content stream and not on the file structure.
std::string MakeFile(const std::string& content) {
  // The page and both forms share these names. Form 5 draws /B and form 6 draws /A, so one Do in
  // the input enters a cycle that the engine has to end itself.
  const std::string forms = "/XObject << /A 5 0 R /B 6 0 R >>";
  // An object's number is its position plus one, and the references are written by hand: the
  // content is 4, the two forms 5 and 6, the soft mask's group 7. New objects belong at the end,
  // or these references point to the wrong ones.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 64 64] /Contents 4 0 R /Resources << " + forms +
          " /ExtGState << /H << /ca 0.5 /CA 0.25 >> /M << /BM /Multiply >>"
          " /U << /BM /Hue >> /S << /SMask << /S /Luminosity /G 7 0 R >> >> >> >> >>",
      Stream("", content),
      Stream("/Subtype /Form /BBox [0 0 40 40] /Resources << " + forms + " >>",
             "0 0 1 rg 0 0 20 20 re f 0.5 0 0 0.5 5 5 cm /B Do"),
      Stream("/Subtype /Form /BBox [0 0 40 40] /Group << /S /Transparency >> /Resources << " +
                 forms + " >>",
             "1 0 0 rg 10 10 20 20 re f /A Do"),
      Stream("/Subtype /Form /BBox [0 0 64 64] /Group << /S /Transparency /CS /DeviceRGB >>",
             "1 g 0 0 32 64 re f"),
  };
  std::string file = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the object's number.
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  // The count includes the free entry 0: seven objects give 8, the same value as /Size in the
  // trailer.
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    // A table entry must be exactly 20 bytes, 10 + 1 + 5 + 1 + 1 and the two-byte line end of
    // space and newline. The 24-byte buffer also has room for the terminating zero.
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    file += line;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

// Asks to pause at every third question.
class EveryThird : public vz::PauseHandler {
 public:
  // The count rises before the test, so the answers run no, no, yes, and it carries on over Start
  // and Continue.
  int32_t NeedToPauseNow() override { return ++asked_ % 3 == 0; }

 private:
  int asked_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process. The module manager has to exist before the default modules are
  // installed into it.
  static const bool installed = [] {
    vz::InstallStreamCodecs();
    vz::CreateModuleManager();
    vz::InstallDefaultModules(vz::GetModuleManager());
    return true;
  }();
  (void)installed;
  // Inputs of up to 65536 bytes are accepted, which bounds the work of a single run.
  if (size > 1 << 16) return 0;
  // Declared before the parser and so destroyed after it: the bytes behind the file access stay
  // valid for the parser's whole life.
  const std::string file = MakeFile(std::string(reinterpret_cast<const char*>(data), size));
  vz::DocumentParser parser;
  if (parser.LoadDocument(vz::MemoryFileAccess::Create(
          reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()))) !=
          vz::kLoadOk ||
      !parser.GetDocument()) {
    return 0;
  }
  vz::Page page;
  page.Load(parser.GetDocument(), parser.GetDocument()->GetPageDict(0), true);
  {
    // The content parser is gone at the end of this block, so the drawing below works from what it
    // left in the page.
    vz::ContentParser content;
    content.Start(&page, nullptr, nullptr);
  }
  vz::Bitmap bitmap;
  // The bitmap has the size of the MediaBox, 64 x 64, so one point is one pixel.
  if (!bitmap.Create(64, 64, vz::BitmapFormat::Rgb32)) return 0;
  bitmap.Clear(0xFFFFFFFF);
  vz::BitmapDevice device;
  if (!device.Attach(&bitmap)) return 0;
  vz::Matrix matrix;
  // The input's length picks the last argument, 0 to 3, so that different inputs draw under
  // different matrices; 10 bytes give 2.
  page.GetDisplayMatrix(matrix, 0, 0, 64, 64, static_cast<int32_t>(size % 4));
  vz::RenderContext context;
  context.InitForPage(&page, nullptr, 1);
  context.AppendLayer(&page, &matrix);
  EveryThird pause;
  vz::ProgressiveRenderer renderer;
  // Start draws the first slice, and the loop resumes with the same pause object until the status
  // is no longer ToBeContinued, whether the drawing finished or failed.
  renderer.Start(&context, &device, &pause);
  while (renderer.GetStatus() == vz::ProgressiveStatus::ToBeContinued) renderer.Continue(&pause);
  return 0;
}
