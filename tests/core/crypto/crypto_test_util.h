/*
 * Converts between bytes and hex text and encrypts test data with a slow, table-light Rijndael
 * written for clarity. The cipher object computes its substitution table and round keys once in
 * the constructor, and encryption then only reads them, so one object can serve many blocks. The
 * CBC helper chains such single-block calls into longer ciphertexts.
 */
#ifndef VZ_TESTS_CORE_CRYPTO_CRYPTO_TEST_UTIL_H
#define VZ_TESTS_CORE_CRYPTO_CRYPTO_TEST_UTIL_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vz {
namespace testing_crypto {

inline std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  // Takes two digits at a time and drops an odd last one: "abc" gives the single byte 0xab. Adding
  // 1 to i, not subtracting 1 from the size, keeps an empty string from wrapping around.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline std::string ToHex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

// A plain textbook Rijndael encryptor (any block and key size), used to check the
// decryptor with block sizes that have no published vectors here.
class ReferenceRijndael {
 public:
  ReferenceRijndael(const std::vector<uint8_t>& key, int blockBytes) : nb_(blockBytes / 4) {
    for (int x = 0; x < 256; ++x) {
      uint8_t inv = 0;
      for (int y = 1; y < 256 && x; ++y) {
        // Finds the multiplicative inverse by trying all values; 0 has none and keeps 0.
        if (Mul(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) inv = static_cast<uint8_t>(y);
      }
      uint8_t s = 0x63;
      for (int bit = 0; bit < 8; ++bit) {
        // Each output bit is the XOR of five inverse bits, and the constant is mixed in last. For
        // x = 1 the inverse is 1, the bits give 0x1F, and 0x1F ^ 0x63 = 0x7C.
        int v = ((inv >> bit) ^ (inv >> ((bit + 4) % 8)) ^ (inv >> ((bit + 5) % 8)) ^
                 (inv >> ((bit + 6) % 8)) ^ (inv >> ((bit + 7) % 8))) & 1;
        s ^= static_cast<uint8_t>(v << bit);
      }
      sbox_[x] = s;
    }
    int nk = static_cast<int>(key.size()) / 4;
    // The longer of block and key decides, both in 4-byte words: a 32-byte block with a 16-byte
    // key gives 8 + 6 = 14 rounds.
    nr_ = std::max(nb_, nk) + 6;
    int total = nb_ * (nr_ + 1);
    w_.resize(total * 4);
    std::copy(key.begin(), key.end(), w_.begin());
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
      uint8_t t[4];
      for (int k = 0; k < 4; ++k) t[k] = w_[(i - 1) * 4 + k];
      if (i % nk == 0) {
        // Saved because t[0] is overwritten before the rotation needs it for t[3].
        uint8_t t0 = t[0];
        t[0] = sbox_[t[1]] ^ rcon;
        t[1] = sbox_[t[2]];
        t[2] = sbox_[t[3]];
        t[3] = sbox_[t0];
        rcon = Mul(rcon, 2);
      } else if (nk > 6 && i % nk == 4) {
        // Only keys longer than 24 bytes get this extra substitution, halfway between two rotated
        // words.
        for (int k = 0; k < 4; ++k) t[k] = sbox_[t[k]];
      }
      for (int k = 0; k < 4; ++k) w_[i * 4 + k] = w_[(i - nk) * 4 + k] ^ t[k];
    }
  }

  std::vector<uint8_t> Encrypt(std::vector<uint8_t> s) const {
    // Row offsets depend on the block size; 32-byte blocks move the last two rows by 3 and 4
    // columns.
    const int shifts[3][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3, 4}};
    const int* c = shifts[nb_ == 4 ? 0 : nb_ == 6 ? 1 : 2];
    AddKey(s, 0);
    for (int r = 1; r <= nr_; ++r) {
      for (auto& b : s) b = sbox_[b];
      // A second buffer is needed, since shifting in place would overwrite columns that are still
      // to be read.
      std::vector<uint8_t> t(s.size());
      for (int col = 0; col < nb_; ++col) {
        for (int row = 0; row < 4; ++row) t[col * 4 + row] = s[((col + c[row]) % nb_) * 4 + row];
      }
      s = t;
      // The last round leaves out the column mixing.
      if (r != nr_) {
        for (int col = 0; col < nb_; ++col) {
          uint8_t* a = &s[col * 4];
          uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
          a[0] = Mul(a0, 2) ^ Mul(a1, 3) ^ a2 ^ a3;
          a[1] = a0 ^ Mul(a1, 2) ^ Mul(a2, 3) ^ a3;
          a[2] = a0 ^ a1 ^ Mul(a2, 2) ^ Mul(a3, 3);
          a[3] = Mul(a0, 3) ^ a1 ^ a2 ^ Mul(a3, 2);
        }
      }
      AddKey(s, r);
    }
    return s;
  }

 private:
  // Multiplies in the AES field by shifting and XORing. A bit shifted out at the top is folded
  // back with 0x1B, so Mul(0x80, 2) is 0x1B.
  static uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    for (; b; b >>= 1) {
      if (b & 1) r ^= a;
      a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return r;
  }
  void AddKey(std::vector<uint8_t>& s, int round) const {
    for (int i = 0; i < nb_ * 4; ++i) s[i] ^= w_[round * nb_ * 4 + i];
  }
  // Block size in 4-byte words, not bytes.
  int nb_;
  int nr_ = 0;
  uint8_t sbox_[256];
  std::vector<uint8_t> w_;
};

// CBC encryption with the reference cipher (16-byte blocks), for making test data.
inline std::vector<uint8_t> CbcEncrypt(const std::vector<uint8_t>& key, std::vector<uint8_t> iv,
                                       const std::vector<uint8_t>& plain) {
  ReferenceRijndael cipher(key, 16);
  std::vector<uint8_t> out;
  // Only whole blocks are encrypted, so 20 bytes would give 16; the caller has to pad. The IV is
  // not part of the output.
  for (size_t i = 0; i + 16 <= plain.size(); i += 16) {
    std::vector<uint8_t> block(plain.begin() + i, plain.begin() + i + 16);
    for (int k = 0; k < 16; ++k) block[k] ^= iv[k];
    // The cipher block becomes the value that the next plaintext block is XORed with.
    iv = cipher.Encrypt(block);
    out.insert(out.end(), iv.begin(), iv.end());
  }
  return out;
}

}  // namespace testing_crypto
}  // namespace vz

#endif
