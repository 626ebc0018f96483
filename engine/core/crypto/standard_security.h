#ifndef VZ_ENGINE_CORE_CRYPTO_STANDARD_SECURITY_H
#define VZ_ENGINE_CORE_CRYPTO_STANDARD_SECURITY_H

// Key derivation and password tests of the standard security handler, on plain
// values read from the Encrypt dictionary (revisions 2 to 4, RC4 and AES-128).
// Nothing here reads PDF objects; StandardSecurityHandler feeds these.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

// The padding string of the standard security handler's password algorithms.
extern const uint8_t kPasswordPadding[32];

// Key bytes the handler keeps room for; at most 16 (one MD5 digest) are used.
constexpr int kMaxFileKeyLength = 16;

// The file key length of revision 2, in bytes.
constexpr int32_t kRevision2KeyLength = 5;

// File key length in bytes for the "Length" value (in bits): Length / 8, kept
// within 1..16 (a "Length" below 8 gives the default 40-bit key of 5 bytes).
int32_t FileKeyLengthFromBits(int32_t lengthBits);

struct StandardSecurityParams {
  int32_t revision = 0;          // R
  int32_t keyLength = 5;         // file key bytes, 1..16
  int32_t permissionsForKey = 0; // P as it enters the key (0 when missing)
  bool encryptMetadata = true;   // "EncryptMetadata" (false: cleartext metadata)
  ByteStringView owner;          // O
  ByteStringView user;           // U
  ByteStringView fileId;         // first element of the trailer's ID (empty: none)
};

// The file key for password (padded or cut to 32 bytes). skipMetadata leaves out
// the four 0xFF bytes that cleartext metadata adds from revision 3. key receives
// keyLength bytes. False only when memory runs out.
bool CalcFileKey(const StandardSecurityParams& params, ByteStringView password,
                 bool skipMetadata, uint8_t key[kMaxFileKeyLength]);

// Whether password is the user password (with the given metadata form). On
// success key holds the file key; on failure key is left untouched.
bool CheckUserPassword(const StandardSecurityParams& params, ByteStringView password,
                       bool skipMetadata, uint8_t key[kMaxFileKeyLength]);

// Whether password is the owner password: the user password it unlocks from O
// must pass the user test (either metadata form). key as for CheckUserPassword.
bool CheckOwnerPassword(const StandardSecurityParams& params, ByteStringView password,
                        uint8_t key[kMaxFileKeyLength]);

// The whole test: a non-empty owner password, else the user password in either
// metadata form. On success key holds the key of the last successful user test
// and isOwner tells whether the owner password was given (or, for a non-empty
// user password, whether the empty password opens as owner). On failure key and
// isOwner are untouched.
bool CheckPassword(const StandardSecurityParams& params, ByteStringView password,
                   uint8_t key[kMaxFileKeyLength], bool* isOwner);

// Per-object key: MD5 of the file key, the low 3 bytes of objNum, the low 2 of
// genNum (least significant first) and, for AES, "sAlT". Returns the number of
// key bytes to use (16 for AES, else min(keyLength + 5, 16)).
int32_t CalcObjectKey(const uint8_t* fileKey, int32_t keyLength, uint32_t objNum,
                      uint32_t genNum, bool aes, uint8_t objectKey[16]);

}  // namespace vz

#endif
