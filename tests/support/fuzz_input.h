#ifndef VZ_TESTS_SUPPORT_FUZZ_INPUT_H
#define VZ_TESTS_SUPPORT_FUZZ_INPUT_H

// What the fuzz targets of page content share: the engine set up once, an
// input split at a marker line into a text head and a data tail, and a
// page's content parsed to its end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/page/page_module.h"
#include "engine/page/pause_handler.h"

namespace vz_test {

// The module manager, the stream codecs, the fax and JPEG modules and the
// page module, made on the first call; false when they could not be.
inline bool PageEngineReady() {
  static const bool ready = [] {
    vz::CreateModuleManager();
    vz::InstallStreamCodecs();
    vz::InstallFaxModule(vz::GetModuleManager());
    vz::InstallJpegModule(vz::GetModuleManager());
    return vz::CreatePageModule();
  }();
  return ready;
}

// The input before the marker and after it (empty without the marker).
struct SplitInput {
  SplitInput(const uint8_t* data, size_t size, const char* marker)
      : SplitInput(std::string(reinterpret_cast<const char*>(data), size), marker) {}
  SplitInput(const std::string& input, const char* marker) {
    const size_t at = input.find(marker);
    head = input.substr(0, at);
    if (at != std::string::npos) tail = input.substr(at + std::strlen(marker));
  }
  std::string head;
  std::string tail;
};

// Asks for a pause after every block.
class AlwaysPause : public vz::PauseHandler {
 public:
  int32_t NeedToPauseNow() override { return 1; }
};

// Parses the loaded page's content with the parser to the end, pausing as
// the handler asks (null: never); the final status, and how many times the
// parse was continued.
inline vz::ProgressiveStatus ParsePageToEnd(vz::ContentParser& parser, vz::Page& page,
                                            vz::PauseHandler* pause,
                                            const vz::ParseOptions* options = nullptr,
                                            int* continues = nullptr) {
  vz::ProgressiveStatus status = parser.Start(&page, pause, options);
  while (status == vz::ProgressiveStatus::ToBeContinued) {
    if (continues) ++*continues;
    status = parser.Continue(pause);
  }
  return status;
}

}  // namespace vz_test

#endif
