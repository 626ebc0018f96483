#ifndef VZ_ENGINE_CORE_CRYPTO_MD5_H
#define VZ_ENGINE_CORE_CRYPTO_MD5_H

// MD5 message digest.

#include <cstdint>

namespace vz {

struct Md5Context {
  uint32_t total[2];  // message length in bits, low word first
  uint32_t state[4];  // A, B, C, D
  uint8_t buffer[64];
};

// A new context from the memory manager (null when memory runs out).
Md5Context* Md5Start();

// Absorbs bytes; a null context or a length of 0 does nothing.
void Md5Update(Md5Context* context, const uint8_t* data, uint32_t length);

// Pads, writes the 16-byte digest and frees the context. A null context (a
// failed Md5Start) writes 16 zero bytes.
void Md5Finish(Md5Context* context, uint8_t digest[16]);

// One-shot digest without allocation; digest may be the input buffer itself.
void Md5Digest(const uint8_t* data, uint32_t length, uint8_t digest[16]);

}  // namespace vz

#endif
