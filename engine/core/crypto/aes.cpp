/*
 * Builds the AES tables at compile time, expands a key and decrypts single blocks or CBC data.
 * AesSetKey fills the encryption schedule, derives the decryption schedule from it in reverse
 * round order, and selects the DecryptBlockN instance for the block size. The block routine then
 * does each inner round with four table lookups and a key XOR per column. AesDecryptCBC needs a
 * key from AesSetKey and a chaining value from AesSetIV, which it advances as it goes.
 */
#include "engine/core/crypto/aes.h"

#include <cstring>

namespace vz {
namespace {

constexpr uint8_t Xtime(uint8_t a) {
  return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

// Shift-and-add multiplication in GF(2^8): a is doubled once per bit of b and XORed into r where
// the bit is set. GfMul(0x57, 0x03) is 0x57 ^ 0xAE = 0xF9.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint32_t Ror8(uint32_t v) { return (v >> 8) | (v << 24); }

struct Tables {
  uint8_t sbox[256];
  uint8_t invSbox[256];
  uint32_t td[4][256];

  constexpr Tables() : sbox(), invSbox(), td() {
    for (int x = 0; x < 256; ++x) {
      // Multiplicative inverse as x^254 (0 maps to 0).
      uint8_t inv = 1;
      uint8_t base = static_cast<uint8_t>(x);
      // Square and multiply: base takes the powers x, x^2, x^4 and so on, and those matching the
      // set bits of 254 go into inv.
      for (int e = 254; e; e >>= 1) {
        if (e & 1) inv = GfMul(inv, base);
        base = GfMul(base, base);
      }
      if (x == 0) inv = 0;
      uint8_t s = inv;
      uint8_t r = inv;
      // Affine step: the inverse is XORed with its own rotations by 1 to 4 bits, then with 0x63.
      // For x = 1 that is 0x1F ^ 0x63 = 0x7C.
      for (int k = 0; k < 4; ++k) {
        r = static_cast<uint8_t>((r << 1) | (r >> 7));
        s ^= r;
      }
      s ^= 0x63;
      sbox[x] = s;
      invSbox[s] = static_cast<uint8_t>(x);
    }
    // A separate loop, because invSbox is filled in scattered order and is complete only after the
    // first one. Each entry joins the inverse S-box with one column of the inverse MixColumns; the
    // other three tables are byte rotations of the first.
    for (int x = 0; x < 256; ++x) {
      uint8_t s = invSbox[x];
      uint32_t w = (uint32_t(GfMul(s, 0x0E)) << 24) | (uint32_t(GfMul(s, 0x09)) << 16) |
                   (uint32_t(GfMul(s, 0x0D)) << 8) | GfMul(s, 0x0B);
      td[0][x] = w;
      td[1][x] = Ror8(w);
      td[2][x] = Ror8(Ror8(w));
      td[3][x] = Ror8(Ror8(Ror8(w)));
    }
  }
};

constexpr Tables kTables;

inline uint32_t LoadBE(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void StoreBE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

inline uint32_t SubWord(uint32_t w) {
  const uint8_t* s = kTables.sbox;
  return (uint32_t(s[w >> 24]) << 24) | (uint32_t(s[(w >> 16) & 0xFF]) << 16) |
         (uint32_t(s[(w >> 8) & 0xFF]) << 8) | s[w & 0xFF];
}

// The td tables apply the inverse S-box first, so passing each byte through sbox cancels that and
// leaves the pure inverse MixColumns.
inline uint32_t InvMixColumn(uint32_t w) {
  const uint8_t* s = kTables.sbox;
  return kTables.td[0][s[w >> 24]] ^ kTables.td[1][s[(w >> 16) & 0xFF]] ^
         kTables.td[2][s[(w >> 8) & 0xFF]] ^ kTables.td[3][s[w & 0xFF]];
}

// Equivalent inverse cipher for NB state words; C1..C3 are the row shifts.
template <int NB, int C1, int C2, int C3>
void DecryptBlockN(const AesDecryptor* ctx, uint8_t* out, const uint8_t* in) {
  const uint32_t* rk = ctx->decKey;
  const uint32_t(&td)[4][256] = kTables.td;
  uint32_t s[NB];
  uint32_t t[NB];
  // The whole block is read into s before anything is stored, so out may be the same buffer as in.
  for (int j = 0; j < NB; ++j) s[j] = LoadBE(in + 4 * j) ^ rk[j];
  for (int r = 1; r < ctx->rounds; ++r) {
    rk += NB;
    for (int j = 0; j < NB; ++j) {
      // Row k of column j comes from the column Ck places to the left, wrapping round. With NB = 4
      // and C1 = 1, column 0 takes its second byte from column 3.
      t[j] = td[0][s[j] >> 24] ^ td[1][(s[(j + NB - C1) % NB] >> 16) & 0xFF] ^
             td[2][(s[(j + NB - C2) % NB] >> 8) & 0xFF] ^ td[3][s[(j + NB - C3) % NB] & 0xFF] ^
             rk[j];
    }
    memcpy(s, t, sizeof(s));
  }
  // The last round has no MixColumns, so it uses the plain inverse S-box instead of td.
  rk += NB;
  const uint8_t* is = kTables.invSbox;
  for (int j = 0; j < NB; ++j) {
    uint32_t w = (uint32_t(is[s[j] >> 24]) << 24) |
                 (uint32_t(is[(s[(j + NB - C1) % NB] >> 16) & 0xFF]) << 16) |
                 (uint32_t(is[(s[(j + NB - C2) % NB] >> 8) & 0xFF]) << 8) |
                 is[s[(j + NB - C3) % NB] & 0xFF];
    StoreBE(out + 4 * j, w ^ rk[j]);
  }
}

}  // namespace

AesDecryptor::AesDecryptor(const uint8_t key[16]) { AesSetKey(this, 16, key, 16); }

bool AesSetKey(AesDecryptor* ctx, int blockSize, const uint8_t* key, int keySize) {
  ctx->decryptBlock = nullptr;
  ctx->rounds = 0;
  ctx->blockWords = 0;
  if ((blockSize != 16 && blockSize != 24 && blockSize != 32) ||
      (keySize != 16 && keySize != 24 && keySize != 32)) {
    return false;
  }
  const int nb = blockSize / 4;
  const int nk = keySize / 4;
  // The larger of the two sizes sets the rounds: 4 and 4 words give 10 rounds and 44 schedule
  // words, 8 and 8 give 14 rounds and 120, which fills the arrays.
  const int nr = (nb > nk ? nb : nk) + 6;
  const int total = nb * (nr + 1);  // at most 120
  uint32_t* w = ctx->encKey;
  for (int i = 0; i < nk; ++i) w[i] = LoadBE(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < total; ++i) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (uint32_t(rcon) << 24);
      rcon = Xtime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      // Only 32-byte keys (nk = 8) get this extra substitution halfway through each group.
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  for (int r = 0; r <= nr; ++r) {
    const uint32_t* src = w + (nr - r) * nb;
    uint32_t* dst = ctx->decKey + r * nb;
    for (int j = 0; j < nb; ++j) {
      // The inner round keys go through the inverse MixColumns because DecryptBlockN adds them
      // after that step. The first and last keys are added outside it and stay as they are.
      dst[j] = (r == 0 || r == nr) ? src[j] : InvMixColumn(src[j]);
    }
  }
  ctx->blockWords = nb;
  ctx->rounds = nr;
  switch (nb) {
    case 4: ctx->decryptBlock = DecryptBlockN<4, 1, 2, 3>; break;
    case 6: ctx->decryptBlock = DecryptBlockN<6, 1, 2, 3>; break;
    default: ctx->decryptBlock = DecryptBlockN<8, 1, 3, 4>; break;
  }
  return true;
}

void AesDecryptBlock(const AesDecryptor* ctx, uint8_t* out, const uint8_t* in) {
  if (!ctx->decryptBlock) {
    memset(out, 0, 16);
    return;
  }
  ctx->decryptBlock(ctx, out, in);
}

void AesSetIV(AesDecryptor* ctx, const uint8_t iv[16]) {
  for (int j = 0; j < 4; ++j) ctx->iv[j] = LoadBE(iv + 4 * j);
}

void AesDecryptCBC(AesDecryptor* ctx, uint8_t* out, const uint8_t* in, uint32_t length) {
  // Only 16-byte blocks chain; a context keyed for larger blocks decrypts nothing.
  const bool keyed = ctx->decryptBlock && ctx->blockWords == 4;
  for (uint32_t n = length / 16; n; --n, in += 16, out += 16) {
    uint8_t cipher[16];
    // Saved first, since out may be in and the next block chains on the ciphertext, not on the
    // plaintext about to be written.
    memcpy(cipher, in, 16);
    uint8_t plain[16] = {};
    if (keyed) ctx->decryptBlock(ctx, plain, cipher);
    for (int j = 0; j < 4; ++j) {
      StoreBE(out + 4 * j, LoadBE(plain + 4 * j) ^ ctx->iv[j]);
      ctx->iv[j] = LoadBE(cipher + 4 * j);
    }
  }
}

}  // namespace vz
