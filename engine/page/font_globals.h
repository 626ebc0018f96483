#ifndef VZ_ENGINE_PAGE_FONT_GLOBALS_H
#define VZ_ENGINE_PAGE_FONT_GLOBALS_H

// Everything about fonts that no one document owns: the FreeType library for
// embedded programs, the font manager, the CMap cache, the tables the CJK packs
// register and the platform's glyph provider. One instance lives in the page
// module.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/page/cmap_cache.h"
#include "engine/page/font_manager.h"

namespace vz {

class ExternalFontProvider;

// CID collections 1-4: GB1, CNS1, Japan1, Korea1.
constexpr int32_t kCidCharsetCount = 4;

class FontGlobals {
 public:
  FontGlobals();
  ~FontGlobals();
  FontGlobals(const FontGlobals&) = delete;
  FontGlobals& operator=(const FontGlobals&) = delete;

  // The library for embedded programs, made on first use (null when it cannot be).
  FT_Library GetEmbeddedLibrary();
  FontManager* GetFontManager() { return &manager_; }
  CMapCache* GetCMapCache() { return &cmapCache_; }

  ExternalFontProvider* GetExternalFontProvider() const { return provider_; }
  // Replaces any earlier provider (not owned, never destroyed here).
  void SetExternalFontProvider(ExternalFontProvider* provider) { provider_ = provider; }

  // The tables of the predefined CMap packs, by collection 1-4 (not owned).
  void SetPredefinedCMaps(int32_t charset, const PredefinedCMap* list, int32_t count);
  const PredefinedCMap* GetPredefinedCMaps(int32_t charset, int32_t* count) const;
  void SetCidToUnicode(int32_t charset, const uint16_t* table, int32_t count);
  const uint16_t* GetCidToUnicode(int32_t charset, int32_t* count) const;

 private:
  template <class T>
  struct CharsetTable {
    const T* entries = nullptr;
    int32_t count = 0;
  };

  FT_Library library_ = nullptr;
  FontManager manager_;
  CMapCache cmapCache_;
  ExternalFontProvider* provider_ = nullptr;
  CharsetTable<PredefinedCMap> predefinedCMaps_[kCidCharsetCount];
  CharsetTable<uint16_t> cidToUnicode_[kCidCharsetCount];
};

// The page module's font globals, or null when no page module provides them.
FontGlobals* GetFontGlobals();

}  // namespace vz

#endif
