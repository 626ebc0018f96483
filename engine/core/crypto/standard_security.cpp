/*
 * Turns a password and the Encrypt values into the keys that open a document. CheckPassword is the
 * full test: it tries the text as owner password, then as user password. CheckOwnerPassword
 * decrypts O into a user password and hands that to CheckUserPassword, which derives a file key
 * with CalcFileKey and accepts it only if it agrees with U. CalcObjectKey later mixes the accepted
 * file key with an object's numbers. No state is kept between calls, so the same params must be
 * passed throughout, and the clamped key length is worked out afresh in each step.
 */
#include "engine/core/crypto/standard_security.h"

#include <cstring>

#include "engine/core/crypto/md5.h"
#include "engine/core/crypto/rc4.h"

namespace vz {

const uint8_t kPasswordPadding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

namespace {

// Always fills all 32 bytes. A 3-byte password is followed by the first 29 bytes of the padding,
// an empty one gives the padding itself, and bytes past the 32nd have no effect.
void PadPassword(ByteStringView password, uint8_t padded[32]) {
  int32_t n = password.GetLength();
  if (n > 32) n = 32;
  if (n) memcpy(padded, password.raw(), n);
  memcpy(padded + n, kPasswordPadding, 32 - n);
}

// Clamps again although the field should already be in range, because the result sizes copies out
// of a 16-byte digest and into 16-byte key buffers.
int32_t KeyLength(const StandardSecurityParams& params) {
  int32_t n = params.keyLength;
  if (n < 1) return 5;
  return n > kMaxFileKeyLength ? kMaxFileKeyLength : n;
}

// RC4 with the key XORed by 19, 18, ... 0 in turn (revision 3 and later).
void Rc4TwentyRounds(uint8_t* data, uint32_t length, const uint8_t* key, int32_t keyLength) {
  // Each pass works in place on the output of the pass before. RC4 is its own inverse, so counting
  // down to round 0, the unmodified key, undoes an encryption that counted up from 0 to 19.
  uint8_t roundKey[kMaxFileKeyLength];
  for (int round = 19; round >= 0; --round) {
    for (int32_t k = 0; k < keyLength; ++k) roundKey[k] = static_cast<uint8_t>(key[k] ^ round);
    Rc4CryptBlock(data, length, roundKey, static_cast<uint32_t>(keyLength));
  }
}

}  // namespace

// For example 128 gives 16 and 40 gives 5; 0 or a negative length falls back to 5, and 256 is cut
// to 16.
int32_t FileKeyLengthFromBits(int32_t lengthBits) {
  int32_t bytes = lengthBits / 8;
  if (bytes < 1) return 5;
  return bytes > kMaxFileKeyLength ? kMaxFileKeyLength : bytes;
}

bool CalcFileKey(const StandardSecurityParams& params, ByteStringView password,
                 bool skipMetadata, uint8_t key[kMaxFileKeyLength]) {
  // The MD5 input order is fixed: padded password, O, permissions, file ID, then the optional
  // metadata marker. Any other order gives a different key.
  const int32_t keyLength = KeyLength(params);
  uint8_t padded[32];
  PadPassword(password, padded);
  Md5Context* md5 = Md5Start();
  if (!md5) return false;
  Md5Update(md5, padded, 32);
  Md5Update(md5, params.owner.raw(), static_cast<uint32_t>(params.owner.GetLength()));
  // The unsigned copy makes the shifts well defined for negative permissions. The low byte goes
  // first, so -4 is hashed as FC FF FF FF.
  uint32_t p = static_cast<uint32_t>(params.permissionsForKey);
  const uint8_t pBytes[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)};
  Md5Update(md5, pBytes, 4);
  Md5Update(md5, params.fileId.raw(), static_cast<uint32_t>(params.fileId.GetLength()));
  if (!skipMetadata && params.revision >= 3 && !params.encryptMetadata) {
    static const uint8_t kNoMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    Md5Update(md5, kNoMetadata, 4);
  }
  uint8_t digest[16];
  Md5Finish(md5, digest);
  if (params.revision >= 3) {
    // Only the first keyLength bytes are hashed again, so a 5-byte key feeds 5 bytes into each of
    // the 50 rounds, not the whole digest.
    for (int i = 0; i < 50; ++i) Md5Digest(digest, static_cast<uint32_t>(keyLength), digest);
  }
  memcpy(key, digest, keyLength);
  return true;
}

// A false result covers a wrong password, a U too short to compare, and memory running out;
// callers cannot tell these apart.
bool CheckUserPassword(const StandardSecurityParams& params, ByteStringView password,
                       bool skipMetadata, uint8_t key[kMaxFileKeyLength]) {
  const int32_t keyLength = KeyLength(params);
  uint8_t fileKey[kMaxFileKeyLength];
  if (!CalcFileKey(params, password, skipMetadata, fileKey)) return false;
  const ByteStringView u = params.user;
  bool match;
  if (params.revision == 2) {
    if (u.GetLength() < 32) return false;
    uint8_t check[32];
    memcpy(check, kPasswordPadding, 32);
    // At revision 2, U is the padding encrypted with the file key, so all 32 bytes must agree.
    Rc4CryptBlock(check, 32, fileKey, static_cast<uint32_t>(keyLength));
    match = memcmp(check, u.raw(), 32) == 0;
  } else {
    // The published test run backwards: undo the 20 RC4 passes on U and compare
    // with MD5(padding, ID). Only the first 16 bytes count.
    if (u.GetLength() < 16) return false;
    uint8_t check[32];
    // n is 16 to 32 here. With a short U the tail of check stays unset, which is harmless because
    // the comparison reads just 16 bytes.
    uint32_t n = u.GetLength() < 32 ? static_cast<uint32_t>(u.GetLength()) : 32;
    memcpy(check, u.raw(), n);
    Rc4TwentyRounds(check, n, fileKey, keyLength);
    Md5Context* md5 = Md5Start();
    if (!md5) return false;
    Md5Update(md5, kPasswordPadding, 32);
    Md5Update(md5, params.fileId.raw(), static_cast<uint32_t>(params.fileId.GetLength()));
    uint8_t expected[16];
    Md5Finish(md5, expected);
    match = memcmp(check, expected, 16) == 0;
  }
  // Copying only after a match lets callers try one form after another with the same key buffer.
  if (match) memcpy(key, fileKey, keyLength);
  return match;
}

bool CheckOwnerPassword(const StandardSecurityParams& params, ByteStringView password,
                        uint8_t key[kMaxFileKeyLength]) {
  const int32_t keyLength = KeyLength(params);
  uint8_t padded[32];
  PadPassword(password, padded);
  uint8_t digest[16];
  Md5Digest(padded, 32, digest);
  if (params.revision >= 3) {
    // Unlike the rounds in CalcFileKey, these hash all 16 bytes whatever the key length is; the
    // key length matters only when the digest is used as RC4 key below.
    for (int i = 0; i < 50; ++i) Md5Digest(digest, 16, digest);
  }
  // The user password is what O decrypts to; a short O gives a shorter one.
  uint8_t userPassword[32];
  uint32_t n = params.owner.GetLength() < 32 ? static_cast<uint32_t>(params.owner.GetLength()) : 32;
  if (n) memcpy(userPassword, params.owner.raw(), n);
  if (params.revision == 2) {
    Rc4CryptBlock(userPassword, n, digest, static_cast<uint32_t>(keyLength));
  } else {
    Rc4TwentyRounds(userPassword, n, digest, keyLength);
  }
  const ByteStringView recovered(userPassword, static_cast<int32_t>(n));
  // RC4 yields bytes for any key, so a wrong owner password shows up only here, when the recovered
  // text fails the user test.
  return CheckUserPassword(params, recovered, false, key) ||
         CheckUserPassword(params, recovered, true, key);
}

bool CheckPassword(const StandardSecurityParams& params, ByteStringView password,
                   uint8_t key[kMaxFileKeyLength], bool* isOwner) {
  // An empty password skips the owner test, so a document that opens without a password is
  // reported as opened by the user.
  if (!password.IsEmpty() && CheckOwnerPassword(params, password, key)) {
    *isOwner = true;
    return true;
  }
  if (!CheckUserPassword(params, password, false, key) &&
      !CheckUserPassword(params, password, true, key)) {
    return false;
  }
  // The empty owner password opens the same file, so it cannot change the key;
  // a key it computes on a failed test is not kept anyway.
  bool owner = false;
  if (!password.IsEmpty()) {
    // A separate buffer keeps the key found by the user test, since a successful owner test writes
    // its key argument.
    uint8_t ownerKey[kMaxFileKeyLength];
    owner = CheckOwnerPassword(params, ByteStringView(), ownerKey);
  }
  *isOwner = owner;
  return true;
}

int32_t CalcObjectKey(const uint8_t* fileKey, int32_t keyLength, uint32_t objNum,
                      uint32_t genNum, bool aes, uint8_t objectKey[16]) {
  if (keyLength < 0) keyLength = 0;
  if (keyLength > kMaxFileKeyLength) keyLength = kMaxFileKeyLength;
  // The 9 extra bytes are 3 of objNum, 2 of genNum and 4 for the AES suffix.
  uint8_t input[kMaxFileKeyLength + 9];
  if (keyLength) memcpy(input, fileKey, keyLength);
  int32_t n = keyLength;
  input[n++] = static_cast<uint8_t>(objNum);
  input[n++] = static_cast<uint8_t>(objNum >> 8);
  input[n++] = static_cast<uint8_t>(objNum >> 16);
  input[n++] = static_cast<uint8_t>(genNum);
  input[n++] = static_cast<uint8_t>(genNum >> 8);
  if (aes) {
    memcpy(input + n, "sAlT", 4);
    n += 4;
  }
  Md5Digest(input, static_cast<uint32_t>(n), objectKey);
  if (aes) return 16;
  // A 5-byte file key gives a 10-byte object key; from 11 bytes up the full 16-byte digest is
  // used.
  return keyLength + 5 < 16 ? keyLength + 5 : 16;
}

}  // namespace vz
