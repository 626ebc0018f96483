// Fuzz target: the progressive content parser over a page whose content is
// the input, with resources that reach every kind of page object: a form
// that draws itself, a form that draws it twice, an image, a parameter
// dictionary, an indexed colour space, a shading and a font. The first byte
// chooses whether the parse pauses after every block and where the content
// is cut into two streams.
// fuzz-seeds: tests/data/page/content tests/data/page/content_objects

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/parser/document.h"
#include "engine/page/content_parser.h"
#include "engine/page/form_object.h"
#include "engine/page/page.h"
#include "engine/page/page_object.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/small_pdf.h"

namespace {

std::string MakeFile(const std::string& first, const std::string& second) {
  const std::string resources =
      "<< /XObject << /F0 20 0 R /F1 21 0 R /Im0 22 0 R >> /ExtGState << /G0 << /ca 0.5 /LW 2 "
      ">> >> /ColorSpace << /C0 [/Indexed /DeviceRGB 1 <000000FFFFFF>] >> /Shading << /S0 23 "
      "0 R >> /Font << /T0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  using vz_test::StreamBody;
  return vz_test::PagesPdf(
      {"/MediaBox [0 0 200 200] /Contents [10 0 R 11 0 R] /Resources " + resources},
      {{10, StreamBody("", first)},
       {11, StreamBody("", second)},
       {20, StreamBody("/Subtype /Form /BBox [0 0 50 50] /Resources " + resources,
                       "0 0 5 5 re f /F0 Do /F1 Do")},
       {21, StreamBody("/Subtype /Form /BBox [0 0 50 50] /Matrix [0.5 0 0 0.5 1 1]"
                       " /Resources << /XObject << /F0 20 0 R >> >>",
                       "/F0 Do /F0 Do")},
       {22, StreamBody("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8",
                       "abcd")},
       {23, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
            "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>"}});
}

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
  if (size < 1 || size > (1u << 17) || !vz_test::PageEngineReady()) return 0;
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = content.empty() ? 0 : (data[0] >> 1) * content.size() / 128;
  const vz_test::LoadedPdf pdf(MakeFile(content.substr(0, cut), content.substr(cut)));
  if (pdf.result != vz::kLoadOk) return 0;
  vz::Page page;
  page.Load(pdf.doc(), pdf.doc()->GetPageDict(0), false);
  vz_test::AlwaysPause always;
  vz::ContentParser parser;
  vz_test::ParsePageToEnd(parser, page, (data[0] & 1) ? &always : nullptr);
  volatile float sink = Touch(page, 0);
  (void)sink;
  return 0;
}
