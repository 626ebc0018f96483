/*
 * Hands a document its page caches and takes them back, links an external font mapper to the font
 * manager, and installs the engine's page module in the global manager.
 */
#include "engine/page/page_module.h"

#include "engine/core/base/memory.h"
#include "engine/core/parser/document.h"
#include "engine/page/doc_page_data.h"

namespace vz {

FontManager* EnginePageModule::SetExternalFontMapper(FontMapper* mapper) {
  FontManager* manager = fontGlobals_.GetFontManager();
  manager->SetExternalMapper(mapper);
  // A null mapper still reaches the manager, but there is nothing to link back.
  if (mapper) mapper->SetFontManager(manager);
  return manager;
}

DocPageData* EnginePageModule::CreateDocData(Document*) { return New<DocPageData>(); }

void EnginePageModule::ReleaseDocData(Document* document) {
  if (!document) return;
  Delete(document->GetPageData());
  // Faces shared with other documents stay; this document's last ones go.
  fontGlobals_.GetFontManager()->ReleaseUserFaces(document);
}

bool CreatePageModule() {
  ModuleManager* modules = GetModuleManager();
  if (!modules) return false;
  modules->SetPageModule(New<EnginePageModule>());
  return true;
}

}  // namespace vz
