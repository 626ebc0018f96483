/*
 * Checks the global module manager: what a new one holds, how modules are installed, replaced and
 * deleted, where messages go and what happens when memory runs out. A new manager fills its slots
 * with null modules, real objects that answer 0, so a slot can be called before anything is
 * installed; a failed allocation or installation leaves the slot itself null. Messages are
 * gathered in g_messages and module lifetimes in g_counters. The fixture requires that no global
 * manager exists before a test and destroys the current one afterwards.
 */
#include "engine/core/base/module_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/memory.h"
#include "tests/core/base/failing_allocator.h"

namespace vz {
namespace {

struct Message {
  int code;
  std::string text;
  // Tells a null text from an empty one, since both are stored in text as an empty string.
  bool hadText;
};
std::vector<Message> g_messages;

void Record(int code, const char* text) {
  g_messages.push_back({code, text ? text : "", text != nullptr});
}

// Every test leaves no global manager behind, so that other tests see the
// state before creation.
class ModuleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    // A failure here skips the test body, so a manager left over from elsewhere cannot distort the
    // results.
    ASSERT_EQ(GetModuleManager(), nullptr);
  }
  void TearDown() override {
    // A test may already have destroyed its manager; GetModuleManager then gives null, which
    // DestroyModuleManager accepts.
    DestroyModuleManager(GetModuleManager());
    EXPECT_EQ(GetModuleManager(), nullptr);
  }
};

// The engine is built without RTTI, so the sanitizer's vptr check cannot see
// the type of module objects the engine made; calls on them opt out of it.
#define VZ_CALLS_ENGINE_VIRTUALS __attribute__((no_sanitize("vptr")))

// Turns a pointer into a number, null becoming 0, so that pointers and integer answers fit into
// one table.
template <class T>
intptr_t Bits(T* pointer) {
  return reinterpret_cast<intptr_t>(pointer);
}

// Every answer of every null module, with one name per answer; all must be 0.
VZ_CALLS_ENGINE_VIRTUALS std::vector<std::pair<const char*, intptr_t>> NullAnswers(
    ModuleManager* manager) {
  const uint8_t data[] = {1, 2, 3};
  // The 9s here and the 7 in width are marks: a null module that wrote to its output would change
  // them.
  uint8_t dest[4] = {9, 9, 9, 9};
  uint32_t width = 7;
  FaxModule* fax = manager->GetFaxModule();
  JpegModule* jpeg = manager->GetJpegModule();
  Jbig2Module* jbig2 = manager->GetJbig2Module();
  JpxModule* jpx = manager->GetJpxModule();
  ColorMgmtModule* cms = manager->GetColorMgmtModule();
  RenderModule* render = manager->GetRenderModule();
  PageModule* page = manager->GetPageModule();
  // The results of these calls are not looked at; they must cope with the null arguments and leave
  // the marks alone.
  jpx->GetInfo(nullptr, &width, nullptr, nullptr);
  jpx->Decode(nullptr, dest, 4);
  jpx->DestroyDecoder(nullptr);
  cms->GetInfo(nullptr, nullptr);
  cms->Translate(nullptr, dest, data, 1);
  cms->DestroyTransform(nullptr);
  render->DestroyDocRenderData(nullptr);
  render->DestroyPageCache(nullptr);
  page->ReleaseDocData(nullptr);
  page->SetExternalFontProvider(nullptr);
  page->ReloadCMaps();
  // Entries in braces are evaluated in order, so the calls above and the jbig2 Decode entry have
  // run by the time the "jpx wrote nothing" entry looks at the marks. A write to dest[0] by jbig2
  // or cms would therefore show up under that name as well.
  return {
      {"fax IsAvailable", fax->IsAvailable()},
      {"fax CreateDecoder", Bits(fax->CreateDecoder())},
      {"jpeg IsAvailable", jpeg->IsAvailable()},
      {"jpeg CreateDecoder", Bits(jpeg->CreateDecoder())},
      {"jbig2 IsAvailable", jbig2->IsAvailable()},
      {"jbig2 Decode", jbig2->Decode(data, 3, nullptr, 0, 8, 1, dest, 4)},
      {"jpx IsAvailable", jpx->IsAvailable()},
      {"jpx CreateDecoder", Bits(jpx->CreateDecoder(data, 3))},
      {"jpx wrote nothing", width != 7 || dest[0] != 9},
      {"cms IsAvailable", cms->IsAvailable()},
      {"cms CreateTransform", Bits(cms->CreateTransform(data, 3, 3))},
      {"render IsAvailable", render->IsAvailable()},
      {"render CreateDocRenderData", Bits(render->CreateDocRenderData())},
      {"render GetGlobalRenderData", Bits(render->GetGlobalRenderData())},
      {"render CreatePageCache", Bits(render->CreatePageCache(nullptr))},
      {"render CreateImageLoader", Bits(render->CreateImageLoader(nullptr, nullptr))},
      {"page IsAvailable", page->IsAvailable()},
      {"page CreateDocData", Bits(page->CreateDocData(nullptr))},
      {"page GetFontGlobals", Bits(page->GetFontGlobals())},
      {"page SetExternalFontMapper", Bits(page->SetExternalFontMapper(nullptr))},
      {"page GetFontManager", Bits(page->GetFontManager())},
      {"page GetStockCS", Bits(page->GetStockCS(1)) | Bits(page->GetStockCS(2)) |
                              Bits(page->GetStockCS(3)) | Bits(page->GetStockCS(11))},
  };
}

// These wrappers carry the attribute for the test bodies, which do not have it and so should not
// make the virtual calls themselves.
VZ_CALLS_ENGINE_VIRTUALS int Available(FaxModule* m) { return m->IsAvailable(); }
VZ_CALLS_ENGINE_VIRTUALS int Available(Jbig2Module* m) { return m->IsAvailable(); }
VZ_CALLS_ENGINE_VIRTUALS int Available(JpxModule* m) { return m->IsAvailable(); }
VZ_CALLS_ENGINE_VIRTUALS int Available(ColorMgmtModule* m) { return m->IsAvailable(); }
VZ_CALLS_ENGINE_VIRTUALS int Available(RenderModule* m) { return m->IsAvailable(); }

TEST_F(ModuleManagerTest, FreshManagerHoldsNullModules) {
  ModuleManager* manager = CreateModuleManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetModuleManager(), manager);

  ASSERT_NE(manager->GetFaxModule(), nullptr);
  ASSERT_NE(manager->GetJpegModule(), nullptr);
  ASSERT_NE(manager->GetJbig2Module(), nullptr);
  ASSERT_NE(manager->GetJpxModule(), nullptr);
  ASSERT_NE(manager->GetColorMgmtModule(), nullptr);
  ASSERT_NE(manager->GetRenderModule(), nullptr);
  ASSERT_NE(manager->GetPageModule(), nullptr);
  for (const auto& answer : NullAnswers(manager)) EXPECT_EQ(answer.second, 0) << answer.first;
}

TEST_F(ModuleManagerTest, ReportMessageGoesToTheCallbackOnly) {
  // The manager is made before the failing allocator is put in place, so its memory comes from the
  // default manager, which is current again when TearDown destroys it.
  ModuleManager* manager = CreateModuleManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetMessageCallback(), nullptr);
  manager->ReportMessage(1, nullptr);  // no callback: nothing happens
  EXPECT_TRUE(g_messages.empty());

  manager->SetMessageCallback(Record);
  manager->ReportMessage(2, "Unsupported Blend Type");
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].code, 2);
  EXPECT_EQ(g_messages[0].text, "Unsupported Blend Type");

  // An allocation failure reports code 1 without text, only when asked to.
  testing_support::FailingAllocatorScope failing(0);
  EXPECT_EQ(MemAllocEx(64, 0), nullptr);
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(MemAllocEx(64, MemFlagReportFailure), nullptr);
  EXPECT_EQ(MemRealloc(nullptr, 64, MemFlagReportFailure), nullptr);
  // One message came from the direct call and two from the flagged requests; the unflagged one
  // added none.
  ASSERT_EQ(g_messages.size(), 3u);
  EXPECT_EQ(g_messages[1].code, 1);
  EXPECT_FALSE(g_messages[1].hadText);
}

TEST_F(ModuleManagerTest, FailureReportWithoutManagerDoesNothing) {
  testing_support::FailingAllocatorScope failing(0);
  EXPECT_EQ(MemAllocEx(64, MemFlagReportFailure), nullptr);
  // With no global manager there is no callback to reach, so this must return quietly.
  ReportOutOfMemory();
  EXPECT_TRUE(g_messages.empty());
}

// Totals over both counting classes; made minus deleted is the number still alive.
struct Counters {
  int made = 0;
  int deleted = 0;
};
Counters g_counters;

class CountingFax : public FaxModule {
 public:
  CountingFax() { ++g_counters.made; }
  ~CountingFax() override { ++g_counters.deleted; }
  int IsAvailable() override { return 1; }
};

class CountingRender : public RenderModule {
 public:
  CountingRender() { ++g_counters.made; }
  ~CountingRender() override { ++g_counters.deleted; }
  int IsAvailable() override { return 1; }
};

TEST_F(ModuleManagerTest, InstallingReplacesAndDeletes) {
  g_counters = Counters();
  ModuleManager* manager = CreateModuleManager();
  ASSERT_NE(manager, nullptr);
  // The manager takes ownership: it deletes the module on replacement or when it is destroyed
  // itself, so the test must not.
  manager->SetFaxModule(New<CountingFax>());
  EXPECT_EQ(Available(manager->GetFaxModule()), 1);
  manager->SetFaxModule(New<CountingFax>());  // the first one is deleted
  EXPECT_EQ(g_counters.made, 2);
  EXPECT_EQ(g_counters.deleted, 1);
  // If the old module were deleted without comparing pointers, the slot would be left pointing at
  // freed memory.
  manager->SetFaxModule(manager->GetFaxModule());  // the same module stays
  EXPECT_EQ(g_counters.deleted, 1);

  manager->SetRenderModule(New<CountingRender>());
  EXPECT_EQ(Available(manager->GetRenderModule()), 1);
  // The slots nobody installs keep their null modules.
  EXPECT_EQ(Available(manager->GetJbig2Module()), 0);
  EXPECT_EQ(Available(manager->GetJpxModule()), 0);
  EXPECT_EQ(Available(manager->GetColorMgmtModule()), 0);

  manager->SetPageModule(nullptr);  // a failed installer leaves the slot null
  EXPECT_EQ(manager->GetPageModule(), nullptr);

  DestroyModuleManager(manager);  // deletes what it holds
  // Two fax modules and one render module were made. The first fax went when it was replaced, the
  // other two with the manager, whose null page slot must not get in the way.
  EXPECT_EQ(g_counters.deleted, 3);
  EXPECT_EQ(GetModuleManager(), nullptr);
}

TEST_F(ModuleManagerTest, SecondCreationReplacesTheGlobalPointer) {
  ModuleManager* first = CreateModuleManager();
  ModuleManager* second = CreateModuleManager();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(GetModuleManager(), second);
  EXPECT_NE(first->GetFaxModule(), nullptr);  // the first stays allocated and usable
  // Destroying a manager that is no longer the global one must leave the global pointer alone;
  // second is left for TearDown.
  DestroyModuleManager(first);
  EXPECT_EQ(GetModuleManager(), second);
  DestroyModuleManager(nullptr);
}

TEST_F(ModuleManagerTest, AllocationFailures) {
  {
    // This scope sits in its own block because it must end before the next begins: both use the
    // same static count and set the current memory manager, and the destructor resets both.
    testing_support::FailingAllocatorScope failing(0);
    EXPECT_EQ(CreateModuleManager(), nullptr);
    EXPECT_EQ(GetModuleManager(), nullptr);
  }
  // The manager itself, then three of its modules: the rest of the slots stay null.
  testing_support::FailingAllocatorScope failing(4);
  ModuleManager* manager = CreateModuleManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->GetFaxModule(), nullptr);
  EXPECT_NE(manager->GetJpegModule(), nullptr);
  EXPECT_NE(manager->GetJbig2Module(), nullptr);
  EXPECT_EQ(manager->GetJpxModule(), nullptr);
  EXPECT_EQ(manager->GetColorMgmtModule(), nullptr);
  EXPECT_EQ(manager->GetPageModule(), nullptr);
  EXPECT_EQ(manager->GetRenderModule(), nullptr);
  manager->ReportMessage(1, nullptr);
  // The manager has to go before failing does, because its memory came from that scope's
  // allocator; waiting for TearDown would be too late. The null slots must be tolerated here.
  DestroyModuleManager(manager);
}

}  // namespace
}  // namespace vz
