#ifndef VZ_ENGINE_CORE_CRYPTO_AES_H
#define VZ_ENGINE_CORE_CRYPTO_AES_H

// AES (Rijndael) decryption and CBC mode. Only decryption exists.

#include <cstdint>

namespace vz {

struct AesDecryptor;
using AesBlockRoutine = void (*)(const AesDecryptor* context, uint8_t* out, const uint8_t* in);

struct AesDecryptor {
  AesDecryptor() = default;
  // AES-128: AesSetKey with block size 16 and key size 16.
  explicit AesDecryptor(const uint8_t key[16]);

  uint32_t encKey[120] = {};
  uint32_t decKey[120] = {};
  AesBlockRoutine decryptBlock = nullptr;  // null until a key is set
  uint32_t iv[4] = {};                     // CBC chaining value, big-endian words
  int blockWords = 0;
  int rounds = 0;
};

// Rijndael key schedule for block and key sizes of 16, 24 or 32 bytes; picks the
// block routine for the block size. Other sizes return false and leave the
// context without a key (it then decrypts to zero bytes).
bool AesSetKey(AesDecryptor* context, int blockSize, const uint8_t* key, int keySize);

// Decrypts one block of the context's block size; out may be in.
void AesDecryptBlock(const AesDecryptor* context, uint8_t* out, const uint8_t* in);

void AesSetIV(AesDecryptor* context, const uint8_t iv[16]);

// CBC decryption of the whole 16-byte blocks in length (a tail shorter than a
// block is neither read nor written). The chaining value carries over to the
// next call; out may be in.
void AesDecryptCBC(AesDecryptor* context, uint8_t* out, const uint8_t* in, uint32_t length);

}  // namespace vz

#endif
