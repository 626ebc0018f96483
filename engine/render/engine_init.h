#ifndef VZ_ENGINE_RENDER_ENGINE_INIT_H
#define VZ_ENGINE_RENDER_ENGINE_INIT_H

// Turning an empty module manager into a working engine.

namespace vz {

class ModuleManager;

// Installs, in this order, the render module, the page module (font globals
// and stock colour spaces), the JPEG and fax codec modules, each replacing
// what its slot held, and (in the global manager) the system font provider
// for fonts without a program. The JBIG2, JPX and colour-management slots
// keep their null modules. A null manager: nothing.
void InstallDefaultModules(ModuleManager* manager);

}  // namespace vz

#endif
