/*
 * Computes MD5 digests, either in pieces through a heap context or in one call on a stack context.
 * Both ways run Init, then Update for the data, then Final, which feeds the padding and the length
 * through Update too. Update collects partial blocks in the context's buffer and hands each full
 * 64 bytes to Transform, which mixes them into the four state words. The number of buffered bytes
 * is not stored but derived from the bit count in total. Md5Finish frees the context, so it must
 * be the last call on it.
 */
#include "engine/core/crypto/md5.h"

#include <cstring>

#include "engine/core/base/memory.h"

namespace vz {
namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

constexpr uint8_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Message word used by each step.
constexpr uint8_t kWord[64] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           1, 6,  11, 0,  5,  10, 15, 4,  9,  14, 3,  8,  13, 2,  7,  12,
                           5, 8,  11, 14, 1,  4,  7,  10, 13, 0,  3,  6,  9,  12, 15, 2,
                           0, 7,  14, 5,  12, 3,  10, 1,  8,  15, 6,  13, 4,  11, 2,  9};

// n must lie within 1 to 31, as a shift by 32 is undefined; kShift holds values from 4 to 23.
constexpr uint32_t Rotl(uint32_t v, uint32_t n) { return (v << n) | (v >> (32 - n)); }

// One step of a round: the round's function of b, c, d, the step's sine
// constant and message word, rotated and added to b.
template <int Round>
inline uint32_t RoundFunction(uint32_t b, uint32_t c, uint32_t d) {
  if (Round == 0) return (b & c) | (~b & d);
  if (Round == 1) return (d & b) | (~d & c);
  if (Round == 2) return b ^ c ^ d;
  return c ^ (b | ~d);
}

template <int Round, int Step>
inline void DoStep(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t* w) {
  // i indexes all three tables. Round 1, step 3 gives i = 19, so it adds message word kWord[19] =
  // 0 and rotates by kShift[19] = 20.
  constexpr int i = Round * 16 + Step;
  a = b + Rotl(a + RoundFunction<Round>(b, c, d) + kSine[i] + w[kWord[i]], kShift[i]);
}

// Sixteen steps with the registers turning a, d, c, b, unrolled by the compiler.
template <int Round>
inline void DoRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* w) {
  // Each step overwrites only its first argument, and the next step reads that result as its b.
  // The order of the calls is therefore part of the algorithm, and after four steps the registers
  // are back in their places.
  DoStep<Round, 0>(a, b, c, d, w);
  DoStep<Round, 1>(d, a, b, c, w);
  DoStep<Round, 2>(c, d, a, b, w);
  DoStep<Round, 3>(b, c, d, a, w);
  DoStep<Round, 4>(a, b, c, d, w);
  DoStep<Round, 5>(d, a, b, c, w);
  DoStep<Round, 6>(c, d, a, b, w);
  DoStep<Round, 7>(b, c, d, a, w);
  DoStep<Round, 8>(a, b, c, d, w);
  DoStep<Round, 9>(d, a, b, c, w);
  DoStep<Round, 10>(c, d, a, b, w);
  DoStep<Round, 11>(b, c, d, a, w);
  DoStep<Round, 12>(a, b, c, d, w);
  DoStep<Round, 13>(d, a, b, c, w);
  DoStep<Round, 14>(c, d, a, b, w);
  DoStep<Round, 15>(b, c, d, a, w);
}

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* p = block + 4 * i;
    // Words are assembled in little-endian order byte by byte, so neither the host's byte order
    // nor the alignment of block matters.
    w[i] = p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  DoRound<0>(a, b, c, d, w);
  DoRound<1>(a, b, c, d, w);
  DoRound<2>(a, b, c, d, w);
  DoRound<3>(a, b, c, d, w);
  // The old state is added to the result rather than replaced, which chains each block to those
  // before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void Init(Md5Context* ctx) {
  ctx->total[0] = ctx->total[1] = 0;
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
}

void Update(Md5Context* ctx, const uint8_t* data, uint32_t length) {
  // Taken before total changes: bits / 8 modulo 64 is the number of bytes already waiting in the
  // buffer.
  uint32_t used = (ctx->total[0] >> 3) & 63;
  uint32_t bitsLow = length << 3;
  ctx->total[0] += bitsLow;
  // A sum smaller than what was added means the low word wrapped, so a carry goes to the high
  // word.
  if (ctx->total[0] < bitsLow) ++ctx->total[1];
  // These are the three bits that length << 3 pushed out. A length of 0x20000000 adds 0 to the low
  // word and 1 to the high one.
  ctx->total[1] += length >> 29;
  if (used) {
    uint32_t room = 64 - used;
    if (length < room) {
      memcpy(ctx->buffer + used, data, length);
      return;
    }
    memcpy(ctx->buffer + used, data, room);
    Transform(ctx->state, ctx->buffer);
    data += room;
    length -= room;
  }
  // Full blocks are hashed straight from the input without a copy. The buffer is empty here, so
  // the remainder goes to its start.
  while (length >= 64) {
    Transform(ctx->state, data);
    data += 64;
    length -= 64;
  }
  if (length) memcpy(ctx->buffer, data, length);
}

void Final(Md5Context* ctx, uint8_t digest[16]) {
  // The length is captured before padding, because Update counts the padding bytes in total as
  // well.
  uint8_t lengthBytes[8];
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<uint8_t>(ctx->total[0] >> (8 * i));
    lengthBytes[4 + i] = static_cast<uint8_t>(ctx->total[1] >> (8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  uint32_t used = (ctx->total[0] >> 3) & 63;
  // Padding runs up to byte 56 of a block, leaving 8 for the length. With 3 bytes used it is 53
  // long; with 56 used there is no room left, so it is 64 long and spills into another block.
  uint32_t padLength = used < 56 ? 56 - used : 120 - used;
  Update(ctx, kPad, padLength);
  Update(ctx, lengthBytes, 8);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<uint8_t>(ctx->state[i] >> (8 * k));
  }
}

}  // namespace

Md5Context* Md5Start() {
  Md5Context* ctx = static_cast<Md5Context*>(MemAlloc(sizeof(Md5Context)));
  if (ctx) Init(ctx);
  return ctx;
}

void Md5Update(Md5Context* context, const uint8_t* data, uint32_t length) {
  if (!context || !length) return;
  Update(context, data, length);
}

void Md5Finish(Md5Context* context, uint8_t digest[16]) {
  if (!context) {
    memset(digest, 0, 16);
    return;
  }
  Final(context, digest);
  MemFree(context);
}

void Md5Digest(const uint8_t* data, uint32_t length, uint8_t digest[16]) {
  Md5Context ctx;
  Init(&ctx);
  // An empty message skips Update, so data may then be null; Final still pads and yields a digest.
  if (length) Update(&ctx, data, length);
  Final(&ctx, digest);
}

}  // namespace vz
