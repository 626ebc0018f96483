#ifndef VZ_ENGINE_CORE_CRYPTO_RC4_H
#define VZ_ENGINE_CORE_CRYPTO_RC4_H

// RC4 stream cipher. Encryption and decryption are one operation.

#include <cstdint>

namespace vz {

struct Rc4State {
  uint32_t x;  // i
  uint32_t y;  // j
  uint32_t m[256];
};

// Key schedule; the key bytes are used cyclically. A key of length 0 mixes in
// zero bytes (a null key is never read).
void Rc4Init(Rc4State* state, const uint8_t* key, uint32_t keyLength);

// XORs the buffer in place with the next key-stream bytes; consecutive calls
// continue the stream.
void Rc4Crypt(Rc4State* state, uint8_t* buffer, uint32_t length);

// One-shot form over a fresh state.
void Rc4CryptBlock(uint8_t* buffer, uint32_t length, const uint8_t* key, uint32_t keyLength);

}  // namespace vz

#endif
