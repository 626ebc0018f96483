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
  if (cidFont_ && vertical_) {
    const uint16_t cid = cidFont_->CIDFromCharCode(GetCode());
    int16_t vx = 0;
    int16_t vy = 0;
    cidFont_->GetVertOrigin(cid, vx, vy);
    originY_ = originX_ - vy * fontSize_ / 1000;
    originX_ = -vx * fontSize_ / 1000;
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
