#ifndef VZ_ENGINE_PAGE_PAGE_MODULE_H
#define VZ_ENGINE_PAGE_PAGE_MODULE_H

// The engine's page module: the global state of page content (the font
// globals and the four stock colour spaces) and the maker of each document's
// resource caches.

#include "engine/core/base/module_manager.h"
#include "engine/page/font_globals.h"
#include "engine/page/stock_color_spaces.h"

namespace vz {

class EnginePageModule : public PageModule {
 public:
  EnginePageModule() = default;
  ~EnginePageModule() override = default;

  int IsAvailable() override { return 1; }
  // A new, empty set of caches (null without memory).
  DocPageData* CreateDocData(Document* document) override;
  // Releases every resource of the document's caches, then the caches.
  void ReleaseDocData(Document* document) override;
  FontGlobals* GetFontGlobals() override { return &fontGlobals_; }
  void SetExternalFontProvider(ExternalFontProvider* provider) override {
    fontGlobals_.SetExternalFontProvider(provider);
  }
  FontManager* SetExternalFontMapper(FontMapper* mapper) override;
  FontManager* GetFontManager() override { return fontGlobals_.GetFontManager(); }
  void ReloadCMaps() override { fontGlobals_.GetCMapCache()->ReloadAll(); }
  ColorSpace* GetStockCS(int family) override { return stockSpaces_.Get(family); }

 private:
  FontGlobals fontGlobals_;
  StockColorSpaces stockSpaces_;
};

// Replaces the global module manager's page module by a new engine page module
// (the slot is left null when memory runs out). False without a manager.
bool CreatePageModule();

}  // namespace vz

#endif
