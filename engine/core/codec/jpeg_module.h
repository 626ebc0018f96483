#ifndef VZ_ENGINE_CORE_CODEC_JPEG_MODULE_H
#define VZ_ENGINE_CORE_CODEC_JPEG_MODULE_H

#include "engine/core/base/module_manager.h"

namespace vz {

// The JPEG codec module: its decoders are DctScanlineDecoder objects.
class JpegCodecModule : public JpegModule {
 public:
  int IsAvailable() override { return 1; }
  // A new decoder, not yet created (the caller calls ScanlineDecoder::Create),
  // or null when memory runs out.
  ScanlineDecoder* CreateDecoder() override;
};

// Replaces the manager's JPEG module by a JpegCodecModule (the slot is left null
// when the allocation fails). A null manager: nothing.
void InstallJpegModule(ModuleManager* manager);

}  // namespace vz

#endif
