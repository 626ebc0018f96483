/*
 * Decrypts strings and streams of a PDF under the standard security handler, with RC4 or AES-128
 * in CBC mode. OnInit reads the encryption dictionary, and InitWithInfo checks the password and
 * stores the file key. Each object is then decrypted through DecryptStart, any number of
 * DecryptStream calls and DecryptFinish, or DecryptAbort to give up; DecryptString runs that
 * sequence for one string. The flag aes_ decides which context type hides behind the void pointer,
 * so it must not change while a context is open.
 */
#include "engine/core/crypto/security_handler.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/crypto/aes.h"
#include "engine/core/crypto/rc4.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {
namespace {

// Decryption state of one AES object. The first block is the IV. A whole block
// is held back until the next one is complete, because the last whole block
// carries the padding; bytes of a trailing partial block are never decrypted.
struct AesStreamContext {
  // Also holds the CBC chaining value, so blocks must be decrypted in stream order.
  AesDecryptor cipher;
  bool ivPending = true;
  uint8_t block[16] = {};  // the block being filled
  // Stays within 0 to 15 between calls, as a full block is consumed at once.
  uint32_t fill = 0;
  uint8_t held[16] = {};   // the last whole block, still encrypted
  bool hasHeld = false;
};

// Called only when another whole block has arrived, so the held one cannot be the last and goes
// out with all 16 bytes.
bool EmitHeld(AesStreamContext* c, BinaryBuffer& out) {
  uint8_t plain[16];
  AesDecryptCBC(&c->cipher, plain, c->held, 16);
  c->hasHeld = false;
  return out.AppendBlock(plain, 16);
}

bool AesStream(AesStreamContext* c, const uint8_t* data, uint32_t size, BinaryBuffer& out) {
  while (size) {
    // The fast path needs an empty block buffer and a known IV; otherwise the bytes are collected
    // below. For 64 bytes on a fresh context, the first 16 become the IV, the next 32 are
    // decrypted directly and the last 16 are held.
    if (c->fill == 0 && !c->ivPending && size >= 16) {
      // Whole blocks straight into the output, all but the last one.
      const uint32_t blocks = size / 16;
      // The held block precedes this data in the chain, so it has to be decrypted first.
      if (c->hasHeld && !EmitHeld(c, out)) return false;
      const uint32_t bytes = (blocks - 1) * 16;
      if (bytes) {
        const int32_t old = out.GetSize();
        if (!out.ExpandBuf(static_cast<int32_t>(bytes))) return false;
        // The buffer pointer is fetched only after ExpandBuf, since growing may move the storage.
        AesDecryptCBC(&c->cipher, out.GetBuffer() + old, data, bytes);
        out.SetLength(old + static_cast<int32_t>(bytes));
      }
      memcpy(c->held, data + bytes, 16);
      c->hasHeld = true;
      data += bytes + 16;
      size -= bytes + 16;
      continue;
    }
    uint32_t n = 16 - c->fill;
    if (n > size) n = size;
    memcpy(c->block + c->fill, data, n);
    c->fill += n;
    data += n;
    size -= n;
    if (c->fill < 16) continue;
    c->fill = 0;
    if (c->ivPending) {
      AesSetIV(&c->cipher, c->block);
      c->ivPending = false;
    } else {
      if (c->hasHeld && !EmitHeld(c, out)) return false;
      memcpy(c->held, c->block, 16);
      c->hasHeld = true;
    }
  }
  return true;
}

bool AesFinish(AesStreamContext* c, BinaryBuffer& out) {
  // Nothing is held when the input had no whole block after the IV; that counts as success with no
  // output.
  if (!c->hasHeld) return true;
  uint8_t plain[16];
  AesDecryptCBC(&c->cipher, plain, c->held, 16);
  // A padding byte above 16 is no padding: the whole block is kept.
  uint32_t pad = plain[15];
  if (pad > 16) pad = 0;
  // Only the last byte is looked at. A value of 5 keeps 11 bytes, 16 keeps none, and 0 or 20 keeps
  // all 16.
  return out.AppendBlock(plain, static_cast<int32_t>(16 - pad));
}

}  // namespace

void SecurityHandler::DecryptString(uint32_t objNum, uint32_t genNum, ByteString& string) {
  if (string.IsEmpty()) return;
  void* context = DecryptStart(objNum, genNum);
  if (!context) {
    string.Empty();
    return;
  }
  // Should growing the buffer unwind, the context is freed on the way out.
  DecryptContextOwner owner(context, DecryptContextReleaser{this});
  BinaryBuffer out;
  bool ok = DecryptStream(context, string.raw_str(), static_cast<uint32_t>(string.GetLength()), out);
  // DecryptFinish stands on the left of && so that it runs even after a failed DecryptStream.
  // Release hands it the context, which it frees.
  ok = DecryptFinish(owner.Release(), out) && ok;
  if (ok) {
    string.Load(out.GetBuffer(), out.GetSize());
  } else {
    string.Empty();
  }
}

int32_t ReadStandardEncryptDict(const PdfDictionary* encrypt, const PdfArray* ids,
                                StandardEncryptInfo* info) {
  if (!encrypt) return kSecurityUnsupported;
  // Version and revision are filled in before the checks below, so that OnInit can record them
  // even for a scheme that is refused.
  info->version = encrypt->GetInteger("V", 0);
  info->permissions = encrypt->GetInteger("P", -1);
  info->owner = encrypt->GetString("O");
  info->user = encrypt->GetString("U");
  info->fileId = ids ? ids->GetString(0) : ByteString();
  StandardSecurityParams& params = info->params;
  params.revision = encrypt->GetInteger("R", 0);
  params.keyLength = FileKeyLengthFromBits(encrypt->GetInteger("Length", 40));
  // Revision 2 keys are 40 bits whatever "Length" says.
  if (params.revision == 2) params.keyLength = kRevision2KeyLength;
  params.permissionsForKey = encrypt->GetInteger("P");
  params.encryptMetadata = encrypt->GetInteger("EncryptMetadata", 1) != 0;
  // These are views of the strings held in info, so info must outlive every use of params.
  params.owner = info->owner.AsView();
  params.user = info->user.AsView();
  params.fileId = info->fileId.AsView();
  info->aes = false;

  // Revisions 5 and 6 (AES-256) and anything newer.
  if (params.revision >= 5 || info->version >= 5) return kSecurityUnsupported;
  // Older schemes have no crypt filters and use RC4, which aes = false stands for. If either
  // number is 4, the filters below decide.
  if (info->version <= 3 && params.revision <= 3) return kSecurityInitOk;

  // Crypt filters: strings and streams must share one filter that is in CF.
  const PdfDictionary* filters = encrypt->GetDict("CF");
  const ByteString streamFilter = encrypt->GetString("StmF");
  const ByteString stringFilter = encrypt->GetString("StrF");
  if (!filters || streamFilter != stringFilter || streamFilter.IsEmpty() ||
      streamFilter == "Identity") {
    return kSecurityUnsupported;
  }
  const PdfDictionary* filter = filters->GetDict(streamFilter.AsView());
  if (!filter) return kSecurityUnsupported;
  const ByteString method = filter->GetString("CFM");
  if (method == "AESV2") {
    // A missing method or V2 leaves aes false and so selects RC4.
    info->aes = true;
  } else if (!method.IsEmpty() && method != "V2") {
    return kSecurityUnsupported;  // None, AESV3 or unknown
  }
  return kSecurityInitOk;
}

bool StandardSecurityHandler::OnInit(const PdfDictionary* encrypt, const PdfArray* ids,
                                     ByteStringView password) {
  encrypt_ = encrypt;
  owner_ = false;
  aes_ = false;
  encryptMetadata_ = true;
  StandardEncryptInfo info;
  const int32_t result = ReadStandardEncryptDict(encrypt, ids, &info);
  if (result != kSecurityInitOk) {
    v_ = info.version;
    r_ = info.params.revision;
    initResult_ = result;
    return false;
  }
  return InitWithInfo(info, password) == kSecurityInitOk;
}

int32_t StandardSecurityHandler::InitWithInfo(const StandardEncryptInfo& info,
                                              ByteStringView password) {
  v_ = info.version;
  r_ = info.params.revision;
  permissions_ = info.permissions;
  aes_ = info.aes;
  encryptMetadata_ = info.params.encryptMetadata;
  owner_ = false;
  keyLength_ = info.params.keyLength;
  if (keyLength_ < 1) keyLength_ = 5;
  // The limit keeps the copy below within both key arrays.
  if (keyLength_ > kMaxFileKeyLength) keyLength_ = kMaxFileKeyLength;
  uint8_t key[kMaxFileKeyLength];
  bool owner = false;
  if (!CheckPassword(info.params, password, key, &owner)) {
    initResult_ = kSecurityPasswordRefused;
    return initResult_;
  }
  // key_ is written only once the password is accepted. Clearing it first leaves zeros after a key
  // shorter than the array.
  memset(key_, 0, sizeof(key_));
  memcpy(key_, key, keyLength_);
  owner_ = owner;
  initResult_ = kSecurityInitOk;
  return initResult_;
}

uint32_t StandardSecurityHandler::DecryptGetSize(uint32_t size) const {
  if (!aes_) return size;
  // An upper limit, not the exact size: the IV is taken off, but the padding is known only after
  // decryption. For 48 bytes it gives 32, while the output has 16 to 32.
  return size > 16 ? size - 16 : 0;
}

void* StandardSecurityHandler::DecryptStart(uint32_t objNum, uint32_t genNum) {
  uint8_t objectKey[16];
  // The object and generation numbers enter the key, so a context serves only the object it was
  // started for.
  const int32_t length = CalcObjectKey(key_, keyLength_, objNum, genNum, aes_, objectKey);
  if (aes_) {
    AesStreamContext* context = New<AesStreamContext>();
    if (context) AesSetKey(&context->cipher, 16, objectKey, 16);
    return context;
  }
  Rc4State* state = New<Rc4State>();
  if (state) Rc4Init(state, objectKey, static_cast<uint32_t>(length));
  return state;
}

bool StandardSecurityHandler::DecryptStream(void* context, const uint8_t* data, uint32_t size,
                                            BinaryBuffer& out) {
  if (!context) return false;
  if (size == 0) return true;
  // The output buffer counts in int32_t, so a larger piece could not be cast for it.
  if (size > INT32_MAX) return false;
  if (aes_) return AesStream(static_cast<AesStreamContext*>(context), data, size, out);
  const int32_t old = out.GetSize();
  if (!out.AppendBlock(data, static_cast<int32_t>(size))) return false;
  // RC4 works in place, so the data is appended first and only the new part is decrypted; the
  // caller's input stays unchanged. The offset is used because appending may move the buffer.
  Rc4Crypt(static_cast<Rc4State*>(context), out.GetBuffer() + old, size);
  return true;
}

bool StandardSecurityHandler::DecryptFinish(void* context, BinaryBuffer& out) {
  if (!context) return true;
  // Free the context even when the output cannot take the last block.
  DecryptContextOwner owner(context, DecryptContextReleaser{this});
  if (aes_) return AesFinish(static_cast<AesStreamContext*>(context), out);
  return true;
}

void StandardSecurityHandler::DecryptAbort(void* context) {
  if (!context) return;
  // Delete needs the type that DecryptStart created, which the void pointer no longer tells.
  if (aes_) {
    Delete(static_cast<AesStreamContext*>(context));
  } else {
    Delete(static_cast<Rc4State*>(context));
  }
}

SecurityHandler* CreateStandardSecurityHandler() { return New<StandardSecurityHandler>(); }

}  // namespace vz
