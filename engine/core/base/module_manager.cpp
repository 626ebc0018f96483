/*
 * Holds one owned module per slot and the global pointer to the manager. Setters and the
 * destructor go through Replace, which swaps the pointer and deletes the previous module, so a
 * module handed to a setter must come from New and belongs to the manager from then on.
 */
#include "engine/core/base/module_manager.h"

#include "engine/core/base/memory.h"

namespace vz {
namespace {

ModuleManager* g_moduleManager = nullptr;

// The null modules: the interfaces' own answers.
class NullFaxModule final : public FaxModule {};
class NullJpegModule final : public JpegModule {};
class NullJbig2Module final : public Jbig2Module {};
class NullJpxModule final : public JpxModule {};
class NullColorMgmtModule final : public ColorMgmtModule {};
class NullRenderModule final : public RenderModule {};
class NullPageModule final : public PageModule {};

template <class T>
void Replace(T*& slot, T* module) {
  // Installing the module already in the slot must not delete it.
  if (slot == module) return;
  ModuleBase* old = slot;
  // The slot changes before the old module dies, so code run by its destructor finds the new
  // module or null.
  slot = module;
  Delete(old);
}

template <class T>
void Clear(T*& slot) {
  Replace(slot, static_cast<T*>(nullptr));
}

}  // namespace

ModuleManager::ModuleManager() = default;

ModuleManager::~ModuleManager() {
  Clear(fax_);
  Clear(jpeg_);
  Clear(jbig2_);
  Clear(jpx_);
  Clear(colorMgmt_);
  Clear(render_);
  Clear(page_);
}

void ModuleManager::InstallNullModules() {
  SetFaxModule(New<NullFaxModule>());
  SetJpegModule(New<NullJpegModule>());
  SetJbig2Module(New<NullJbig2Module>());
  SetJpxModule(New<NullJpxModule>());
  SetColorMgmtModule(New<NullColorMgmtModule>());
  SetPageModule(New<NullPageModule>());
  SetRenderModule(New<NullRenderModule>());
}

void ModuleManager::ReportMessage(int code, const char* text) {
  if (messageCallback_) messageCallback_(code, text);
}

void ModuleManager::SetFaxModule(FaxModule* module) { Replace(fax_, module); }
void ModuleManager::SetJpegModule(JpegModule* module) { Replace(jpeg_, module); }
void ModuleManager::SetJbig2Module(Jbig2Module* module) { Replace(jbig2_, module); }
void ModuleManager::SetJpxModule(JpxModule* module) { Replace(jpx_, module); }
void ModuleManager::SetColorMgmtModule(ColorMgmtModule* module) { Replace(colorMgmt_, module); }
void ModuleManager::SetRenderModule(RenderModule* module) { Replace(render_, module); }
void ModuleManager::SetPageModule(PageModule* module) { Replace(page_, module); }

ModuleManager* CreateModuleManager() {
  ModuleManager* manager = New<ModuleManager>();
  if (manager) manager->InstallNullModules();
  // Published only once the slots are filled; until then GetModuleManager still gives the earlier
  // value.
  g_moduleManager = manager;
  return manager;
}

ModuleManager* GetModuleManager() { return g_moduleManager; }

void DestroyModuleManager(ModuleManager* manager) {
  if (!manager) return;
  // Cleared first, so module destructors that ask for the global manager get null, not one being
  // torn down.
  if (g_moduleManager == manager) g_moduleManager = nullptr;
  Delete(manager);
}

}  // namespace vz
