#include "engine/page/page_module.h"

#include "engine/core/base/memory.h"

namespace vz {

FontManager* EnginePageModule::SetExternalFontMapper(FontMapper* mapper) {
  FontManager* manager = fontGlobals_.GetFontManager();
  manager->SetExternalMapper(mapper);
  if (mapper) mapper->SetFontManager(manager);
  return manager;
}

bool CreatePageModule() {
  ModuleManager* modules = GetModuleManager();
  if (!modules) return false;
  modules->SetPageModule(New<EnginePageModule>());
  return true;
}

}  // namespace vz
