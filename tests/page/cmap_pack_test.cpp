// The predefined CMap packs and the CMap cache, with the page module's font
// globals installed.

#include <gtest/gtest.h>

#include "engine/core/base/module_manager.h"
#include "engine/page/char_code_map.h"
#include "engine/page/cid_to_unicode_map.h"
#include "engine/page/cmap_cache.h"
#include "engine/page/cmap_packs.h"
#include "engine/page/font_globals.h"
#include "engine/page/page_module.h"

namespace vz {
namespace {

// Sets up a fresh page module for each test, so packs registered and maps cached by one test do
// not reach the next. The cache test depends on this, as it expects to start with no pack.
class CMapPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetModuleManager()) CreateModuleManager();
    ASSERT_TRUE(CreatePageModule());
    // Borrowed from the font globals, so it must not be used after TearDown has destroyed the
    // module manager.
    cache_ = GetFontGlobals()->GetCMapCache();
  }
  void TearDown() override { DestroyModuleManager(GetModuleManager()); }
  void RegisterAll() {
    RegisterGB1CMapPack();
    RegisterCNS1CMapPack();
    RegisterJapan1CMapPack();
    RegisterKorea1CMapPack();
  }
  CMapCache* cache_ = nullptr;
};

TEST_F(CMapPackTest, PredefinedMapsGiveThePublishedCids) {
  // Packs come before the first lookup, because a map that is already cached does not pick up a
  // pack registered later.
  RegisterAll();
  struct Case {
    const char* cmap;
    uint32_t code;
    // CID 0 is the answer for a code that has no record, as in the last row.
    uint16_t cid;
  } cases[] = {
      {"90ms-RKSJ-H", 0x41, 264},     {"90ms-RKSJ-H", 0x8140, 633},
      {"90ms-RKSJ-V", 0x8141, 7887},  // vertical form over the horizontal record
      {"90ms-RKSJ-V", 0x889F, 1125},  // found through the base record
      {"90msp-RKSJ-H", 0x8140, 633},  {"UniJIS-UCS2-H", 0x3042, 843},
      {"UniJIS-UTF16-H", 0x3042, 843}, {"GBK-EUC-H", 0xB0A1, 940},
      {"GBK2K-H", 0xB0A1, 940},      // GBK2K-H is based on GBK-EUC-H
      {"GBK2K-H", 0x81308436, 22354}, // a four-byte code
      {"ETen-B5-H", 0xA440, 595},     {"KSC-EUC-H", 0xB0A1, 1086},
      {"UniKS-UCS2-H", 0xAC00, 1086}, {"Identity-H", 0x1234, 0x1234},
      {"90ms-RKSJ-H", 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmap);
    CharCodeMap* map = cache_->GetPredefinedCMap(c.cmap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->CIDFromCharCode(c.code), c.cid) << std::hex << c.code;
  }
  CharCodeMap* rksj = cache_->GetPredefinedCMap("90ms-RKSJ-H");
  const uint8_t text[] = {0x41, 0x81, 0x40};
  int32_t offset = 0;
  // The offset carries over between the two calls: the first takes one byte, the second the
  // remaining two.
  EXPECT_EQ(rksj->CIDFromCharCode(rksj->GetNextChar(text, 3, offset)), 264);
  EXPECT_EQ(rksj->CIDFromCharCode(rksj->GetNextChar(text, 3, offset)), 633);
}

TEST_F(CMapPackTest, CacheKeepsMapsUntilReloaded) {
  CharCodeMap* early = cache_->GetPredefinedCMap("90ms-RKSJ-V");
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->CIDFromCharCode(0x8140), 0x8140);  // no pack yet: codes map to themselves
  RegisterJapan1CMapPack();
  EXPECT_EQ(cache_->GetPredefinedCMap("90ms-RKSJ-V"), early);
  EXPECT_EQ(early->CIDFromCharCode(0x8140), 0x8140);
  cache_->ReloadAll();
  // ReloadAll refreshes the map in place, so the pointer obtained before it stays good and now
  // answers from the pack.
  EXPECT_EQ(early->CIDFromCharCode(0x8140), 633);

  CharCodeMap* slashed = cache_->GetPredefinedCMap("/GBK-EUC-H");
  CharCodeMap* plain = cache_->GetPredefinedCMap("GBK-EUC-H");
  // The name is used as given, slash included, so the two spellings are cached as separate maps
  // with the same content scheme.
  EXPECT_NE(slashed, plain);
  EXPECT_EQ(slashed->GetScheme(), plain->GetScheme());
  // An unknown name still gives a map object, so callers must ask IsLoaded and not test for null.
  EXPECT_FALSE(cache_->GetPredefinedCMap("Nonsense-H")->IsLoaded());
}

TEST_F(CMapPackTest, CidToUnicodeStopsAtSupplementZero) {
  RegisterAll();
  CidToUnicodeMap* gb = cache_->GetCIDToUnicodeMap(1);
  ASSERT_TRUE(gb->HasTable());
  // CID 7716 is the last one with a Unicode value in this table; from the next one on, Lookup
  // gives 0.
  EXPECT_EQ(gb->Lookup(7717), 0);
  EXPECT_NE(gb->Lookup(7716), 0);
  EXPECT_EQ(gb->Lookup(1), 0x20);
  EXPECT_EQ(cache_->GetCIDToUnicodeMap(3)->Lookup(843), 0x3042);
  EXPECT_EQ(cache_->GetCIDToUnicodeMap(3)->Lookup(8284), 0);
  EXPECT_EQ(cache_->GetCIDToUnicodeMap(4)->Lookup(1086), 0xAC00);
  EXPECT_EQ(cache_->GetCIDToUnicodeMap(2)->Lookup(595), 0x4E00);
  CidToUnicodeMap* ucs = cache_->GetCIDToUnicodeMap(5);
  // Set 5 has no table because its CIDs already are Unicode values, so Lookup returns its
  // argument.
  EXPECT_FALSE(ucs->HasTable());
  EXPECT_EQ(ucs->Lookup(0x4E00), 0x4E00);
  // The set numbers end at 5, and a larger one gives null.
  EXPECT_EQ(cache_->GetCIDToUnicodeMap(6), nullptr);
}

}  // namespace
}  // namespace vz
