#include "engine/core/codec/jpeg_module.h"

#include "engine/core/base/memory.h"
#include "engine/core/codec/dct_scanline_decoder.h"

namespace vz {

ScanlineDecoder* JpegCodecModule::CreateDecoder() { return New<DctScanlineDecoder>(); }

void InstallJpegModule(ModuleManager* manager) {
  if (!manager) return;
  // The old module goes first, so that a failed allocation leaves the slot null.
  manager->SetJpegModule(nullptr);
  manager->SetJpegModule(New<JpegCodecModule>());
}

}  // namespace vz
