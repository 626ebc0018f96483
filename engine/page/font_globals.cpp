/*
 * Keeps the shared font resources: one FreeType library for embedded programs, created on first
 * use, and CMap and CID tables for each charset. Both kinds of table go through the same two
 * templates, so they follow the same range check. Other code reaches the object through
 * GetFontGlobals.
 */
#include "engine/page/font_globals.h"

#include "engine/core/base/module_manager.h"
#include "engine/page/freetype_library.h"

namespace vz {

FontGlobals::FontGlobals() : manager_(this) {}

FontGlobals::~FontGlobals() {
  // Embedded faces belong to fonts, which are gone by now; the library goes
  // first, then the CMap cache and the manager (members, in that order).
  DoneFreeTypeLibrary(library_);
  library_ = nullptr;
}

FT_Library FontGlobals::GetEmbeddedLibrary() {
  // A failed creation leaves library_ null, so the next call tries again.
  if (!library_) library_ = NewFreeTypeLibrary();
  return library_;
}

namespace {

// Charset ids start at 1 and id 1 uses slot 0; the other functions index with charset - 1 only
// after this test.
bool IsCidCharset(int32_t charset) { return charset >= 1 && charset <= kCidCharsetCount; }

template <class Table, class T>
void StoreTable(Table* tables, int32_t charset, const T* entries, int32_t count) {
  if (!IsCidCharset(charset)) return;
  // Only the pointer is stored, so the table must outlive its registration. A null table clears
  // the slot and forces the count to 0.
  tables[charset - 1].entries = entries;
  tables[charset - 1].count = entries ? count : 0;
}

template <class Table>
auto LookUpTable(const Table* tables, int32_t charset, int32_t* count) {
  const bool known = IsCidCharset(charset);
  if (count) *count = known ? tables[charset - 1].count : 0;
  return known ? tables[charset - 1].entries : nullptr;
}

}  // namespace

void FontGlobals::SetPredefinedCMaps(int32_t charset, const PredefinedCMap* list, int32_t count) {
  StoreTable(predefinedCMaps_, charset, list, count);
}

const PredefinedCMap* FontGlobals::GetPredefinedCMaps(int32_t charset, int32_t* count) const {
  return LookUpTable(predefinedCMaps_, charset, count);
}

void FontGlobals::SetCidToUnicode(int32_t charset, const uint16_t* table, int32_t count) {
  StoreTable(cidToUnicode_, charset, table, count);
}

const uint16_t* FontGlobals::GetCidToUnicode(int32_t charset, int32_t* count) const {
  return LookUpTable(cidToUnicode_, charset, count);
}

FontGlobals* GetFontGlobals() {
  ModuleManager* modules = GetModuleManager();
  // Null passes through each stage, so callers must be ready for no globals, as OpenEmbeddedFace
  // is.
  PageModule* pageModule = modules ? modules->GetPageModule() : nullptr;
  return pageModule ? pageModule->GetFontGlobals() : nullptr;
}

}  // namespace vz
