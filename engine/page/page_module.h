#ifndef VZ_ENGINE_PAGE_PAGE_MODULE_H
#define VZ_ENGINE_PAGE_PAGE_MODULE_H

// The engine's page module: the global state of page content. So far it holds
// the font globals; the per-document resource caches and the stock colour
// spaces join it later.

#include "engine/core/base/module_manager.h"
#include "engine/page/font_globals.h"

namespace vz {

class EnginePageModule : public PageModule {
 public:
  EnginePageModule() = default;
  ~EnginePageModule() override = default;

  int IsAvailable() override { return 1; }
  FontGlobals* GetFontGlobals() override { return &fontGlobals_; }
  void SetExternalFontProvider(ExternalFontProvider* provider) override {
    fontGlobals_.SetExternalFontProvider(provider);
  }
  FontManager* SetExternalFontMapper(FontMapper* mapper) override;
  FontManager* GetFontManager() override { return fontGlobals_.GetFontManager(); }
  void ReloadCMaps() override { fontGlobals_.GetCMapCache()->ReloadAll(); }

 private:
  FontGlobals fontGlobals_;
};

// Replaces the global module manager's page module by a new engine page module
// (the slot is left null when memory runs out). False without a manager.
bool CreatePageModule();

}  // namespace vz

#endif
