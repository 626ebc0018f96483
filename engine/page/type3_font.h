#ifndef VZ_ENGINE_PAGE_TYPE3_FONT_H
#define VZ_ENGINE_PAGE_TYPE3_FONT_H

// Fonts whose glyphs are small content streams (CharProcs) in glyph space,
// mapped to text space by the FontMatrix. Each glyph is parsed on first use
// into a Type3Char: its page objects, or, for an uncoloured glyph that is one
// image and nothing else, that image's bitmap and matrix (drawn as a mask).

#include <cstdint>

#include "engine/core/container/ptr_list.h"
#include "engine/core/container/ptr_map.h"
#include "engine/core/geometry/matrix.h"
#include "engine/page/font.h"
#include "engine/page/font_encoding.h"

namespace vz {

class Bitmap;
class FormContent;
class PdfDictionary;

class Type3Char {
 public:
  Type3Char() = default;
  // Deletes the content and the image.
  ~Type3Char();
  Type3Char(const Type3Char&) = delete;
  Type3Char& operator=(const Type3Char&) = delete;

  int32_t colored = 0;  // 1 after d0, 0 after d1
  int32_t missingResource = 0;
  FormContent* content = nullptr;  // null for an image glyph
  Matrix imageMatrix;              // the image glyph's, in glyph space
  Bitmap* image = nullptr;
  int32_t width = 0;  // 1/1000 of text space
  GlyphBox box;       // 1/1000 of text space, y up

  // The page resources the glyph was parsed with, when it had to borrow them.
  PdfDictionary* builtWith = nullptr;
};

class Type3Font : public Font {
 public:
  // Glyph procedures nest (a glyph may show text of another Type 3 font, or
  // of its own); deeper parses give no glyph.
  static constexpr int32_t kMaxGlyphNesting = 4;
  // FontMatrix values beyond this (in either direction) make no usable glyph
  // space: the font is refused.
  static constexpr float kMaxMatrixValue = 1e4f;

  Type3Font(Document* document, PdfDictionary* fontDict);
  ~Type3Font() override;

  int32_t GlyphFromCharCode(uint32_t) const override { return -1; }
  int32_t GetCharWidth(uint32_t code) const override;
  void GetCharBBox(uint32_t code, GlyphBox& box) const override;
  uint16_t UnicodeFromCharCode(uint32_t code) const override {
    return static_cast<uint16_t>(code & 0xFFFF);
  }
  int32_t CharCodeFromUnicode(uint32_t) const override { return -1; }

  // The glyph of code, built on first use and owned by the font; null when the
  // code has no procedure (or glyphs nest too deeply).
  Type3Char* LoadChar(uint32_t code);

  // The resources of the content that last selected the font (with Tf): where
  // glyphs find what the font's own Resources lack.
  void SetPageResources(PdfDictionary* resources) { pageResources_ = resources; }
  PdfDictionary* GetPageResources() const { return pageResources_; }
  PdfDictionary* GetResources() const { return resources_; }
  const Matrix& GetFontMatrix() const { return fontMatrix_; }
  // True while every glyph built so far is a single image.
  bool AreAllGlyphsImages() const { return allImages_; }

 protected:
  bool OnLoad() override;

 private:
  // Parses the glyph procedure; null when it cannot be had.
  Type3Char* BuildChar(uint32_t code);
  // An uncoloured glyph of one image keeps only the image's bitmap.
  void KeepOnlyImage(Type3Char& glyph);

  int32_t widths_[256] = {};
  PdfDictionary* charProcs_ = nullptr;
  PdfDictionary* pageResources_ = nullptr;
  PdfDictionary* resources_ = nullptr;
  PtrMap glyphs_;
  // Glyphs replaced by a rebuild; kept until the font goes, since a render
  // may still be drawing them.
  PtrList retired_;
  ByteString* differences_ = nullptr;
  FontEncodingId baseEncoding_ = kEncodingBuiltin;
  bool building_[256] = {};
  bool allImages_ = true;
  Matrix fontMatrix_;
};

}  // namespace vz

#endif
