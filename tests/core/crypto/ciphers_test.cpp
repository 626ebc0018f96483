/*
 * Checks RC4, MD5 and AES decryption against published vectors, then against themselves or a
 * second implementation where calls are split, buffers overlap or sizes are unusual. Vectors are
 * kept as hex text, turned into bytes before a call and compared as hex afterwards, so a mismatch
 * prints readably. The streaming tests rely on a context that carries state from call to call: RC4
 * its position, MD5 its pending input, AES-CBC its chaining value, which has to be set before the
 * first decryption.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/crypto/aes.h"
#include "engine/core/crypto/md5.h"
#include "engine/core/crypto/rc4.h"
#include "tests/core/crypto/crypto_test_util.h"

namespace vz {
namespace {
using namespace testing_crypto;

// ---- RC4 (RFC 6229 key streams) ----

struct Rc4Vector {
  const char* key;
  // Bytes of key stream that come before the 16 expected ones.
  uint32_t offset;
  const char* stream;
};

const Rc4Vector kRc4Vectors[] = {
    {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 1008, "45129048e6a0ed0b56b490338f078da5"},
    {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
    {"0102030405060708090a0b0c0d0e0f10", 1520, "b40110c4190b5622a96116b0017ed297"},
    {"0102030405060708090a0b0c0d0e0f10", 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"},
};

TEST(Rc4, MatchesPublishedKeyStreams) {
  for (const Rc4Vector& v : kRc4Vectors) {
    std::vector<uint8_t> key = Hex(v.key);
    // Zero bytes XORed with the key stream leave the key stream itself. The stream cannot be
    // entered midway, so everything before the offset is produced too: offset 4096 needs a buffer
    // of 4112 bytes.
    std::vector<uint8_t> buf(v.offset + 16, 0);
    Rc4CryptBlock(buf.data(), static_cast<uint32_t>(buf.size()), key.data(),
                  static_cast<uint32_t>(key.size()));
    EXPECT_EQ(ToHex(buf.data() + v.offset, 16), v.stream) << v.key << " @" << v.offset;
  }
}

TEST(Rc4, ConsecutiveCallsContinueTheStream) {
  const uint8_t key[] = {'K', 'e', 'y'};
  uint8_t whole[32], split[32];
  for (int i = 0; i < 32; ++i) whole[i] = split[i] = static_cast<uint8_t>(i * 7);
  Rc4CryptBlock(whole, 32, key, 3);
  // The same 32 bytes go through one state in parts of 10, 0 and 22. The empty part must not
  // advance the stream, or the last 22 bytes would differ from the single call.
  Rc4State state;
  Rc4Init(&state, key, 3);
  Rc4Crypt(&state, split, 10);
  Rc4Crypt(&state, split + 10, 0);
  Rc4Crypt(&state, split + 10, 22);
  EXPECT_EQ(0, memcmp(whole, split, 32));
  // Applying the cipher twice gives the plain bytes back.
  Rc4CryptBlock(whole, 32, key, 3);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(whole[i], static_cast<uint8_t>(i * 7));
}

TEST(Rc4, EmptyKeyIsNotRead) {
  uint8_t a[8] = {}, b[8] = {};
  // The key pointer is null, so any read of the key would crash here.
  Rc4CryptBlock(a, 8, nullptr, 0);
  const uint8_t zero = 0;
  Rc4CryptBlock(b, 8, &zero, 1);  // an empty key acts like one zero byte
  EXPECT_EQ(0, memcmp(a, b, 8));
}

// ---- MD5 (RFC 1321 test suite) ----

struct Md5Vector {
  const char* text;
  const char* digest;
};

const Md5Vector kMd5Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesRfc1321Suite) {
  for (const Md5Vector& v : kMd5Vectors) {
    uint8_t out[16];
    Md5Digest(reinterpret_cast<const uint8_t*>(v.text), static_cast<uint32_t>(strlen(v.text)),
              out);
    EXPECT_EQ(ToHex(out, 16), v.digest) << '"' << v.text << '"';
  }
}

TEST(Md5, IncrementalUpdatesMatchOneShotAcrossBlockBoundaries) {
  // 300 bytes make four whole 64-byte blocks and a rest of 44.
  std::vector<uint8_t> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 5);
  // Lengths around the 56-byte padding limit and the 64-byte block.
  for (uint32_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
    uint8_t expected[16];
    Md5Digest(data.data(), length, expected);
    for (uint32_t cut : {0u, 1u, 13u, 64u}) {
      // Both values are unsigned, so a cut beyond the end would make length - cut wrap around. For
      // length 1 only the cuts 0 and 1 run.
      if (cut > length) continue;
      // Every cut gets a fresh context, which goes through one start, three updates and one finish
      // and is not touched after that.
      Md5Context* ctx = Md5Start();
      ASSERT_NE(ctx, nullptr);
      Md5Update(ctx, data.data(), cut);
      // An empty update between the two parts must leave the pending input as it is.
      Md5Update(ctx, data.data() + cut, 0);
      Md5Update(ctx, data.data() + cut, length - cut);
      uint8_t got[16];
      Md5Finish(ctx, got);
      EXPECT_EQ(ToHex(got, 16), ToHex(expected, 16)) << length << "/" << cut;
    }
  }
}

TEST(Md5, DigestInPlaceAndNullContext) {
  uint8_t buf[16] = {'a', 'b', 'c'};
  // Input and output are the same buffer, so the message has to be consumed before the digest is
  // written over it.
  Md5Digest(buf, 3, buf);
  EXPECT_EQ(ToHex(buf, 16), "900150983cd24fb0d6963f7d28e17f72");
  // Without a context the update must do nothing and the finish must write 16 zero bytes. The
  // buffer still holds the digest of "abc" at this point, so zeros can only come from the finish.
  Md5Update(nullptr, buf, 16);
  Md5Finish(nullptr, buf);
  EXPECT_EQ(ToHex(buf, 16), std::string(32, '0'));
}

// ---- AES ----

struct AesBlockVector {
  const char* key;
  const char* cipher;
};

// FIPS-197 appendix C: plaintext 00112233445566778899aabbccddeeff.
const AesBlockVector kFips197[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(Aes, DecryptsFips197Blocks) {
  for (const AesBlockVector& v : kFips197) {
    std::vector<uint8_t> key = Hex(v.key);
    std::vector<uint8_t> block = Hex(v.cipher);
    AesDecryptor ctx;
    ASSERT_TRUE(AesSetKey(&ctx, 16, key.data(), static_cast<int>(key.size())));
    // With a 16-byte block the round count is the key length in 4-byte words plus 6: 10, 12 and 14
    // for keys of 16, 24 and 32 bytes.
    EXPECT_EQ(ctx.rounds, static_cast<int>(key.size()) / 4 + 6);
    AesDecryptBlock(&ctx, block.data(), block.data());
    EXPECT_EQ(ToHex(block.data(), 16), "00112233445566778899aabbccddeeff") << v.key;
    // The reference encryptor agrees with the published value too.
    EXPECT_EQ(ToHex(ReferenceRijndael(key, 16).Encrypt(block).data(), 16), v.cipher);
  }
}

// The ciphertext comes from the separate reference encryptor, so a mistake in the decryptor cannot
// cancel itself out.
TEST(Aes, LargerBlockSizesRoundTrip) {
  for (int blockBytes : {24, 32}) {
    for (int keyBytes : {16, 24, 32}) {
      std::vector<uint8_t> key(keyBytes), plain(blockBytes);
      // The odd multipliers give distinct bytes within each array, so a byte that lands in the
      // wrong place shows up.
      for (int i = 0; i < keyBytes; ++i) key[i] = static_cast<uint8_t>(i * 13 + 1);
      for (int i = 0; i < blockBytes; ++i) plain[i] = static_cast<uint8_t>(i * 29 + 7);
      std::vector<uint8_t> cipher = ReferenceRijndael(key, blockBytes).Encrypt(plain);
      AesDecryptor ctx;
      ASSERT_TRUE(AesSetKey(&ctx, blockBytes, key.data(), keyBytes));
      std::vector<uint8_t> out(blockBytes);
      AesDecryptBlock(&ctx, out.data(), cipher.data());
      EXPECT_EQ(out, plain) << blockBytes << "/" << keyBytes;
    }
  }
}

TEST(Aes, RejectsOtherSizes) {
  uint8_t key[32] = {};
  AesDecryptor ctx;
  // A 20-byte key, an 8-byte block and an empty key must each be refused. The context has to stay
  // without a key for the check below.
  EXPECT_FALSE(AesSetKey(&ctx, 16, key, 20));
  EXPECT_FALSE(AesSetKey(&ctx, 8, key, 16));
  EXPECT_FALSE(AesSetKey(&ctx, 16, key, 0));
  // An unkeyed context yields zeros rather than reading uninitialised keys.
  uint8_t block[16];
  // The filler is not zero, so the zeros expected below must have been written by the call.
  memset(block, 0xAB, 16);
  AesDecryptCBC(&ctx, block, block, 16);
  EXPECT_EQ(ToHex(block, 16), std::string(32, '0'));
}

// SP 800-38A F.2.2 CBC-AES128.Decrypt.
const char kCbcKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kCbcIv[] = "000102030405060708090a0b0c0d0e0f";
const char kCbcCipher[] =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
const char kCbcPlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

TEST(Aes, CbcDecryptMatchesSp80038a) {
  std::vector<uint8_t> key = Hex(kCbcKey), iv = Hex(kCbcIv), cipher = Hex(kCbcCipher);
  // The constructor takes no length; the key given to it here is 16 bytes long.
  AesDecryptor ctx(key.data());
  // The first decrypted block is XORed with this value, so it has to be set before decryption
  // starts.
  AesSetIV(&ctx, iv.data());
  std::vector<uint8_t> out(64);
  AesDecryptCBC(&ctx, out.data(), cipher.data(), 64);
  EXPECT_EQ(ToHex(out.data(), 64), kCbcPlain);
}

TEST(Aes, CbcChainingCarriesOverCallsAndWorksInPlace) {
  std::vector<uint8_t> key = Hex(kCbcKey), iv = Hex(kCbcIv), buf = Hex(kCbcCipher);
  AesDecryptor ctx(key.data());
  AesSetIV(&ctx, iv.data());
  // Each call must leave its last cipher block in the context, because the first block of the next
  // call is XORed with it. As input and output overlap, that cipher block has to be saved before
  // the plaintext replaces it. The calls cover 16, 32 and 16 bytes.
  AesDecryptCBC(&ctx, buf.data(), buf.data(), 16);
  AesDecryptCBC(&ctx, buf.data() + 16, buf.data() + 16, 32);
  AesDecryptCBC(&ctx, buf.data() + 48, buf.data() + 48, 16);
  EXPECT_EQ(ToHex(buf.data(), 64), kCbcPlain);
}

TEST(Aes, CbcLeavesPartialTailAlone) {
  std::vector<uint8_t> key = Hex(kCbcKey), iv = Hex(kCbcIv), cipher = Hex(kCbcCipher);
  AesDecryptor ctx(key.data());
  AesSetIV(&ctx, iv.data());
  // The filler reveals any write past the first block.
  std::vector<uint8_t> out(40, 0xEE);
  AesDecryptCBC(&ctx, out.data(), cipher.data(), 20);  // one whole block and 4 bytes
  // A call with no bytes must change neither the output nor the chaining value.
  AesDecryptCBC(&ctx, out.data() + 16, cipher.data() + 16, 0);
  // 32 hex digits stand for the first 16 plaintext bytes.
  EXPECT_EQ(ToHex(out.data(), 16), std::string(kCbcPlain, 32));
  for (int i = 16; i < 40; ++i) EXPECT_EQ(out[i], 0xEE);
  // The chaining value moved past the first block only.
  AesDecryptCBC(&ctx, out.data() + 16, cipher.data() + 16, 16);
  // Digits 32 to 63 are the second plaintext block. It comes out right only if the 4 leftover
  // bytes were kept out of the chaining value.
  EXPECT_EQ(ToHex(out.data() + 16, 16), std::string(kCbcPlain + 32, 32));
}

}  // namespace
}  // namespace vz
