#ifndef VZ_ENGINE_CORE_CRYPTO_SECURITY_HANDLER_H
#define VZ_ENGINE_CORE_CRYPTO_SECURITY_HANDLER_H

// Security handlers decrypt the strings and streams of an encrypted document,
// object by object. The document parser makes one for an Encrypt dictionary
// whose Filter is Standard, initialises it with OnInit and owns it for the
// document's lifetime.
//
// Decryption runs on a context per object: DecryptStart, any number of
// DecryptStream calls (chunks of any size), one DecryptFinish (which frees the
// context), so several objects may be decrypted at once.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/base/owned.h"
#include "engine/core/crypto/standard_security.h"

namespace vz {

class BinaryBuffer;
class PdfArray;
class PdfDictionary;

// What OnInit tells the parser; the numbers are the parser's load result codes.
enum SecurityInitResult : int32_t {
  kSecurityInitOk = 0,
  kSecurityPasswordRefused = 3,  // the password opens neither as user nor owner
  kSecurityUnsupported = 4,      // an encryption this handler cannot decrypt
};

class SecurityHandler {
 public:
  virtual ~SecurityHandler() = default;

  // encrypt: the Encrypt dictionary (borrowed; must outlive the handler).
  // ids: the trailer's ID array or null. password: the open password (empty
  // when none). False when the document cannot be opened; GetInitResult then
  // says why.
  virtual bool OnInit(const PdfDictionary* encrypt, const PdfArray* ids,
                      ByteStringView password) = 0;
  virtual int32_t GetInitResult() const = 0;
  virtual uint32_t GetPermissions() const = 0;
  virtual bool IsOwner() const = 0;
  // False when the document's metadata streams (Type Metadata) are stored in
  // the clear ("EncryptMetadata" false): such a stream is read without
  // decrypting it.
  virtual bool IsMetadataEncrypted() const { return true; }

  // Bytes to reserve for the plain data of size encrypted bytes.
  virtual uint32_t DecryptGetSize(uint32_t size) const = 0;
  // A new context for object (objNum, genNum), or null when memory runs out.
  virtual void* DecryptStart(uint32_t objNum, uint32_t genNum) = 0;
  // Appends the plain bytes of one chunk. False for a null context or when the
  // output cannot grow.
  virtual bool DecryptStream(void* context, const uint8_t* data, uint32_t size,
                             BinaryBuffer& out) = 0;
  // Appends what was held back and frees the context. A null context (no chunk
  // was ever started) appends nothing.
  virtual bool DecryptFinish(void* context, BinaryBuffer& out) = 0;
  // Frees a context without output and without allocating (for destructors and
  // unwinding); null does nothing.
  virtual void DecryptAbort(void* context) = 0;

  // Replaces the string by its plain bytes (emptied when memory runs out).
  void DecryptString(uint32_t objNum, uint32_t genNum, ByteString& string);

 protected:
  SecurityHandler() = default;
  SecurityHandler(const SecurityHandler&) = delete;
  SecurityHandler& operator=(const SecurityHandler&) = delete;
};

// Aborts an unfinished decryption context of its handler.
struct DecryptContextReleaser {
  SecurityHandler* handler = nullptr;
  void operator()(void* context) const {
    if (context) handler->DecryptAbort(context);
  }
};
using DecryptContextOwner = ScopedOwner<void, DecryptContextReleaser>;

// The password-based handler: revisions 2 to 4, RC4 keys of 40 to 128 bits and,
// under version 4 crypt filters, AESV2 (AES-128 in CBC mode). It never encrypts.
struct StandardEncryptInfo;

class StandardSecurityHandler : public SecurityHandler {
 public:
  StandardSecurityHandler() = default;
  ~StandardSecurityHandler() override = default;

  bool OnInit(const PdfDictionary* encrypt, const PdfArray* ids,
              ByteStringView password) override;
  int32_t GetInitResult() const override { return initResult_; }
  uint32_t GetPermissions() const override { return static_cast<uint32_t>(permissions_); }
  bool IsOwner() const override { return owner_; }
  bool IsMetadataEncrypted() const override { return encryptMetadata_; }
  uint32_t DecryptGetSize(uint32_t size) const override;
  void* DecryptStart(uint32_t objNum, uint32_t genNum) override;
  bool DecryptStream(void* context, const uint8_t* data, uint32_t size,
                     BinaryBuffer& out) override;
  bool DecryptFinish(void* context, BinaryBuffer& out) override;
  void DecryptAbort(void* context) override;

  bool IsRC4() const { return !aes_; }
  // 16 for AESV2, 1 for RC4.
  int32_t GetCipher() const { return aes_ ? 16 : 1; }

  // The key in force (after a successful OnInit), for tests and diagnostics.
  const uint8_t* GetFileKey() const { return key_; }
  int32_t GetKeyLength() const { return keyLength_; }
  int32_t GetVersion() const { return v_; }
  int32_t GetRevision() const { return r_; }

  // OnInit on values already read from an Encrypt dictionary (or made by a
  // test). Sets the result code and returns it.
  int32_t InitWithInfo(const StandardEncryptInfo& info, ByteStringView password);

 private:
  int32_t v_ = 0;
  int32_t r_ = 0;
  const PdfDictionary* encrypt_ = nullptr;
  bool owner_ = false;
  uint8_t key_[32] = {};
  int32_t keyLength_ = 0;
  int32_t permissions_ = -1;
  bool aes_ = false;
  bool encryptMetadata_ = true;
  int32_t initResult_ = kSecurityUnsupported;
};

// A new handler, or null when memory runs out; delete it with Delete.
SecurityHandler* CreateStandardSecurityHandler();

// What the standard handler reads from an Encrypt dictionary. params views the
// strings held here, so the record is neither copied nor moved.
struct StandardEncryptInfo {
  StandardEncryptInfo() = default;
  StandardEncryptInfo(const StandardEncryptInfo&) = delete;
  StandardEncryptInfo& operator=(const StandardEncryptInfo&) = delete;

  int32_t version = 0;       // V
  int32_t permissions = -1;  // P (-1 when missing)
  bool aes = false;          // AESV2 crypt filter
  ByteString owner;          // O
  ByteString user;           // U
  ByteString fileId;         // first element of the trailer's ID
  StandardSecurityParams params;
};

// Fills info from the Encrypt dictionary and the trailer's ID array (may be
// null). kSecurityUnsupported for revisions 5 and up, version 5 and up, and
// crypt filters this handler cannot apply; else kSecurityInitOk.
int32_t ReadStandardEncryptDict(const PdfDictionary* encrypt, const PdfArray* ids,
                                StandardEncryptInfo* info);

}  // namespace vz

#endif
