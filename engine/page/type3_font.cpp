/*
 * Turns the glyph procedures of a Type 3 font into Type3Char objects, cached by character code.
 * OnLoad reads the matrix, box, widths and encoding. LoadChar looks in the cache and calls
 * BuildChar for a missing glyph; BuildChar parses the stream, scales its metrics and may reduce
 * the glyph to one bitmap through KeepOnlyImage. Parsing can lead back into LoadChar when a glyph
 * shows text, so a nesting count and the building_ flags bound the recursion.
 */
#include "engine/page/type3_font.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/numbers.h"
#include "engine/core/geometry/rect.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_parser.h"
#include "engine/page/image_glyph.h"
#include "engine/page/page_object.h"
#include "engine/page/simple_font.h"

namespace vz {
namespace {

// Glyph procedures being parsed right now, across all Type 3 fonts.
int32_t g_glyphNesting = 0;

// Marks a glyph procedure as being parsed for as long as it is, also when an
// allocation failure unwinds from inside the parse.
class GlyphParseScope {
 public:
  explicit GlyphParseScope(bool& building) : building_(building) {
    building_ = true;
    ++g_glyphNesting;
  }
  ~GlyphParseScope() {
    --g_glyphNesting;
    building_ = false;
  }
  GlyphParseScope(const GlyphParseScope&) = delete;
  GlyphParseScope& operator=(const GlyphParseScope&) = delete;

 private:
  bool& building_;
};

// Widths beyond a thousand ems are damage, not typography.
constexpr double kMaxWidth = 1e6;

// Comparing the absolute value covers both signs: 10000 and -10000 pass, while 10001, an infinity
// and a NaN do not.
bool IsUsableMatrixValue(float value) {
  return std::isfinite(value) && std::fabs(value) <= Type3Font::kMaxMatrixValue;
}

}  // namespace

Type3Char::~Type3Char() {
  Delete(content);
  Delete(image);
}

Type3Font::Type3Font(Document* document, PdfDictionary* fontDict)
    : Font(document, fontDict, FontType::Type3) {}

Type3Font::~Type3Font() {
  Position position = glyphs_.GetStartPosition();
  uint32_t code = 0;
  void* glyph = nullptr;
  while (glyphs_.GetNextAssoc(position, code, glyph)) Delete(static_cast<Type3Char*>(glyph));
  for (Position p = retired_.GetHeadPosition(); p;)
    Delete(static_cast<Type3Char*>(retired_.GetNext(p)));
  FreeDifferences(differences_);
}

bool Type3Font::OnLoad() {
  resources_ = fontDict_->GetDict("Resources");
  if (PdfArray* m = fontDict_->GetArray("FontMatrix")) {
    fontMatrix_.Set(m->GetNumber(0), m->GetNumber(1), m->GetNumber(2), m->GetNumber(3),
                    m->GetNumber(4), m->GetNumber(5));
  }
  for (float value : {fontMatrix_.a, fontMatrix_.b, fontMatrix_.c, fontMatrix_.d, fontMatrix_.e,
                      fontMatrix_.f}) {
    if (!IsUsableMatrixValue(value)) return false;
  }
  // Box and widths use only the diagonal of the matrix and end up in thousandths of text space:
  // with a = 0.01 a width of 50 becomes 50 * 0.01 * 1000 = 500.
  const double sx = fontMatrix_.a;
  const double sy = fontMatrix_.d;
  if (PdfArray* box = fontDict_->GetArray("FontBBox")) {
    fontBBox_.left = SaturateToInt32(box->GetNumber(0) * sx * 1000);
    fontBBox_.bottom = SaturateToInt32(box->GetNumber(1) * sy * 1000);
    fontBBox_.right = SaturateToInt32(box->GetNumber(2) * sx * 1000);
    fontBBox_.top = SaturateToInt32(box->GetNumber(3) * sy * 1000);
  }
  const int32_t firstChar = fontDict_->GetInteger("FirstChar");
  if (PdfArray* widths = fontDict_->GetArray("Widths")) {
    for (int32_t i = 0; i < widths->GetCount(); ++i) {
      // The sum is made in 64 bits because a FirstChar near the int32 limit would overflow. With
      // FirstChar -2 the first two widths are skipped and the third goes to code 0.
      const int64_t code = int64_t{firstChar} + i;
      if (code < 0 || code > 255) continue;
      const double width = widths->GetNumber(i) * sx * 1000;
      if (!std::isfinite(width) || std::fabs(width) > kMaxWidth) return false;
      widths_[code] = RoundNearest(static_cast<float>(width));
    }
  }
  charProcs_ = fontDict_->GetDict("CharProcs");
  LoadPdfEncoding(*this, fontDict_->GetElementValue("Encoding"), baseEncoding_, differences_,
                  false, false);
  // A missing FontBBox is made from the glyphs, which parses them all, and
  // the ascent and descent from two of them: only once something asks.
  DeferFontMetrics();
  return true;
}

int32_t Type3Font::GetCharWidth(uint32_t code) const {
  if (code > 255) return 0;
  // Zero stands for no entry, so a width listed as 0 also falls through to the one from the glyph
  // procedure.
  if (widths_[code] != 0) return widths_[code];
  // Glyphs are built on first use, also from the const metric queries.
  const Type3Char* glyph = const_cast<Type3Font*>(this)->LoadChar(code);
  return glyph ? glyph->width : 0;
}

void Type3Font::GetCharBBox(uint32_t code, GlyphBox& box) const {
  const Type3Char* glyph = const_cast<Type3Font*>(this)->LoadChar(code);
  box = glyph ? glyph->box : GlyphBox();
}

Type3Char* Type3Font::LoadChar(uint32_t code) {
  if (code > 255) return nullptr;
  void* found = nullptr;
  if (glyphs_.Lookup(code, found)) {
    Type3Char* cached = static_cast<Type3Char*>(found);
    // A glyph that missed a resource is parsed again once other page
    // resources are known; the old one stays alive until the font goes.
    const bool retry = cached->missingResource && !resources_ && pageResources_ &&
                       cached->builtWith != pageResources_;
    if (!retry) return cached;
    Type3Char* rebuilt = BuildChar(code);
    // While a glyph is being rebuilt, a use of it inside its own procedure ends here with the old
    // glyph.
    if (!rebuilt) return cached;
    // The old glyph is retired before the map changes: if the list cannot grow, the map still
    // holds it and only the rebuilt one is deleted.
    if (!retired_.AddTail(cached)) {
      Delete(rebuilt);
      return cached;
    }
    glyphs_.SetAt(code, rebuilt);
    return rebuilt;
  }
  // A failed build is not cached, so a refusal caused by nesting does not stick and a later call
  // tries again.
  Type3Char* glyph = BuildChar(code);
  if (glyph && !glyphs_.SetAt(code, glyph)) {
    Delete(glyph);
    return nullptr;
  }
  return glyph;
}

Type3Char* Type3Font::BuildChar(uint32_t code) {
  // A glyph that shows itself, directly or through other glyphs, gets no
  // glyph at the inner use.
  if (g_glyphNesting >= kMaxGlyphNesting || building_[code] || !charProcs_) return nullptr;
  const char* name = GetCharName(baseEncoding_, differences_, code);
  if (!name) return nullptr;
  PdfStream* stream = charProcs_->GetStream(name);
  if (!stream) return nullptr;
  OwnedNew<Type3Char> glyph(New<Type3Char>());
  if (!glyph) return nullptr;
  PdfDictionary* parentResources = resources_ ? resources_ : pageResources_;
  glyph->content = New<FormContent>(document_, parentResources, stream);
  if (!glyph->content) return nullptr;
  glyph->builtWith = resources_ ? nullptr : pageResources_;

  Type3GlyphMetrics metrics;
  {
    GlyphParseScope parsing(building_[code]);
    ParseFormContent(glyph->content, &metrics, nullptr);
  }

  glyph->colored = metrics.colored;
  glyph->missingResource = metrics.missingResource;
  glyph->width = SaturateToInt32(metrics.width * static_cast<double>(fontMatrix_.GetXUnit()) + 0.5);
  // The box metrics are in thousandths of a glyph unit: left = 100000 is 100 units, which a matrix
  // scale of 0.001 turns into 0.1, stored below as 100.
  FloatRect box{metrics.left / 1000.0f, metrics.right / 1000.0f, metrics.bottom / 1000.0f,
                metrics.top / 1000.0f};
  // An empty declared box is replaced by the bounds of the page objects, read before KeepOnlyImage
  // can delete them.
  if (box.IsEmpty()) box = glyph->content->GetContentBBox();
  box.Transform(fontMatrix_);
  glyph->box.left = RoundNearest(box.left * 1000);
  glyph->box.right = RoundNearest(box.right * 1000);
  glyph->box.bottom = RoundNearest(box.bottom * 1000);
  glyph->box.top = RoundNearest(box.top * 1000);

  if (!glyph->colored) KeepOnlyImage(*glyph.Get());
  // Nothing sets this back to true, so one glyph with content settles it for the font.
  if (!glyph->image) allImages_ = false;
  return glyph.Release();
}

void Type3Font::KeepOnlyImage(Type3Char& glyph) {
  if (glyph.content->CountObjects() != 1) return;
  PageObject* object = static_cast<PageObject*>(glyph.content->GetObjectList().GetHead());
  Matrix matrix;
  // The bitmap is taken before the content is deleted, and the glyph's destructor then frees it.
  // Without one the content stays, so a built glyph has either content or an image.
  Bitmap* image = TakeImageGlyphBitmap(object, matrix);
  if (!image) return;
  glyph.image = image;
  glyph.imageMatrix = matrix;
  Delete(glyph.content);
  glyph.content = nullptr;
}

}  // namespace vz
