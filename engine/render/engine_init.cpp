/*
 * Fills a module manager with the engine's standard modules and, for the global manager only,
 * registers the font provider.
 */
#include "engine/render/engine_init.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/page/gdi_font_provider.h"
#include "engine/page/page_module.h"
#include "engine/render/render_module.h"

namespace vz {

void InstallDefaultModules(ModuleManager* manager) {
  if (!manager) return;
  CreateRenderModule(manager);
  // Must come before the font provider is registered, because that goes into this module.
  manager->SetPageModule(New<EnginePageModule>());
  InstallJpegModule(manager);
  InstallFaxModule(manager);
  // The provider goes into the global manager's page module.
  if (manager == GetModuleManager()) RegisterGdiFontProvider();
}

}  // namespace vz
