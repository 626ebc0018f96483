#ifndef VZ_TESTS_SUPPORT_FUZZ_INPUT_H
#define VZ_TESTS_SUPPORT_FUZZ_INPUT_H

// What the fuzz targets of page content share: the engine set up once, and an
// input split at a marker line into a text head and a data tail.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/page/page_module.h"

namespace vz_test {

// The module manager, the stream codecs and the page module, made on the
// first call; false when they could not be.
inline bool PageEngineReady() {
  static const bool ready = [] {
    vz::CreateModuleManager();
    vz::InstallStreamCodecs();
    return vz::CreatePageModule();
  }();
  return ready;
}

// The input before the marker and after it (empty without the marker).
struct SplitInput {
  SplitInput(const uint8_t* data, size_t size, const char* marker) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t at = input.find(marker);
    head = input.substr(0, at);
    if (at != std::string::npos) tail = input.substr(at + std::strlen(marker));
  }
  std::string head;
  std::string tail;
};

}  // namespace vz_test

#endif
