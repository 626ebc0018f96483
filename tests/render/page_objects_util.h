#ifndef VZ_TESTS_RENDER_PAGE_OBJECTS_UTIL_H
#define VZ_TESTS_RENDER_PAGE_OBJECTS_UTIL_H

// Page objects made by hand for the renderer's tests, with the engine's
// modules installed for the stock colour spaces.

#include <gtest/gtest.h>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/page/color_space.h"
#include "engine/page/content_holder.h"
#include "engine/page/page_module.h"
#include "engine/page/path_object.h"
#include "engine/render/engine_init.h"

namespace vz {
namespace testing_util {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

class EngineModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateModuleManager();
    InstallDefaultModules(GetModuleManager());
  }
  void TearDown() override { DestroyModuleManager(GetModuleManager()); }
};

inline const ColorSpace* StockRgb() {
  return GetModuleManager()->GetPageModule()->GetStockCS(kColorSpaceDeviceRGB);
}

// A filled rectangle (x0, y0)-(x1, y1) in DeviceRGB, added to the holder.
inline PathObject* AddRect(ContentHolder& holder, float x0, float y0, float x1, float y1,
                           float r = 0, float g = 0, float b = 0) {
  PathObject* object = New<PathObject>();
  PathData* path = object->path.New();
  path->AppendRect(x0, y0, x1, y1);
  object->fillMode = kPathFillWinding;
  const float rgb[3] = {r, g, b};
  object->colorState.SetFillColor(StockRgb(), rgb);
  object->SetBBox(FloatRect{x0, x1, y0, y1});
  holder.AddObject(object);
  return object;
}

}  // namespace testing_util
}  // namespace vz

#endif
