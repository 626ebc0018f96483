// Fuzz target: the progressive content parser over a page whose content is
// the input, with resources that reach every kind of page object: a form
// that draws itself, a form that draws it twice, an image, a parameter
// dictionary, an indexed colour space, a shading and a font. The first byte
// chooses whether the parse pauses after every block and where the content
// is cut into two streams.
// fuzz-seeds: tests/data/page/content tests/data/page/content_objects

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/page_module.h"
#include "engine/page/page_object.h"

namespace {

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

std::string MakeFile(const std::string& first, const std::string& second) {
  const char* resources =
      "<< /XObject << /F0 20 0 R /F1 21 0 R /Im0 22 0 R >> /ExtGState << /G0 << /ca 0.5 /LW 2 "
      ">> >> /ColorSpace << /C0 [/Indexed /DeviceRGB 1 <000000FFFFFF>] >> /Shading << /S0 23 "
      "0 R >> /Font << /T0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
      std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [10 0 R 11 0 R]"
                  " /Resources ") + resources + " >>",
  };
  std::vector<std::pair<int, std::string>> numbered;
  for (size_t i = 0; i < objects.size(); ++i) numbered.emplace_back(static_cast<int>(i + 1), objects[i]);
  numbered.emplace_back(10, Stream("", first));
  numbered.emplace_back(11, Stream("", second));
  numbered.emplace_back(20, Stream("/Subtype /Form /BBox [0 0 50 50] /Resources " +
                                       std::string(resources),
                                   "0 0 5 5 re f /F0 Do /F1 Do"));
  numbered.emplace_back(21, Stream("/Subtype /Form /BBox [0 0 50 50] /Matrix [0.5 0 0 0.5 1 1]"
                                   " /Resources << /XObject << /F0 20 0 R >> >>",
                                   "/F0 Do /F0 Do"));
  numbered.emplace_back(22, Stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                                   "/BitsPerComponent 8",
                                   "abcd"));
  numbered.emplace_back(23, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                            "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>");
  std::string file = "%PDF-1.7\n";
  std::vector<size_t> offsets(24, 0);
  for (const auto& object : numbered) {
    offsets[object.first] = file.size();
    file += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 24\n0000000000 65535 f \n";
  for (int n = 1; n < 24; ++n) {
    char line[32];
    if (offsets[n]) {
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
    } else {
      std::snprintf(line, sizeof line, "0000000000 65535 f \n");
    }
    file += line;
  }
  file += "trailer\n<< /Size 24 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

class AlwaysPause : public vz::PauseHandler {
 public:
  int32_t NeedToPauseNow() override { return 1; }
};

// Reads every object's box, forms' objects too.
float Touch(const vz::ContentHolder& holder, int depth) {
  float sum = 0;
  vz::Position position = holder.GetObjectList().GetHeadPosition();
  while (position) {
    const auto* object = static_cast<const vz::PageObject*>(holder.GetObjectList().GetNext(position));
    sum += object->left + object->top;
    if (object->GetKind() == vz::PageObjectKind::Form && depth < 64) {
      const vz::FormContent* form = static_cast<const vz::FormObject*>(object)->GetForm();
      if (form) sum += Touch(*form, depth + 1);
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 17)) return 0;
  static const bool installed = (vz::InstallStreamCodecs(), true);
  (void)installed;
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = content.empty() ? 0 : (data[0] >> 1) * content.size() / 128;
  const std::string file = MakeFile(content.substr(0, cut), content.substr(cut));

  vz::CreateModuleManager();
  vz::CreatePageModule();
  {
    vz::DocumentParser parser;
    if (parser.LoadDocument(vz::MemoryFileAccess::Create(
            file.data(), static_cast<uint32_t>(file.size()))) == vz::kLoadOk) {
      vz::Document* document = parser.GetDocument();
      vz::Page page;
      page.Load(document, document->GetPageDict(0), false);
      AlwaysPause always;
      vz::PauseHandler* pause = (data[0] & 1) ? &always : nullptr;
      vz::ContentParser content_parser;
      vz::ProgressiveStatus status = content_parser.Start(&page, pause, nullptr);
      while (status == vz::ProgressiveStatus::ToBeContinued) status = content_parser.Continue(pause);
      volatile float sink = Touch(page, 0);
      (void)sink;
    }
  }
  vz::DestroyModuleManager(vz::GetModuleManager());
  return 0;
}
