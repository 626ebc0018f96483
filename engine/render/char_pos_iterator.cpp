/*
 * Turns one entry of a shown string at a time into what is needed to draw it. The constructor
 * settles what depends on the font alone; Load then fills the code, width, origin and optional
 * transform, and the two glyph getters read that state. Load must therefore have returned true
 * before a getter is called for a character. The iterator keeps the pointers it is given without
 * owning them, so the codes, positions, font and cache must outlive it.
 */
#include "engine/render/char_pos_iterator.h"

#include "engine/page/cid_font.h"
#include "engine/page/font.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/glyph_outline.h"

namespace vz {

CharPosIterator::CharPosIterator(int32_t count, const int32_t* codes, const float* positions,
                                 Font* font, float fontSize, GlyphCache* cache)
    : count_(count), codes_(codes), positions_(positions), font_(font), fontSize_(fontSize),
      cache_(cache) {
  if (font_ && font_->GetFontType() == FontType::CIDFont) {
    cidFont_ = static_cast<const CIDFont*>(font_);
    vertical_ = cidFont_->IsVertWriting();
  }
  usesPdfWidth_ = font_ && font_->GetFontType() != FontType::Type3 && !cidFont_ &&
                  !font_->HasEmbeddedProgram();
}

bool CharPosIterator::Load(int32_t index) {
  code_ = count_ == 1 ? codes_[0] : codes_[index];
  if (code_ < 0) return false;
  width_ = usesPdfWidth_ ? font_->GetCharWidth(GetCode()) : 0;
  originX_ = index == 0 || !positions_ ? 0 : positions_[index - 1];
  originY_ = 0;
  hasCharTransform_ = false;
  if (!cidFont_) return true;
  const uint16_t cid = cidFont_->CIDFromCharCode(GetCode());
  if (vertical_) {
    int16_t vx = 0;
    int16_t vy = 0;
    cidFont_->GetVertOrigin(cid, vx, vy);
    // In vertical writing the offset belongs to y, so originY_ has to be taken from originX_
    // before the next line overwrites it. With vy 880, size 10 and offset -10 it becomes -10 - 8.8
    // = -18.8.
    originY_ = originX_ - vy * fontSize_ / 1000;
    originX_ = -vx * fontSize_ / 1000;
  }
  // A Japan1 font without a program draws the horizontal character of a
  // vertical form (and the slash for the backslash): turned, moved or mirrored.
  if (const int8_t* t = cidFont_->GetJapan1VerticalTransform(cid)) {
    charTransform_.Set(t[0] / 127.0f, t[1] / 127.0f, t[2] / 127.0f, t[3] / 127.0f, 0, 0);
    originX_ += t[4] * fontSize_ / 127;
    originY_ += t[5] * fontSize_ / 127;
    hasCharTransform_ = true;
  }
  return true;
}

GlyphBitmap* CharPosIterator::GetGlyphBitmap(const Matrix& glyphMatrix, int32_t antiAlias) const {
  if (!cache_) return nullptr;
  Matrix matrix = glyphMatrix;
  if (hasCharTransform_) {
    matrix = charTransform_;
    matrix.Concat(glyphMatrix);
  }
  return cache_->LoadGlyphBitmap(font_, GetCode(), matrix, width_, antiAlias);
}

const PathData* CharPosIterator::GetGlyphPath(Matrix& placement, PathData** owned) const {
  *owned = nullptr;
  placement = hasCharTransform_ ? charTransform_ : Matrix();
  placement.ConcatValues(fontSize_, 0, 0, fontSize_, originX_, originY_);
  if (cache_) return cache_->LoadGlyphPath(font_, GetCode(), width_);
  *owned = BuildGlyphPath(font_, GetCode(), width_);
  return *owned;
}

}  // namespace vz
