#ifndef VZ_ENGINE_PAGE_CMAP_PACKS_H
#define VZ_ENGINE_PAGE_CMAP_PACKS_H

// Registration of the predefined CJK CMap packs: the application calls these
// once at start-up; a pack not registered does not exist for the engine.
// Registration changes no map already cached (see CMapCache::ReloadAll).

namespace vz {

void RegisterGB1CMapPack();
void RegisterCNS1CMapPack();
void RegisterJapan1CMapPack();
void RegisterKorea1CMapPack();

void InstallGB1CMapPack();
void InstallCNS1CMapPack();
void InstallJapan1CMapPack();
void InstallKorea1CMapPack();

}  // namespace vz

#endif
