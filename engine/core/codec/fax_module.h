#ifndef VZ_ENGINE_CORE_CODEC_FAX_MODULE_H
#define VZ_ENGINE_CORE_CODEC_FAX_MODULE_H

#include "engine/core/base/module_manager.h"

namespace vz {

// The CCITT fax codec module: its decoders are FaxScanlineDecoder objects.
class FaxCodecModule : public FaxModule {
 public:
  int IsAvailable() override { return 1; }
  // A new decoder, not yet created (the caller calls ScanlineDecoder::Create),
  // or null when memory runs out.
  ScanlineDecoder* CreateDecoder() override;
};

// Replaces the manager's fax module by a FaxCodecModule (the slot is left null
// when the allocation fails). A null manager: nothing.
void InstallFaxModule(ModuleManager* manager);

}  // namespace vz

#endif
