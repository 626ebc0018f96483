/*
 * Fills a 256-entry permutation from the key, then keeps swapping its entries to produce
 * key-stream bytes that are XORed into the buffer; x and y are saved between calls so that the
 * stream can go on.
 */
#include "engine/core/crypto/rc4.h"

namespace vz {

void Rc4Init(Rc4State* state, const uint8_t* key, uint32_t keyLength) {
  uint32_t* m = state->m;
  for (uint32_t i = 0; i < 256; ++i) m[i] = i;
  uint32_t j = 0;
  uint32_t k = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t a = m[i];
    uint32_t keyByte = 0;
    if (keyLength) {
      keyByte = key[k];
      if (++k >= keyLength) k = 0;
    }
    j = (j + a + keyByte) & 0xFF;
    m[i] = m[j];
    m[j] = a;
  }
  state->x = 0;
  state->y = 0;
}

void Rc4Crypt(Rc4State* state, uint8_t* buffer, uint32_t length) {
  uint32_t x = state->x;
  uint32_t y = state->y;
  uint32_t* m = state->m;
  for (uint32_t n = 0; n < length; ++n) {
    x = (x + 1) & 0xFF;
    uint32_t a = m[x];
    y = (y + a) & 0xFF;
    uint32_t b = m[y];
    m[x] = b;
    m[y] = a;
    // The index a + b is the same before and after the swap, but the entry read must come from the
    // swapped table.
    buffer[n] ^= static_cast<uint8_t>(m[(a + b) & 0xFF]);
  }
  state->x = x;
  state->y = y;
}

void Rc4CryptBlock(uint8_t* buffer, uint32_t length, const uint8_t* key, uint32_t keyLength) {
  Rc4State state;
  Rc4Init(&state, key, keyLength);
  Rc4Crypt(&state, buffer, length);
}

}  // namespace vz
