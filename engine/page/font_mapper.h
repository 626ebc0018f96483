#ifndef VZ_ENGINE_PAGE_FONT_MAPPER_H
#define VZ_ENGINE_PAGE_FONT_MAPPER_H

// Choosing a face for a font that has no program of its own.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vz {

class ByteString;
class Document;
class FontManager;

// What a mapper tells the font about its substitute.
struct SubstFontInfo {
  int32_t charset = 0;  // the external provider's answer, 0 when none was asked
  int32_t flags = 0;    // kSubst* bits
  int32_t weight = 0;   // 400 or 700 from the built-in mapper
};

constexpr int32_t kSubstItalic = 0x2;
constexpr int32_t kSubstProviderOutlines = 0x4;
constexpr int32_t kSubstProviderLcd = 0x8;
constexpr int32_t kSubstProviderFullMatrix = 0x10;
constexpr int32_t kSubstNonSymbolic = 0x20;

class FontMapper {
 public:
  virtual ~FontMapper() = default;
  // A face the mapper keeps (the caller never releases it), or null.
  virtual FT_Face MapFont(Document* document, const ByteString* baseFont, bool trueType,
                          uint32_t flags, int32_t weight, int32_t codePage,
                          SubstFontInfo* info) = 0;

  void SetFontManager(FontManager* manager) { manager_ = manager; }
  FontManager* GetFontManager() const { return manager_; }

 protected:
  FontMapper() = default;
  FontManager* manager_ = nullptr;
};

}  // namespace vz

#endif
