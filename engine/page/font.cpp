/*
 * Holds what the PDF font kinds share: reading the descriptor, opening an embedded program as a
 * FreeType face and filling in missing metrics. Load reads the base name, then hands over to the
 * subclass through OnLoad. A set fontFile_ means that face_ reads from its bytes and belongs to
 * this font, which the destructor relies on. Metrics are in 1/1000 of the text size, so values
 * from a face pass through FontUnitsTo1000.
 */
#include "engine/page/font.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/page/font_globals.h"
#include "engine/page/freetype_library.h"

namespace vz {

namespace {

int16_t ClampInt16(int64_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// An expected decoded size from the Length1-3 entries: a hint only, so a
// nonsensical sum is no hint at all.
uint32_t ExpectedProgramSize(const PdfDictionary* dict) {
  // Summed in 64 bits because three large 32-bit lengths could overflow; negative ones are left
  // out.
  int64_t total = 0;
  for (const char* key : {"Length1", "Length2", "Length3"}) {
    const int32_t value = dict->GetInteger(key);
    if (value > 0) total += value;
  }
  constexpr int64_t kMostExpected = 64 << 20;
  return total > kMostExpected ? 0 : static_cast<uint32_t>(total);
}

}  // namespace

Font::Font(Document* document, PdfDictionary* fontDict, FontType type)
    : document_(document), fontType_(type), fontDict_(fontDict) {}

Font::~Font() {
  if (fontFile_) {
    // The face is closed before fontFile_ is deleted, since FreeType reads from that buffer for as
    // long as the face is open.
    if (face_) FT_Done_Face(face_);  // the font's own face; a substitute is the mapper's
    Delete(fontFile_);
  }
  face_ = nullptr;
  fontFile_ = nullptr;
  Delete(substInfo_);
  substInfo_ = nullptr;
}

uint32_t Font::GetNextChar(ByteStringView string, int32_t& offset) const {
  if (offset < 0 || offset >= string.GetLength()) {
    // The offset moves even outside the string, and the 0 returned there looks like a real code 0,
    // so callers must test the offset to find the end.
    ++offset;
    return 0;
  }
  return string[offset++];
}

int32_t Font::AppendChar(ByteString& out, uint32_t code) const {
  out += static_cast<char>(code & 0xFF);
  return 1;
}

bool Font::Load() {
  if (!fontDict_) return false;
  baseFont_ = fontDict_->GetString("BaseFont");
  return OnLoad();
}

void Font::LoadFontDescriptor(PdfDictionary* descriptor) {
  if (!descriptor) return;
  flags_ = static_cast<uint32_t>(descriptor->GetInteger("Flags", kFontFlagNonsymbolic));
  if (descriptor->GetNumber("ItalicAngle") < 0) flags_ |= kFontFlagItalic;
  fontWeight_ = descriptor->GetInteger("FontWeight");
  ascent_ = descriptor->GetInteger("Ascent");
  descent_ = descriptor->GetInteger("Descent");
  if (descent_ > 10) descent_ = -descent_;  // a positive descent is a depth
  stemV_ = descriptor->GetInteger("StemV");
  if (stemV_ > 200) flags_ |= kFontFlagForceBold;
  if (PdfArray* box = descriptor->GetArray("FontBBox")) {
    fontBBox_.left = box->GetInteger(0);
    fontBBox_.bottom = box->GetInteger(1);
    fontBBox_.right = box->GetInteger(2);
    fontBBox_.top = box->GetInteger(3);
  }

  // The first stream present is the only one tried; if it fails to load or open, the font has no
  // embedded face.
  PdfStream* program = descriptor->GetStream("FontFile");
  if (!program) program = descriptor->GetStream("FontFile2");
  if (!program) program = descriptor->GetStream("FontFile3");
  if (!program) return;
  // Owned for the scope: loading may unwind when memory runs out.
  OwnedNew<StreamAccess> access(New<StreamAccess>());
  if (!access) return;
  if (!access->LoadAllData(program, false, ExpectedProgramSize(program->GetDict()))) return;
  FT_Face face = OpenEmbeddedFace(access->GetData(), access->GetSize());
  if (!face) return;
  // Ownership passes only once the face has opened; on a failure above, access frees the data and
  // fontFile_ stays null.
  fontFile_ = access.Release();
  face_ = face;
}

void Font::CheckFontMetrics() {
  // An all-zero box counts as missing. With a face, ascent and descent are then replaced too, even
  // if the descriptor gave them.
  if (fontBBox_.left == 0 && fontBBox_.top == 0 && fontBBox_.right == 0 &&
      fontBBox_.bottom == 0) {
    if (face_) {
      fontBBox_.left = FontUnitsTo1000(face_->bbox.xMin, face_);
      fontBBox_.bottom = FontUnitsTo1000(face_->bbox.yMin, face_);
      fontBBox_.right = FontUnitsTo1000(face_->bbox.xMax, face_);
      fontBBox_.top = FontUnitsTo1000(face_->bbox.yMax, face_);
      ascent_ = FontUnitsTo1000(face_->ascender, face_);
      descent_ = FontUnitsTo1000(face_->descender, face_);
    } else {
      bool first = true;
      for (uint32_t code = 0; code < 256; ++code) {
        GlyphBox box;
        GetCharBBox(code, box);
        if (box.left == box.right) continue;
        // The first box with a width seeds the union. Starting from the zero box would pull the
        // origin in, so glyphs spanning 50 to 600 would give a left edge of 0.
        if (first) {
          fontBBox_ = box;
          first = false;
          continue;
        }
        if (box.left < fontBBox_.left) fontBBox_.left = box.left;
        if (box.top > fontBBox_.top) fontBBox_.top = box.top;
        if (box.right > fontBBox_.right) fontBBox_.right = box.right;
        if (box.bottom < fontBBox_.bottom) fontBBox_.bottom = box.bottom;
      }
    }
  }
  if (ascent_ == 0 && descent_ == 0) {
    GlyphBox box;
    GetCharBBox('A', box);
    // A box without height gives no measure, so the edge of the font box stands in; the same goes
    // for the descent.
    ascent_ = box.top == box.bottom ? fontBBox_.top : box.top;
    GetCharBBox('g', box);
    descent_ = box.bottom == box.top ? fontBBox_.bottom : box.bottom;
  }
}

FT_Face OpenEmbeddedFace(const uint8_t* data, uint32_t size) {
  FontGlobals* globals = GetFontGlobals();
  if (!globals) return nullptr;
  return OpenScalableFace(globals->GetEmbeddedLibrary(), data, size, 0);
}

// Adding half the em before dividing rounds positive values to the nearest: 1490 units at 2048 per
// em give 1491024 / 2048 = 728, where plain division gives 727.
int16_t FontUnitsTo1000(int64_t value, FT_Face face) {
  const int64_t upem = face ? face->units_per_EM : 0;
  if (upem == 0) return ClampInt16(value);
  return ClampInt16((value * 1000 + upem / 2) / upem);
}

}  // namespace vz
