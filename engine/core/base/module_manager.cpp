#include "engine/core/base/module_manager.h"

namespace vz {
namespace {
ModuleManager* g_moduleManager = nullptr;
}
ModuleManager* GetModuleManager() { return g_moduleManager; }
}  // namespace vz
