/*
 * Supplies new fax row decoders and installs the codec module in the manager's fax slot, emptying
 * the slot first.
 */
#include "engine/core/codec/fax_module.h"

#include "engine/core/base/memory.h"
#include "engine/core/codec/fax_scanline_decoder.h"

namespace vz {

ScanlineDecoder* FaxCodecModule::CreateDecoder() { return New<FaxScanlineDecoder>(); }

void InstallFaxModule(ModuleManager* manager) {
  if (!manager) return;
  manager->SetFaxModule(nullptr);
  manager->SetFaxModule(New<FaxCodecModule>());
}

}  // namespace vz
