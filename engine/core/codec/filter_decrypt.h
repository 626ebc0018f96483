#ifndef VZ_ENGINE_CORE_CODEC_FILTER_DECRYPT_H
#define VZ_ENGINE_CORE_CODEC_FILTER_DECRYPT_H

// The first filter of an encrypted stream's chain: decrypts chunk by chunk
// through the document's security handler.

#include <cstdint>

#include "engine/core/codec/stream_filter.h"

namespace vz {

class SecurityHandler;

class DecryptFilter : public StreamFilter {
 public:
  // The handler is borrowed and must outlive the filter.
  DecryptFilter(SecurityHandler* handler, uint32_t objNum, uint32_t genNum);
  // A context still open is freed without output.
  ~DecryptFilter() override;

 protected:
  // The first chunk opens the decryption context.
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override;
  // Appends what the handler held back (the last AES block) and closes the
  // context; a filter that never opened one appends nothing.
  void v_FilterFinish(BinaryBuffer& out) override;

 private:
  SecurityHandler* handler_;
  void* context_ = nullptr;
  uint32_t objNum_;
  uint32_t genNum_;
};

}  // namespace vz

#endif
