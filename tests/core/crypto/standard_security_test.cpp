#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/crypto/md5.h"
#include "engine/core/crypto/rc4.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/crypto/standard_security.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_string.h"
#include "tests/core/crypto/crypto_test_util.h"

namespace vz {
namespace {
using namespace testing_crypto;

ByteStringView View(const std::vector<uint8_t>& v) {
  return ByteStringView(v.data(), static_cast<int32_t>(v.size()));
}
ByteStringView View(const char* s) { return ByteStringView(s); }

// ---- Key derivation and password tests on plain values ----

// Values of the Encrypt dictionaries of corpus files and of the fixtures in
// tests/data/crypto, with the file keys qpdf reports for them.
struct KeyCase {
  const char* name;
  int r;
  int lengthBits;  // 0: "Length" missing
  int p;
  bool encryptMetadata;
  const char* o;
  const char* u;
  const char* id;
  const char* user;
  const char* owner;  // null: not known
  const char* key;
};

const KeyCase kKeyCases[] = {
    {"fixture rc4-40 (R2)", 2, 40, -4, true,
     "94e8094419662a774442fb072e3d9f19e9d130ec09a4d0061e78fe920f7ab62f",
     "c664fa6e646ddc97a2458c04ad188505a9694ef83973288791c2fdaca09eace7",
     "506b47add65dd40e9f8d11d95819ccbd", "user", "owner", "e3e837b65a"},
    {"fixture rc4-128 (R3)", 3, 128, -4, true,
     "0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671",
     "0d28ace6d96583222547931b3983e7350122456a91bae5134273a6db134c87c4",
     "506b47add65dd40e9f8d11d95819ccbd", "user", "owner", "570bd14c4b355799ef39976ae6d1c212"},
    {"fixture clear metadata (R4)", 4, 128, -4, false,
     "0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671",
     "ab4bcef13c5930fc618406f9ac01f4d30122456a91bae5134273a6db134c87c4",
     "506b47add65dd40e9f8d11d95819ccbd", "user", "owner", "0d621cd2b041303c0fc9da312b1db846"},
    {"fixture aes-128 empty user (R4)", 4, 128, -4, true,
     "566fa873ee33c797cd3b904fdadf814afa34df9a38f6ed41b984e2c6da2aa6f5",
     "d1714e161f027d3cf0ef9e41889c1cf20122456a91bae5134273a6db134c87c4",
     "506b47add65dd40e9f8d11d95819ccbd", "", "owner", "b94d3d401decff1982a6c14f77be9cbf"},
    {"pdfminer rc4-40, Length missing", 2, 0, -4, true,
     "01a9f0cef28d00f8dfb0258f5ef0c55c9df7c816958f363100af77ec02262454",
     "694b9da2f809c77c72778cfbcac20481b27205d0e7d3226236828364666a9708",
     "651a94feeb7868d312a97b377270860e", "baz", "foo", "115e6afda4"},
    {"ghostscript rc4-40 (P written unsigned)", 2, 40, -4, true,
     "b3907579406ce5c4b9b8fa5eef73e4efc8982cc0e662b5145da261a8c48fd351",
     "58ca2c654be60fb56529c2df405ab8772934465cb5414d55dbf6cb320ddf7fd6",
     "f513b259fbe7ae5e28afef3f92487f90", "gsuser", "gsowner", "849ad8dabc"},
    {"libreoffice rc4-128 (R3)", 3, 128, -1028, true,
     "27ee85c8447a38715eae7d6003dc487619ca05a05b68b65eccaa26394df7169c",
     "8fc5f6b7b6105307bb68b58098b6884800000000000000000000000000000000",
     "401d00642aa19414cca931828bf769b3", "openpassword", "permissionpassword",
     "a00b076fe09db742602e800e57f0efac"},
    {"tcpdf rc4-128, large P", 3, 128, 2147421992, true,
     "60652391df2b471ab77bbdd7aa46309f078e2f354bfcc5de3b4d396739258f4c",
     "5244d164dbbebe7dd6581fdbccda184e00000000000000000000000000000000",
     "106da19e902517e919adca1f5fe31e10", "tcuser", "tcowner", "0113a5f324a6f444be4afa99da0d2ce6"},
    {"pdfminer aes-128 (R4)", 4, 128, -4, true,
     "d048d1529e535d1884cd3856367b184b4a90df01e637d16eca065baf4e64900b",
     "093412363b9d327c7ac50144c7c755f100000000000000000000000000000000",
     "651a94feeb7868d312a97b377270860e", "baz", "foo", "c2a59ca0a50e5b4ccff13e4bcf0e3b18"},
    {"openpreserve rc4-128, empty user, owner unknown", 3, 128, -1044, true,
     "18550a91c83750569b4d84078d941a3348172f3efb5a29c539c6c7dee1dd308f",
     "9b28a5790d05a16091c364a697c8f8f400000000000000000000000000000000",
     "907f4cc38c318dfcb8ec1633fe20c764", "", nullptr, "b04b45deed9ec6ce018d2b4bf22c545a"},
};

struct ParamsHolder {
  std::vector<uint8_t> o, u, id;
  StandardSecurityParams params;
  explicit ParamsHolder(const KeyCase& c) : o(Hex(c.o)), u(Hex(c.u)), id(Hex(c.id)) {
    params.revision = c.r;
    params.keyLength = FileKeyLengthFromBits(c.lengthBits ? c.lengthBits : 40);
    params.permissionsForKey = c.p;
    params.encryptMetadata = c.encryptMetadata;
    params.owner = View(o);
    params.user = View(u);
    params.fileId = View(id);
  }
};

TEST(StandardSecurity, FileKeysAndPasswordsOfRealFiles) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    ParamsHolder h(c);
    const std::string expectedKey = c.key;
    uint8_t key[kMaxFileKeyLength];
    bool owner = true;
    ASSERT_TRUE(CheckPassword(h.params, View(c.user), key, &owner));
    EXPECT_EQ(ToHex(key, h.params.keyLength), expectedKey);
    EXPECT_EQ(h.params.keyLength * 2, static_cast<int>(expectedKey.size()));
    if (c.owner) {
      // Not the owner: the user password is not empty here or the empty owner
      // password does not open the file.
      EXPECT_FALSE(owner);
      owner = false;
      memset(key, 0, sizeof(key));
      ASSERT_TRUE(CheckPassword(h.params, View(c.owner), key, &owner));
      EXPECT_TRUE(owner);
      EXPECT_EQ(ToHex(key, h.params.keyLength), expectedKey);
    }
    // A wrong password is refused and leaves key and flag alone.
    memset(key, 0xAA, sizeof(key));
    owner = true;
    EXPECT_FALSE(CheckPassword(h.params, View("wrong"), key, &owner));
    EXPECT_TRUE(owner);
    for (uint8_t b : key) EXPECT_EQ(b, 0xAA);
    if (*c.user) {
      EXPECT_FALSE(CheckPassword(h.params, ByteStringView(), key, &owner));
    }
  }
}

TEST(StandardSecurity, PasswordsLongerThan32BytesAreCut) {
  ParamsHolder h(kKeyCases[1]);
  // "user" padded by hand is the same password; bytes beyond 32 do not count.
  std::string password = "user" + std::string(reinterpret_cast<const char*>(kPasswordPadding), 28);
  uint8_t key[kMaxFileKeyLength];
  bool owner;
  for (const char* tail : {"", "tail beyond 32 bytes"}) {
    std::string p = password + tail;
    EXPECT_TRUE(CheckPassword(h.params, ByteStringView(p.data(), int32_t(p.size())), key, &owner))
        << tail;
  }
  password[31] ^= 1;
  EXPECT_FALSE(CheckPassword(h.params, ByteStringView(password.data(), 32), key, &owner));
}

TEST(StandardSecurity, Revision3OpensWithOrWithoutTheMetadataTerm) {
  uint8_t key[kMaxFileKeyLength];
  bool owner;
  // Made without the term (a revision 3 file), but marked cleartext metadata.
  ParamsHolder without(kKeyCases[1]);
  without.params.encryptMetadata = false;
  ASSERT_TRUE(CheckPassword(without.params, View("user"), key, &owner));
  EXPECT_EQ(ToHex(key, 16), kKeyCases[1].key);
  ASSERT_TRUE(CheckPassword(without.params, View("owner"), key, &owner));
  EXPECT_EQ(ToHex(key, 16), kKeyCases[1].key);
  // Made with the term (values of a revision 4 file) and read as revision 3.
  ParamsHolder with(kKeyCases[2]);
  with.params.revision = 3;
  ASSERT_TRUE(CheckPassword(with.params, View("user"), key, &owner));
  EXPECT_EQ(ToHex(key, 16), kKeyCases[2].key);
  EXPECT_FALSE(owner);
  ASSERT_TRUE(CheckPassword(with.params, View("owner"), key, &owner));
  EXPECT_TRUE(owner);
}

TEST(StandardSecurity, OwnerFlagForUserPasswords) {
  uint8_t key[kMaxFileKeyLength];
  bool owner = true;
  // An empty user password never makes the reader the owner.
  ParamsHolder empty(kKeyCases[3]);
  ASSERT_TRUE(CheckPassword(empty.params, ByteStringView(), key, &owner));
  EXPECT_FALSE(owner);
  // A file whose owner password is empty: a non-empty user password is owner.
  std::vector<uint8_t> o(32), u(32);
  StandardSecurityParams p = empty.params;
  // O for owner password "" and user password "u", revision 3, 16-byte key.
  // Build O with the published algorithm run forward (RC4 is its own inverse,
  // so CheckOwnerPassword's decryption is used backwards here).
  {
    uint8_t padded[32];
    memcpy(padded, "u", 1);
    memcpy(padded + 1, kPasswordPadding, 31);
    uint8_t digest[16];
    Md5Digest(kPasswordPadding, 32, digest);
    for (int i = 0; i < 50; ++i) Md5Digest(digest, 16, digest);
    memcpy(o.data(), padded, 32);
    for (int round = 0; round < 20; ++round) {
      uint8_t k[16];
      for (int j = 0; j < 16; ++j) k[j] = digest[j] ^ round;
      Rc4CryptBlock(o.data(), 32, k, 16);
    }
  }
  p.owner = View(o);
  // U for user password "u": RC4 passes over MD5(padding, ID).
  uint8_t fileKey[16];
  ASSERT_TRUE(CalcFileKey(p, View("u"), false, fileKey));
  {
    Md5Context* md5 = Md5Start();
    Md5Update(md5, kPasswordPadding, 32);
    Md5Update(md5, p.fileId.raw(), p.fileId.GetLength());
    Md5Finish(md5, u.data());
    for (int round = 0; round < 20; ++round) {
      uint8_t k[16];
      for (int j = 0; j < 16; ++j) k[j] = fileKey[j] ^ round;
      Rc4CryptBlock(u.data(), 16, k, 16);
    }
  }
  p.user = View(u);
  owner = false;
  ASSERT_TRUE(CheckPassword(p, View("u"), key, &owner));
  EXPECT_TRUE(owner);
  EXPECT_EQ(ToHex(key, 16), ToHex(fileKey, 16));
  owner = true;
  EXPECT_FALSE(CheckPassword(p, View("x"), key, &owner));
}

TEST(StandardSecurity, ShortStringsAndOddKeyLengthsStayInBounds) {
  // Exact-size vectors, so that the sanitizer sees any read past the end.
  const KeyCase& r2 = kKeyCases[0];
  const KeyCase& r3 = kKeyCases[1];
  for (const KeyCase* c : {&r2, &r3}) {
    for (size_t uLength : {0u, 1u, 15u, 16u, 31u}) {
      for (size_t oLength : {0u, 1u, 31u, 32u}) {
        ParamsHolder h(*c);
        h.u.resize(uLength);
        h.o.resize(oLength);
        h.params.user = View(h.u);
        h.params.owner = View(h.o);
        uint8_t key[kMaxFileKeyLength];
        bool owner;
        // Revision 2 compares all 32 bytes of U, revision 3 the first 16; a
        // cut O changes the key, so nothing opens then.
        const bool opens = c->r == 3 && uLength >= 16 && oLength == 32;
        EXPECT_EQ(CheckPassword(h.params, View("user"), key, &owner), opens)
            << c->r << " " << uLength << " " << oLength;
        EXPECT_EQ(CheckPassword(h.params, View("owner"), key, &owner), opens);
      }
    }
  }
  // Revision 3 only compares 16 bytes of U: U cut to 16 bytes still opens.
  ParamsHolder cut(r3);
  cut.u.resize(16);
  cut.params.user = View(cut.u);
  uint8_t key[kMaxFileKeyLength];
  bool owner;
  EXPECT_TRUE(CheckPassword(cut.params, View("user"), key, &owner));
  EXPECT_TRUE(CheckPassword(cut.params, View("owner"), key, &owner));

  struct LengthCase {
    int32_t bits;
    int32_t bytes;
  } lengths[] = {{40, 5}, {128, 16}, {0, 5}, {7, 5}, {-8, 5}, {8, 1}, {256, 16}, {INT32_MAX, 16}};
  for (const LengthCase& l : lengths) EXPECT_EQ(FileKeyLengthFromBits(l.bits), l.bytes) << l.bits;

  // Key lengths outside 1..16 set directly are kept within the digest: above
  // 16 they act as 16 (the fixture's real length), below 1 as 5.
  for (int32_t keyLength : {-3, 0, 17, 1000}) {
    ParamsHolder h(r3);
    h.params.keyLength = keyLength;
    uint8_t k[kMaxFileKeyLength];
    EXPECT_TRUE(CalcFileKey(h.params, View("user"), false, k));
    EXPECT_EQ(CheckPassword(h.params, View("user"), k, &owner), keyLength > 16);
    uint8_t objectKey[16];
    EXPECT_LE(CalcObjectKey(k, keyLength, 1, 0, false, objectKey), 16);
  }
}

TEST(StandardSecurity, ObjectKeys) {
  const std::vector<uint8_t> fileKey = Hex("0102030405060708090a0b0c0d0e0f10");
  uint8_t objectKey[16], expected[16];
  // The salt-free input: key, 3 bytes of object number, 2 of generation.
  std::vector<uint8_t> input(fileKey.begin(), fileKey.begin() + 5);
  for (int b : {0x56, 0x34, 0x12, 0xCD, 0xAB}) input.push_back(static_cast<uint8_t>(b));
  Md5Digest(input.data(), static_cast<uint32_t>(input.size()), expected);
  EXPECT_EQ(CalcObjectKey(fileKey.data(), 5, 0xFF123456, 0xFFABCD, false, objectKey), 10);
  EXPECT_EQ(ToHex(objectKey, 16), ToHex(expected, 16));
  EXPECT_EQ(CalcObjectKey(fileKey.data(), 16, 7, 0, false, objectKey), 16);
  EXPECT_EQ(CalcObjectKey(fileKey.data(), 11, 7, 0, false, objectKey), 16);
  EXPECT_EQ(CalcObjectKey(fileKey.data(), 10, 7, 0, false, objectKey), 15);
  input.assign(fileKey.begin(), fileKey.end());
  for (int b : {7, 0, 0, 0, 0, int('s'), int('A'), int('l'), int('T')}) input.push_back(static_cast<uint8_t>(b));
  Md5Digest(input.data(), static_cast<uint32_t>(input.size()), expected);
  EXPECT_EQ(CalcObjectKey(fileKey.data(), 16, 7, 0, true, objectKey), 16);
  EXPECT_EQ(ToHex(objectKey, 16), ToHex(expected, 16));
}

// ---- The handler on Encrypt dictionaries ----

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fixture(const char* name) {
  return ReadFile(std::string(VZ_TEST_DATA_DIR) + "/crypto/" + name);
}

ByteString Bytes(const std::vector<uint8_t>& v) {
  return ByteString(v.data(), static_cast<int32_t>(v.size()));
}

// The Encrypt dictionary and ID of a fixture, read with a few patterns (the
// fixtures are written by qpdf: one object per line, hex strings).
struct FixtureDoc {
  OwnedObject<PdfDictionary> encrypt{New<PdfDictionary>()};
  OwnedObject<PdfArray> ids{New<PdfArray>()};
  std::string text;

  explicit FixtureDoc(const char* name) : text(Fixture(name)) {
    std::smatch m;
    std::regex encryptObj(R"(\n\d+ 0 obj\n(<< /CF.*|<< /Filter /Standard.*)\n)");
    EXPECT_TRUE(std::regex_search(text, m, encryptObj)) << name;
    const std::string dict = m[1];
    for (const char* key : {"V", "R", "P", "Length"}) {
      std::regex r(std::string(R"(/)") + key + R"( (-?\d+))");
      // The top level Length follows /Filter; the crypt filter's comes first.
      std::string scope = std::string(key) == "Length" ? dict.substr(dict.find("/Filter")) : dict;
      if (std::regex_search(scope, m, r)) encrypt->SetAtInteger(key, std::stoi(m[1]));
    }
    for (const char* key : {"O", "U"}) {
      std::regex r(std::string("/") + key + " <([0-9a-f]+)>");
      if (std::regex_search(dict, m, r)) encrypt->SetAtString(key, Bytes(Hex(m[1])));
    }
    if (dict.find("/EncryptMetadata false") != std::string::npos) {
      encrypt->SetAt("EncryptMetadata", New<PdfBoolean>(false));
    }
    if (std::regex_search(dict, m, std::regex(R"(/CFM /(\w+))"))) {
      PdfDictionary* filter = New<PdfDictionary>();
      filter->SetAtName("CFM", ByteString(std::string(m[1]).c_str()));
      PdfDictionary* filters = New<PdfDictionary>();
      filters->SetAt("StdCF", filter);
      encrypt->SetAt("CF", filters);
      encrypt->SetAtName("StmF", "StdCF");
      encrypt->SetAtName("StrF", "StdCF");
    }
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(/ID \[<([0-9a-f]+)><([0-9a-f]+)>\])")));
    ids->Add(New<PdfString>(Bytes(Hex(m[1]))));
    ids->Add(New<PdfString>(Bytes(Hex(m[2]))));
  }

  // The raw bytes of the stream of object 5 (the page content).
  std::vector<uint8_t> ContentStream() const {
    size_t at = text.find("\n5 0 obj\n");
    size_t length = std::stoul(text.substr(text.find("/Length ", at) + 8));
    size_t data = text.find("stream\n", at) + 7;
    return std::vector<uint8_t>(text.begin() + data, text.begin() + data + length);
  }
  // The encrypted /Title string of object 2.
  ByteString Title() const {
    std::smatch m;
    std::regex_search(text, m, std::regex(R"(/Title <([0-9a-f]+)>)"));
    return Bytes(Hex(m[1]));
  }
};

const char kPlainContent[] = "BT /F1 24 Tf 20 40 Td (Secret text) Tj ET\n";

std::string Decrypt(SecurityHandler& handler, uint32_t objNum, const std::vector<uint8_t>& data,
                    size_t chunk) {
  BinaryBuffer out;
  void* context = handler.DecryptStart(objNum, 0);
  EXPECT_NE(context, nullptr);
  for (size_t at = 0; at < data.size(); at += chunk) {
    size_t n = std::min(chunk, data.size() - at);
    EXPECT_TRUE(handler.DecryptStream(context, data.data() + at, static_cast<uint32_t>(n), out));
  }
  EXPECT_TRUE(handler.DecryptFinish(context, out));
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
}

struct FixtureCase {
  const char* file;
  const char* password;
  bool owner;
  int32_t cipher;
  int32_t keyLength;
  bool metadataEncrypted;
};

const FixtureCase kFixtures[] = {
    {"rc4-40.pdf", "user", false, 1, 5, true},
    {"rc4-40.pdf", "owner", true, 1, 5, true},
    {"rc4-128.pdf", "user", false, 1, 16, true},
    {"rc4-128-v4.pdf", "owner", true, 1, 16, true},
    {"rc4-128-clearmeta.pdf", "user", false, 1, 16, false},
    {"aes-128.pdf", "user", false, 16, 16, true},
    {"aes-128.pdf", "owner", true, 16, 16, true},
    {"aes-128-empty.pdf", "", false, 16, 16, true},
    {"aes-128-clearmeta.pdf", "owner", true, 16, 16, false},
};

TEST(StandardSecurityHandler, DecryptsFixtureStringsAndStreams) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.password);
    FixtureDoc doc(c.file);
    StandardSecurityHandler handler;
    ASSERT_TRUE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View(c.password)));
    EXPECT_EQ(handler.GetInitResult(), kSecurityInitOk);
    EXPECT_EQ(handler.IsOwner(), c.owner);
    EXPECT_EQ(handler.GetCipher(), c.cipher);
    EXPECT_EQ(handler.IsRC4(), c.cipher == 1);
    EXPECT_EQ(handler.GetKeyLength(), c.keyLength);
    EXPECT_EQ(handler.GetPermissions(), 0xFFFFFFFCu);
    EXPECT_EQ(handler.IsMetadataEncrypted(), c.metadataEncrypted);

    ByteString title = doc.Title();
    handler.DecryptString(2, 0, title);
    EXPECT_EQ(std::string(title.c_str(), title.GetLength()), "Hidden title");

    const std::vector<uint8_t> raw = doc.ContentStream();
    EXPECT_GE(handler.DecryptGetSize(static_cast<uint32_t>(raw.size())), sizeof(kPlainContent) - 1);
    // Whole, and in chunks that end inside and on block boundaries.
    for (size_t chunk : {raw.size(), size_t(1), size_t(7), size_t(16), size_t(17), size_t(32)}) {
      EXPECT_EQ(Decrypt(handler, 5, raw, chunk), kPlainContent) << "chunk " << chunk;
    }
    // Another object's key gives something else.
    EXPECT_NE(Decrypt(handler, 6, raw, raw.size()), kPlainContent);
  }
}

TEST(StandardSecurityHandler, RefusalsAndUnsupportedEncryption) {
  {
    FixtureDoc doc("aes-128.pdf");
    StandardSecurityHandler handler;
    EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("nope")));
    EXPECT_EQ(handler.GetInitResult(), kSecurityPasswordRefused);
    // The empty password is not the user password here.
    EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), ByteStringView()));
    EXPECT_EQ(handler.GetInitResult(), kSecurityPasswordRefused);
    // Without the ID the key is different.
    EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), nullptr, View("user")));
    EXPECT_EQ(handler.GetInitResult(), kSecurityPasswordRefused);
  }
  {
    // AES-256 (revision 6) is unsupported whatever the password.
    FixtureDoc doc("aes-256.pdf");
    for (const char* password : {"user", "owner", ""}) {
      StandardSecurityHandler handler;
      EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View(password)));
      EXPECT_EQ(handler.GetInitResult(), kSecurityUnsupported);
    }
    doc.encrypt->SetAtInteger("R", 5);
    StandardSecurityHandler handler;
    EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
    EXPECT_EQ(handler.GetInitResult(), kSecurityUnsupported);
  }
  StandardSecurityHandler handler;
  EXPECT_FALSE(handler.OnInit(nullptr, nullptr, View("user")));
  EXPECT_EQ(handler.GetInitResult(), kSecurityUnsupported);
}

TEST(StandardSecurityHandler, CryptFilterChoices) {
  struct Case {
    const char* what;
    const char* stmF;  // null: missing
    const char* strF;
    const char* filterName;  // the entry in CF; null: no CF at all
    const char* cfm;         // null: missing
    int32_t result;
    int32_t cipher;
  } cases[] = {
      {"AESV2", "StdCF", "StdCF", "StdCF", "AESV2", kSecurityInitOk, 16},
      {"V2", "StdCF", "StdCF", "StdCF", "V2", kSecurityInitOk, 1},
      {"no CFM", "StdCF", "StdCF", "StdCF", nullptr, kSecurityInitOk, 1},
      {"unknown CFM", "StdCF", "StdCF", "StdCF", "Foo", kSecurityUnsupported, 0},
      {"CFM None", "StdCF", "StdCF", "StdCF", "None", kSecurityUnsupported, 0},
      {"CFM AESV3", "StdCF", "StdCF", "StdCF", "AESV3", kSecurityUnsupported, 0},
      {"Identity", "Identity", "Identity", "StdCF", "AESV2", kSecurityUnsupported, 0},
      {"Identity listed in CF", "Identity", "Identity", "Identity", "V2", kSecurityUnsupported, 0},
      {"StmF differs from StrF", "StdCF", "Identity", "StdCF", "AESV2", kSecurityUnsupported, 0},
      {"StrF missing", "StdCF", nullptr, "StdCF", "AESV2", kSecurityUnsupported, 0},
      {"both missing", nullptr, nullptr, "StdCF", "AESV2", kSecurityUnsupported, 0},
      {"filter not in CF", "Other", "Other", "StdCF", "AESV2", kSecurityUnsupported, 0},
      {"no CF", "StdCF", "StdCF", nullptr, "AESV2", kSecurityUnsupported, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The AES fixture's values, so that the password itself is right.
    FixtureDoc doc("aes-128.pdf");
    PdfDictionary* encrypt = doc.encrypt.Get();
    encrypt->RemoveAt("CF");
    encrypt->RemoveAt("StmF");
    encrypt->RemoveAt("StrF");
    if (c.stmF) encrypt->SetAtName("StmF", c.stmF);
    if (c.strF) encrypt->SetAtName("StrF", c.strF);
    if (c.filterName) {
      PdfDictionary* filter = New<PdfDictionary>();
      if (c.cfm) filter->SetAtName("CFM", c.cfm);
      PdfDictionary* filters = New<PdfDictionary>();
      filters->SetAt(c.filterName, filter);
      encrypt->SetAt("CF", filters);
    }
    StandardSecurityHandler handler;
    EXPECT_EQ(handler.OnInit(encrypt, doc.ids.Get(), View("user")), c.result == kSecurityInitOk);
    EXPECT_EQ(handler.GetInitResult(), c.result);
    if (c.result == kSecurityInitOk) {
      EXPECT_EQ(handler.GetCipher(), c.cipher);
    }
  }
}

TEST(StandardSecurityHandler, DictionaryDefaults) {
  // Revision 2 without Length, P or V: a 40-bit key, all permissions, RC4.
  FixtureDoc doc("rc4-40.pdf");
  doc.encrypt->RemoveAt("Length");
  doc.encrypt->RemoveAt("V");
  StandardSecurityHandler handler;
  ASSERT_TRUE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
  EXPECT_EQ(handler.GetKeyLength(), 5);
  EXPECT_EQ(ToHex(handler.GetFileKey(), 5), "e3e837b65a");
  EXPECT_EQ(handler.GetCipher(), 1);
  doc.encrypt->RemoveAt("P");
  // P enters the key (as 0 when missing), so the same password no longer fits;
  // the permissions read as all bits set.
  EXPECT_FALSE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
  EXPECT_EQ(handler.GetInitResult(), kSecurityPasswordRefused);
  EXPECT_EQ(handler.GetPermissions(), 0xFFFFFFFFu);
}

TEST(StandardSecurityHandler, KeyIsTheOneOfTheLastSuccessfulUserTest) {
  // The user password opens; the owner test of the empty password that
  // follows fails and must not leave its key behind.
  FixtureDoc doc("rc4-128.pdf");
  StandardSecurityHandler handler;
  ASSERT_TRUE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
  EXPECT_FALSE(handler.IsOwner());
  EXPECT_EQ(ToHex(handler.GetFileKey(), 16), "570bd14c4b355799ef39976ae6d1c212");
  const std::vector<uint8_t> raw = doc.ContentStream();
  EXPECT_EQ(Decrypt(handler, 5, raw, raw.size()), kPlainContent);
}

// ---- AES stream edge cases on crafted data ----

class AesStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = std::make_unique<FixtureDoc>("aes-128.pdf");
    ASSERT_TRUE(handler_.OnInit(doc_->encrypt.Get(), doc_->ids.Get(), View("user")));
    uint8_t objectKey[16];
    CalcObjectKey(handler_.GetFileKey(), 16, kObj, 0, true, objectKey);
    key_.assign(objectKey, objectKey + 16);
  }
  // IV followed by the CBC encryption of plain (whole blocks, padding included).
  std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain) const {
    std::vector<uint8_t> iv(16);
    for (int i = 0; i < 16; ++i) iv[i] = static_cast<uint8_t>(0xA0 + i);
    std::vector<uint8_t> out = iv;
    std::vector<uint8_t> body = CbcEncrypt(key_, iv, plain);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  static constexpr uint32_t kObj = 9;
  std::unique_ptr<FixtureDoc> doc_;
  StandardSecurityHandler handler_;
  std::vector<uint8_t> key_;
};

TEST_F(AesStreamTest, PaddingAndShortStreams) {
  struct Case {
    uint8_t padByte;
    size_t expectedLength;
  } cases[] = {{1, 15}, {5, 11}, {16, 0}, {0, 16}, {17, 16}, {0xFF, 16}};
  for (const Case& c : cases) {
    std::vector<uint8_t> plain(16, 0x41);
    plain[15] = c.padByte;
    const std::vector<uint8_t> data = Encrypt(plain);  // 32 bytes: IV and one block
    for (size_t chunk : {size_t(32), size_t(16), size_t(1)}) {
      std::string out = Decrypt(handler_, kObj, data, chunk);
      EXPECT_EQ(out, std::string(reinterpret_cast<const char*>(plain.data()), c.expectedLength))
          << int(c.padByte) << " chunk " << chunk;
    }
  }
  std::vector<uint8_t> plain(16, 0x10);
  std::vector<uint8_t> data = Encrypt(plain);
  // Only the IV, part of it, or nothing: no output.
  for (size_t length : {size_t(0), size_t(5), size_t(16), size_t(31)}) {
    std::vector<uint8_t> cut(data.begin(), data.begin() + length);
    EXPECT_EQ(Decrypt(handler_, kObj, cut, 16), "") << length;
  }
  EXPECT_EQ(handler_.DecryptGetSize(0), 0u);
  EXPECT_EQ(handler_.DecryptGetSize(10), 0u);
  EXPECT_EQ(handler_.DecryptGetSize(16), 0u);
  EXPECT_EQ(handler_.DecryptGetSize(48), 32u);
}

TEST_F(AesStreamTest, ChunkingDoesNotChangeTheOutput) {
  std::vector<uint8_t> plain(100);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 3);
  std::vector<uint8_t> padded = plain;
  padded.insert(padded.end(), 12, 12);
  const std::vector<uint8_t> data = Encrypt(padded);
  const std::string expected(plain.begin(), plain.end());
  for (size_t chunk = 1; chunk <= data.size(); ++chunk) {
    ASSERT_EQ(Decrypt(handler_, kObj, data, chunk), expected) << chunk;
  }
  // Stray bytes after the last whole block (a Length that counts the end of
  // line, say) are dropped, and the padding is still taken off.
  for (size_t stray : {1, 3, 15}) {
    std::vector<uint8_t> extra = data;
    extra.insert(extra.end(), stray, 0x0A);
    for (size_t chunk : {size_t(16), size_t(1), extra.size()}) {
      EXPECT_EQ(Decrypt(handler_, kObj, extra, chunk), expected) << stray << " / " << chunk;
    }
  }
}

TEST(StandardSecurityHandler, NullAndEmptyContexts) {
  for (const char* file : {"rc4-40.pdf", "aes-128.pdf"}) {
    FixtureDoc doc(file);
    StandardSecurityHandler handler;
    ASSERT_TRUE(handler.OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
    BinaryBuffer out;
    // A stream of no bytes never opens a context, and finishing it is harmless.
    EXPECT_TRUE(handler.DecryptFinish(nullptr, out));
    EXPECT_FALSE(handler.DecryptStream(nullptr, reinterpret_cast<const uint8_t*>("ab"), 2, out));
    handler.DecryptAbort(nullptr);
    EXPECT_EQ(out.GetSize(), 0);
    // A started context with no data gives nothing; an aborted one is freed.
    void* context = handler.DecryptStart(3, 0);
    EXPECT_TRUE(handler.DecryptStream(context, nullptr, 0, out));
    EXPECT_TRUE(handler.DecryptFinish(context, out));
    EXPECT_EQ(out.GetSize(), 0);
    context = handler.DecryptStart(3, 0);
    EXPECT_TRUE(handler.DecryptStream(context, reinterpret_cast<const uint8_t*>("0123456789abcdefXYZ"), 19, out));
    handler.DecryptAbort(context);
    ByteString empty;
    handler.DecryptString(1, 0, empty);
    EXPECT_TRUE(empty.IsEmpty());
  }
}

TEST(StandardSecurityHandler, CreatedThroughTheFactory) {
  SecurityHandler* handler = CreateStandardSecurityHandler();
  ASSERT_NE(handler, nullptr);
  FixtureDoc doc("rc4-128-v4.pdf");
  EXPECT_TRUE(handler->OnInit(doc.encrypt.Get(), doc.ids.Get(), View("user")));
  ByteString title = doc.Title();
  handler->DecryptString(2, 0, title);
  EXPECT_EQ(title, "Hidden title");
  Delete(handler);
}

}  // namespace
}  // namespace vz
