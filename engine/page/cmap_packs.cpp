/*
 * Hands each CJK collection's predefined CMaps and CID-to-Unicode table to the font globals under
 * the collection's number, the same number CidToUnicodeMap::Load asks with. The Register functions
 * just forward to the Install ones.
 */
#include "engine/page/cmap_packs.h"

#include "engine/data/cmap_packs.h"
#include "engine/page/char_code_map.h"
#include "engine/page/font_globals.h"

namespace vz {

namespace {

using GetRecords = const PredefinedCMap* (*)(int32_t*);
using GetUnicode = const uint16_t* (*)(int32_t*);

void Install(CIDCharset charset, GetRecords records, GetUnicode unicode) {
  FontGlobals* globals = GetFontGlobals();
  // Without font globals nothing is registered and the caller is not told.
  if (!globals) return;
  int32_t count = 0;
  const PredefinedCMap* list = records(&count);
  globals->SetPredefinedCMaps(static_cast<int32_t>(charset), list, count);
  // count is used twice: the number of records has been passed on before the table's overwrites
  // it.
  const uint16_t* table = unicode(&count);
  globals->SetCidToUnicode(static_cast<int32_t>(charset), table, count);
}

}  // namespace

void InstallGB1CMapPack() { Install(CIDCharset::GB1, GetGB1CMaps, GetGB1CidToUnicode); }
void InstallCNS1CMapPack() { Install(CIDCharset::CNS1, GetCNS1CMaps, GetCNS1CidToUnicode); }
void InstallJapan1CMapPack() { Install(CIDCharset::Japan1, GetJapan1CMaps, GetJapan1CidToUnicode); }
void InstallKorea1CMapPack() { Install(CIDCharset::Korea1, GetKorea1CMaps, GetKorea1CidToUnicode); }

void RegisterGB1CMapPack() { InstallGB1CMapPack(); }
void RegisterCNS1CMapPack() { InstallCNS1CMapPack(); }
void RegisterJapan1CMapPack() { InstallJapan1CMapPack(); }
void RegisterKorea1CMapPack() { InstallKorea1CMapPack(); }

}  // namespace vz
