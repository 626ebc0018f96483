// Encrypted files made with qpdf (tests/data/crypto), opened through the
// document parser: the password results, the owner flag, and strings and
// streams that must come out exactly as in the plain file they were made from.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/crypto/rc4.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/crypto/standard_security.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/core/objects/stream_access.h"
#include "tests/core/crypto/crypto_test_util.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::PdfWriter;
using testing_support::ReadFileBytes;

std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(VZ_TEST_DATA_DIR) + "/crypto/" + name);
}

std::string Str(const ByteString& s) { return std::string(s.c_str(), s.GetLength()); }

// The stream of object objNum as StreamAccess loads it; "<error>" when it
// does not load, "<none>" when the object is not a stream.
std::string StreamData(Document* doc, uint32_t objNum, bool raw = false) {
  PdfObject* object = doc->GetIndirectObject(objNum);
  if (!object || !object->IsStream()) return "<none>";
  StreamAccess access;
  if (!access.LoadAllData(object, raw)) return "<error>";
  return std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
}

const char kPlainContent[] = "BT /F1 24 Tf 20 40 Td (Secret text) Tj ET\n";

// ---- Passwords ----

TEST(EncryptedFixtures, PasswordsThroughTheParser) {
  struct Case {
    const char* file;
    const char* password;
    int32_t result;
    bool owner;
  } cases[] = {
      {"rc4-40.pdf", "user", kLoadOk, false},
      {"rc4-40.pdf", "owner", kLoadOk, true},
      {"rc4-40.pdf", "", kLoadPasswordError, false},
      {"rc4-40.pdf", "User", kLoadPasswordError, false},
      {"rc4-128.pdf", "user", kLoadOk, false},
      {"rc4-128.pdf", "owner", kLoadOk, true},
      {"rc4-128.pdf", "owner ", kLoadPasswordError, false},
      {"rc4-128-v4.pdf", "user", kLoadOk, false},
      {"rc4-128-v4.pdf", "owner", kLoadOk, true},
      {"rc4-128-clearmeta.pdf", "user", kLoadOk, false},
      {"rc4-128-clearmeta.pdf", "owner", kLoadOk, true},
      {"aes-128.pdf", "user", kLoadOk, false},
      {"aes-128.pdf", "owner", kLoadOk, true},
      {"aes-128.pdf", "", kLoadPasswordError, false},
      {"aes-128-clearmeta.pdf", "user", kLoadOk, false},
      {"aes-128-clearmeta.pdf", "owner", kLoadOk, true},
      {"aes-128-objstm.pdf", "user", kLoadOk, false},
      {"aes-128-objstm.pdf", "owner", kLoadOk, true},
      // The empty user password opens without one; a wrong one is still wrong.
      {"aes-128-empty.pdf", "", kLoadOk, false},
      {"aes-128-empty.pdf", "owner", kLoadOk, true},
      {"aes-128-empty.pdf", "user", kLoadPasswordError, false},
      // Revision 6 is refused as unsupported, whatever the password.
      {"aes-256.pdf", "user", kLoadSecurityError, false},
      {"aes-256.pdf", "owner", kLoadSecurityError, false},
      {"aes-256.pdf", "", kLoadSecurityError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / '" + c.password + "'");
    LoadedPdf pdf(Fixture(c.file), c.password);
    ASSERT_EQ(pdf.result, c.result);
    if (c.result != kLoadOk) continue;
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_EQ(pdf.parser.IsOwner(), c.owner);
    EXPECT_EQ(pdf.parser.GetPermissions(), 0xFFFFFFFCu);
    ASSERT_NE(pdf.doc()->GetInfo(), nullptr);
    EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
    EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Producer")), "handmade");
    PdfDictionary* page = pdf.doc()->GetPageDict(0);
    ASSERT_NE(page, nullptr);
    PdfObject* contents = page->GetElement("Contents");
    ASSERT_TRUE(contents && contents->IsReference());
    EXPECT_EQ(StreamData(pdf.doc(), contents->AsReference()->GetRefObjNum()), kPlainContent);
  }
}

TEST(EncryptedFixtures, WrongPasswordFirstThenTheRightOne) {
  const std::string bytes = Fixture("aes-128.pdf");
  // What a viewer does: a new parser for each attempt.
  EXPECT_EQ(LoadedPdf(bytes, "owner!").result, kLoadPasswordError);
  LoadedPdf second(bytes, "user");
  ASSERT_EQ(second.result, kLoadOk);
  EXPECT_FALSE(second.parser.IsOwner());
  EXPECT_EQ(StreamData(second.doc(), 5), kPlainContent);

  // One parser loaded again: nothing of the refused attempt may stay behind.
  for (const char* file : {"aes-128.pdf", "rc4-40.pdf"}) {
    SCOPED_TRACE(file);
    const std::string data = Fixture(file);
    DocumentParser parser;
    parser.SetPassword(ByteString("owner!"));
    EXPECT_EQ(parser.LoadDocument(
                  MemoryFileAccess::Create(data.data(), static_cast<uint32_t>(data.size()))),
              kLoadPasswordError);
    parser.SetPassword(ByteString("user"));
    ASSERT_EQ(parser.LoadDocument(
                  MemoryFileAccess::Create(data.data(), static_cast<uint32_t>(data.size()))),
              kLoadOk);
    EXPECT_FALSE(parser.IsOwner());
    EXPECT_EQ(Str(parser.GetDocument()->GetInfo()->GetString("Title")), "Hidden title");
    EXPECT_EQ(StreamData(parser.GetDocument(), 5), kPlainContent);
  }
}

// ---- Everything decrypts to the plain file ----

// Compares two objects of the same number in two documents: strings byte for
// byte (nested in arrays and dictionaries too), streams by their raw and their
// decoded data. A stream dictionary's Length is not compared (AES adds bytes).
void ExpectSameObject(const PdfObject* plain, const PdfObject* encrypted, const std::string& where,
                      int depth = 0) {
  ASSERT_TRUE(plain && encrypted) << where;
  ASSERT_EQ(plain->GetKind(), encrypted->GetKind()) << where;
  ASSERT_LT(depth, 16);
  switch (plain->GetKind()) {
    case ObjectKind::String:
      EXPECT_EQ(Str(plain->AsString()->GetValue()), Str(encrypted->AsString()->GetValue())) << where;
      break;
    case ObjectKind::Name:
    case ObjectKind::Number:
    case ObjectKind::Boolean:
      EXPECT_EQ(Str(plain->GetString()), Str(encrypted->GetString())) << where;
      break;
    case ObjectKind::Reference:
      EXPECT_EQ(plain->AsReference()->GetRefObjNum(), encrypted->AsReference()->GetRefObjNum())
          << where;
      break;
    case ObjectKind::Array: {
      const PdfArray* a = plain->AsArray();
      const PdfArray* b = encrypted->AsArray();
      ASSERT_EQ(a->GetCount(), b->GetCount()) << where;
      for (int32_t i = 0; i < a->GetCount(); ++i)
        ExpectSameObject(a->GetElement(i), b->GetElement(i), where + "[" + std::to_string(i) + "]",
                         depth + 1);
      break;
    }
    case ObjectKind::Dictionary:
    case ObjectKind::Stream: {
      const PdfDictionary* a = plain->GetDict();
      const PdfDictionary* b = encrypted->GetDict();
      ASSERT_TRUE(a && b) << where;
      int32_t position = a->GetStartPosition();
      int32_t keys = 0;
      while (position) {
        ByteStringView key;
        PdfObject* value = a->GetNextElement(position, key);
        ++keys;
        const std::string name(reinterpret_cast<const char*>(key.data()), key.GetLength());
        if (plain->IsStream() && name == "Length") continue;
        ExpectSameObject(value, b->GetElement(key), where + "/" + name, depth + 1);
      }
      EXPECT_EQ(keys, b->GetCount()) << where;
      if (plain->IsStream()) {
        for (bool raw : {true, false}) {
          StreamAccess x, y;
          ASSERT_TRUE(x.LoadAllData(plain, raw)) << where;
          ASSERT_TRUE(y.LoadAllData(encrypted, raw)) << where << (raw ? " raw" : " decoded");
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(x.GetData()), x.GetSize()),
                    std::string(reinterpret_cast<const char*>(y.GetData()), y.GetSize()))
              << where << (raw ? " raw" : " decoded");
        }
      }
      break;
    }
    case ObjectKind::Null:
      break;
  }
}

// Every object of the plain file against the same object of its encrypted
// copies. skipObjNum: an object left out of the comparison (0: none).
void ExpectDecryptsToThePlainFile(const char* plainFile, const char* file, const char* password,
                                  uint32_t skipObjNum = 0) {
  SCOPED_TRACE(std::string(file) + " / " + password);
  LoadedPdf plain(Fixture(plainFile));
  LoadedPdf encrypted(Fixture(file), password);
  ASSERT_EQ(plain.result, kLoadOk);
  ASSERT_EQ(encrypted.result, kLoadOk);
  int compared = 0;
  for (int32_t n = 1; n <= plain.parser.GetLastObjNum(); ++n) {
    if (static_cast<uint32_t>(n) == skipObjNum) continue;
    PdfObject* object = plain.doc()->GetIndirectObject(static_cast<uint32_t>(n));
    if (!object) continue;
    ExpectSameObject(object, encrypted.doc()->GetIndirectObject(static_cast<uint32_t>(n)),
                     "object " + std::to_string(n));
    ++compared;
  }
  EXPECT_GE(compared, 6);
}

TEST(EncryptedFixtures, EveryObjectDecryptsToThePlainFile) {
  // Info strings (a literal and a UTF-16 hex string), an array of contents,
  // a Flate stream (decrypted, then inflated), a stream of no bytes (32 under
  // AES: the IV and one block of padding), and a metadata stream.
  for (const char* password : {"user", "owner"}) {
    ExpectDecryptsToThePlainFile("parts-plain.pdf", "parts-aes-128.pdf", password);
    for (const char* file : {"rc4-40.pdf", "rc4-128.pdf", "rc4-128-v4.pdf", "aes-128.pdf"})
      ExpectDecryptsToThePlainFile("plain.pdf", file, password);
  }
  ExpectDecryptsToThePlainFile("plain.pdf", "aes-128-empty.pdf", "");
  LoadedPdf pdf(Fixture("parts-aes-128.pdf"), "user");
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.doc()->GetInfo()->GetElementValue("Author")->GetUnicodeText().ToUtf8(),
            ByteString("Zo\xC3\xAB"));
}

// With EncryptMetadata false the key carries the metadata term, and the
// metadata stream is stored in the clear; everything else is encrypted.
TEST(EncryptedFixtures, CleartextMetadataFiles) {
  for (const char* file : {"parts-aes-128-clearmeta.pdf", "parts-rc4-128-clearmeta.pdf"}) {
    for (const char* password : {"user", "owner"}) {
      // Object 3 is the metadata stream (below).
      ExpectDecryptsToThePlainFile("parts-plain.pdf", file, password, 3);
    }
  }
  for (const char* file : {"rc4-128-clearmeta.pdf", "aes-128-clearmeta.pdf"})
    ExpectDecryptsToThePlainFile("plain.pdf", file, "user");
}

TEST(EncryptedFixtures, CleartextMetadataStreamIsNotDecrypted) {
  const std::string xmp = StreamData(LoadedPdf(Fixture("parts-plain.pdf")).doc(), 3);
  ASSERT_EQ(xmp.rfind("<?xpacket begin=", 0), 0u);
  for (const char* file : {"parts-aes-128-clearmeta.pdf", "parts-rc4-128-clearmeta.pdf"}) {
    SCOPED_TRACE(file);
    LoadedPdf pdf(Fixture(file), "user");
    ASSERT_EQ(pdf.result, kLoadOk);
    const std::string data = StreamData(pdf.doc(), 3);
    EXPECT_EQ(data.substr(0, 16), xmp.substr(0, 16));
    EXPECT_TRUE(data == xmp);
  }
  // Where metadata is encrypted, it is decrypted like any stream.
  LoadedPdf pdf(Fixture("parts-aes-128.pdf"), "user");
  EXPECT_EQ(StreamData(pdf.doc(), 3), xmp);
}

// ---- Object streams and cross-reference streams ----

TEST(EncryptedFixtures, ObjectStreamsDecryptOnceAsAWhole) {
  // Info, page tree, page and font live in object stream 2; their strings
  // were encrypted with the object stream, not one by one.
  LoadedPdf pdf(Fixture("aes-128-objstm.pdf"), "user");
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.parser.GetObjectType(3), kXRefCompressed);
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
  EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Producer")), "handmade");
  PdfObject* contents = pdf.doc()->GetPageDict(0)->GetElement("Contents");
  ASSERT_TRUE(contents && contents->IsReference());
  EXPECT_EQ(StreamData(pdf.doc(), contents->AsReference()->GetRefObjNum()), kPlainContent);
}

TEST(EncryptedFixtures, CrossReferenceStreamIsNotDecrypted) {
  // Object 9 is the file's cross-reference stream (W [1 2 1], Size 10, no
  // Index): stored in the clear, it decodes to ten 4-byte entries, the first
  // that of the free object 0 and the second object 1 at its offset.
  const std::string bytes = Fixture("aes-128-objstm.pdf");
  LoadedPdf pdf(bytes, "user");
  ASSERT_EQ(pdf.result, kLoadOk);
  PdfObject* object = pdf.doc()->GetIndirectObject(9);
  ASSERT_TRUE(object && object->IsStream());
  ASSERT_EQ(Str(object->GetDict()->GetString("Type")), "XRef");
  const std::string data = StreamData(pdf.doc(), 9);
  ASSERT_EQ(data.size(), 40u);
  EXPECT_EQ(data[0], 0);
  const size_t offset = bytes.find("1 0 obj");
  EXPECT_EQ(data.substr(4, 4), std::string({1, static_cast<char>(offset >> 8),
                                            static_cast<char>(offset & 0xFF), 0}));
}

// ---- Short and empty encrypted streams, added by an update ----

// The file with an incremental update that adds the given objects (numbered
// from the trailer's Size on, with generation gen) and keeps the trailer's
// Root, Info, ID and Encrypt.
std::string WithAddedObjects(const std::string& file, const std::vector<std::string>& bodies,
                             uint32_t* first, int gen = 0) {
  std::smatch m;
  std::regex trailerRe(R"(trailer\s*<<(.*)>>\s*startxref\s*(\d+))");
  EXPECT_TRUE(std::regex_search(file, m, trailerRe));
  std::string trailer = m[1];
  const std::string prev = m[2];
  std::smatch size;
  EXPECT_TRUE(std::regex_search(trailer, size, std::regex(R"(/Size (\d+))")));
  const uint32_t start = static_cast<uint32_t>(std::stoul(size[1]));
  *first = start;
  PdfWriter w(file);
  std::vector<int> added;
  for (size_t i = 0; i < bodies.size(); ++i) {
    added.push_back(static_cast<int>(start + i));
    w.Obj(added.back(), bodies[i], gen);
  }
  const size_t xref = w.XRefTable(added, false);
  trailer = std::regex_replace(trailer, std::regex(R"(/Size \d+)"),
                               "/Size " + std::to_string(start + bodies.size()));
  w.Trailer("<<" + trailer + " /Prev " + prev + " >>", xref);
  return w.Text();
}

std::string StreamBody(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

TEST(EncryptedFixtures, EmptyAndShortEncryptedStreams) {
  const std::string sixteen(16, '\x5A');
  for (const char* file : {"aes-128.pdf", "rc4-128.pdf", "rc4-40.pdf"}) {
    SCOPED_TRACE(file);
    const bool aes = std::string(file).rfind("aes", 0) == 0;
    uint32_t first = 0;
    const std::string bytes =
        WithAddedObjects(Fixture(file),
                         {StreamBody("", ""), StreamBody("/Filter /FlateDecode", ""),
                          StreamBody("", sixteen), StreamBody("", sixteen + "abcd"),
                          StreamBody("", sixteen + sixteen + sixteen)},
                         &first);
    LoadedPdf pdf(bytes, "user");
    ASSERT_EQ(pdf.result, kLoadOk);
    // The fixture's own objects still decrypt after the update.
    EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
    EXPECT_EQ(StreamData(pdf.doc(), 5), kPlainContent);
    // No bytes: nothing to decrypt, an empty stream.
    EXPECT_EQ(StreamData(pdf.doc(), first), "");
    EXPECT_EQ(StreamData(pdf.doc(), first, true), "");
    const std::string flate = StreamData(pdf.doc(), first + 1);
    EXPECT_TRUE(flate.empty() || flate == "<error>") << flate.size();
    if (aes) {
      // Only the IV, or the IV and a partial block: no plain bytes.
      EXPECT_EQ(StreamData(pdf.doc(), first + 2), "");
      EXPECT_EQ(StreamData(pdf.doc(), first + 3), "");
      // Two blocks with whatever padding byte they decrypt to: at most 32.
      const std::string garbage = StreamData(pdf.doc(), first + 4);
      EXPECT_LE(garbage.size(), 32u);
    } else {
      EXPECT_EQ(StreamData(pdf.doc(), first + 2).size(), 16u);
      EXPECT_EQ(StreamData(pdf.doc(), first + 3).size(), 20u);
      EXPECT_EQ(StreamData(pdf.doc(), first + 4).size(), 48u);
    }
  }
}

// What a writer puts in the file for plain bytes of object (objNum, genNum).
std::string EncryptFor(const StandardSecurityHandler& handler, uint32_t objNum, uint32_t genNum,
                       const std::string& plain) {
  uint8_t key[16];
  const bool aes = !handler.IsRC4();
  const int32_t length =
      CalcObjectKey(handler.GetFileKey(), handler.GetKeyLength(), objNum, genNum, aes, key);
  std::vector<uint8_t> bytes(plain.begin(), plain.end());
  if (!aes) {
    Rc4CryptBlock(bytes.data(), static_cast<uint32_t>(bytes.size()), key,
                  static_cast<uint32_t>(length));
    return std::string(bytes.begin(), bytes.end());
  }
  const size_t pad = 16 - bytes.size() % 16;
  bytes.insert(bytes.end(), pad, static_cast<uint8_t>(pad));
  std::vector<uint8_t> iv(16);
  for (int i = 0; i < 16; ++i) iv[i] = static_cast<uint8_t>(i * 7 + objNum);
  std::vector<uint8_t> body = testing_crypto::CbcEncrypt(std::vector<uint8_t>(key, key + 16), iv, bytes);
  return std::string(iv.begin(), iv.end()) + std::string(body.begin(), body.end());
}

std::string HexText(const std::string& bytes) {
  return "<" + testing_crypto::ToHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) +
         ">";
}

TEST(EncryptedFixtures, ObjectKeysUseTheObjectsGeneration) {
  for (const char* file : {"rc4-128.pdf", "aes-128.pdf", "rc4-40.pdf"}) {
    SCOPED_TRACE(file);
    const std::string original = Fixture(file);
    LoadedPdf base(original, "user");
    ASSERT_EQ(base.result, kLoadOk);
    const auto& handler = *static_cast<StandardSecurityHandler*>(base.parser.GetSecurityHandler());
    for (int gen : {0, 2, 300}) {
      SCOPED_TRACE(gen);
      uint32_t first = 0;
      WithAddedObjects(original, {"", ""}, &first, gen);  // the numbers the update uses
      const std::string text = "Added (in an update)";
      const std::string data = "0 0 m 10 10 l S\n";
      const std::string bytes = WithAddedObjects(
          original,
          {"<< /Title " + HexText(EncryptFor(handler, first, gen, text)) + " /Kids [" +
               HexText(EncryptFor(handler, first, gen, "nested")) + "] >>",
           StreamBody("", EncryptFor(handler, first + 1, gen, data))},
          &first, gen);
      LoadedPdf pdf(bytes, "user");
      ASSERT_EQ(pdf.result, kLoadOk);
      PdfObject* added = pdf.doc()->GetIndirectObject(first);
      ASSERT_TRUE(added && added->IsDictionary());
      EXPECT_EQ(Str(added->GetDict()->GetString("Title")), text);
      EXPECT_EQ(Str(added->GetDict()->GetArray("Kids")->GetString(0)), "nested");
      EXPECT_EQ(StreamData(pdf.doc(), first + 1), data);
    }
  }
}

TEST(EncryptedFixtures, RebuiltAfterTheHandlerIsSetUp) {
  // The catalogue the cross-reference data points to has no page tree, so the
  // file is scanned after the handler exists; the scan finds a good copy of
  // the catalogue appended after the end of the file.
  for (const char* file : {"rc4-128.pdf", "rc4-40.pdf", "aes-128.pdf"}) {
    SCOPED_TRACE(file);
    const std::string original = Fixture(file);
    LoadedPdf intact(original, "user");
    ASSERT_EQ(intact.result, kLoadOk);
    const size_t catalog = original.find("\n1 0 obj\n");
    const size_t pages = original.find("/Pages ", catalog);
    ASSERT_NE(pages, std::string::npos);
    std::string damaged = original;
    damaged.replace(pages, 7, "/Pagez ");
    damaged += original.substr(catalog, original.find("endobj", catalog) + 6 - catalog) + "\n";
    LoadedPdf pdf(damaged, "user");
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_TRUE(pdf.parser.IsRebuilt());
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_FALSE(pdf.parser.IsOwner());
    EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
    PdfObject* contents = pdf.doc()->GetPageDict(0)->GetElement("Contents");
    ASSERT_TRUE(contents && contents->IsReference());
    EXPECT_EQ(StreamData(pdf.doc(), contents->AsReference()->GetRefObjNum()), kPlainContent);
    // The trailer's file identifiers are not encrypted.
    EXPECT_EQ(Str(pdf.doc()->GetFirstID()), Str(intact.doc()->GetFirstID()));
    EXPECT_EQ(Str(pdf.doc()->GetSecondID()), Str(intact.doc()->GetSecondID()));
  }
}

TEST(EncryptedFixtures, EncryptDictionaryInTheTrailer) {
  // The Encrypt dictionary written into the trailer itself, in a sound file
  // and in one that is rebuilt after the handler is set up (the trailer is
  // then read again, and the handler's dictionary must stay valid).
  for (const char* file : {"rc4-128.pdf", "aes-128.pdf"}) {
    const std::string original = Fixture(file);
    const size_t at = original.find("\n7 0 obj\n") + 9;
    const std::string dict = original.substr(at, original.find("\nendobj", at) - at);
    const std::string direct =
        std::regex_replace(original, std::regex("/Encrypt 7 0 R"), "/Encrypt " + dict);
    std::string damaged = direct;
    const size_t catalog = damaged.find("\n1 0 obj\n");
    damaged.replace(damaged.find("/Pages ", catalog), 7, "/Pagez ");
    damaged += direct.substr(catalog, direct.find("endobj", catalog) + 6 - catalog) + "\n";
    for (const bool rebuilt : {false, true}) {
      const std::string& bytes = rebuilt ? damaged : direct;
      SCOPED_TRACE(std::string(file) + (rebuilt ? ", rebuilt" : ""));
      for (const char* password : {"user", "owner"}) {
        LoadedPdf pdf(bytes, password);
        ASSERT_EQ(pdf.result, kLoadOk);
        EXPECT_EQ(pdf.parser.IsRebuilt(), rebuilt);
        EXPECT_EQ(pdf.Pages(), 1);
        EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
        EXPECT_EQ(StreamData(pdf.doc(), 5), kPlainContent);
      }
      EXPECT_EQ(LoadedPdf(bytes, "nope").result, kLoadPasswordError);
    }
  }
}

TEST(EncryptedFixtures, IdArrayAsAnIndirectObject) {
  // The key is made from the first file identifier, which the newest trailer
  // gives as a reference to an (unencrypted) array object.
  for (const char* file : {"rc4-128.pdf", "aes-128.pdf"}) {
    SCOPED_TRACE(file);
    const std::string original = Fixture(file);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(original, m, std::regex(R"(/ID (\[<[0-9a-f]+><[0-9a-f]+>\]))")));
    const std::string ids = m[1];
    uint32_t first = 0;
    std::string bytes = WithAddedObjects(original, {ids}, &first);
    const size_t trailer = bytes.rfind("trailer");
    bytes = bytes.substr(0, trailer) +
            std::regex_replace(bytes.substr(trailer), std::regex(R"(/ID \[[^\]]*\])"),
                               "/ID " + std::to_string(first) + " 0 R");
    ASSERT_NE(bytes.find("/ID " + std::to_string(first) + " 0 R"), std::string::npos);
    LoadedPdf intact(original, "user");
    LoadedPdf pdf(bytes, "user");
    ASSERT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(Str(pdf.doc()->GetInfo()->GetString("Title")), "Hidden title");
    EXPECT_EQ(StreamData(pdf.doc(), 5), kPlainContent);
    EXPECT_EQ(Str(pdf.doc()->GetFirstID()), Str(intact.doc()->GetFirstID()));
    EXPECT_EQ(Str(pdf.doc()->GetSecondID()), Str(intact.doc()->GetSecondID()));
  }
}

// ---- Damaged Encrypt dictionaries ----

TEST(EncryptedFixtures, DamagedEncryptDictionariesFailCleanly) {
  struct Case {
    const char* file;
    const char* pattern;  // regular expression, replaced in the Encrypt object
    const char* replacement;
    int32_t result;  // -1: refused, 3 or 4; -2: any clean result
  } cases[] = {
      {"rc4-128.pdf", "/Filter /Standard", "/Filter /Unknown", kLoadSecurityError},
      {"rc4-128.pdf", "/Filter /Standard", "", kLoadSecurityError},
      {"rc4-128.pdf", "/O <([0-9a-f]{16})[0-9a-f]+>", "/O <$1>", kLoadPasswordError},
      {"rc4-128.pdf", "/U <([0-9a-f]{8})[0-9a-f]+>", "/U <$1>", kLoadPasswordError},
      {"rc4-128.pdf", "/U <[0-9a-f]+>", "/U ()", kLoadPasswordError},
      {"rc4-128.pdf", "/O <[0-9a-f]+>", "/O 7", kLoadPasswordError},
      {"rc4-128.pdf", "/P -4", "/P -5", kLoadPasswordError},
      // Keys longer than a digest, or of no bytes, stay within the key buffer.
      {"rc4-128.pdf", "/Length 128", "/Length 4096", -2},
      {"rc4-128.pdf", "/Length 128", "/Length -8", -2},
      {"rc4-128.pdf", "/Length 128", "/Length 0", -2},
      {"rc4-128.pdf", "/R 3", "/R 5", kLoadSecurityError},
      {"rc4-128.pdf", "/R 3", "/R 99999999999", -1},
      {"aes-128.pdf", "/CF << /StdCF << [^>]*>> >>", "", -1},
      {"aes-128.pdf", "/CFM /AESV2", "/CFM /AESV3", -1},
      {"aes-128.pdf", "/StrF /StdCF", "/StrF /Identity", -1},
      {"aes-128.pdf", "/StmF /StdCF /StrF /StdCF", "/StmF /Identity /StrF /Identity", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.pattern + " -> " + c.replacement);
    const std::string original = Fixture(c.file);
    const std::string changed =
        std::regex_replace(original, std::regex(c.pattern), c.replacement,
                           std::regex_constants::format_first_only);
    ASSERT_NE(changed, original);
    for (const char* password : {"user", "owner", ""}) {
      const int32_t result = LoadedPdf(changed, password).result;
      if (c.result == -2) {
        EXPECT_TRUE(result == kLoadOk || result == kLoadPasswordError ||
                    result == kLoadSecurityError)
            << result;
      } else if (c.result == -1) {
        EXPECT_TRUE(result == kLoadPasswordError || result == kLoadSecurityError) << result;
      } else {
        EXPECT_EQ(result, c.result) << password;
      }
    }
  }
  // An Encrypt entry that is not a dictionary, or refers to nothing: no
  // encryption at all, so the file opens (its strings stay as stored).
  for (const char* value : {"/Encrypt 99 0 R", "/Encrypt 12", "/Encrypt /Standard"}) {
    SCOPED_TRACE(value);
    const std::string changed = std::regex_replace(Fixture("rc4-128.pdf"),
                                                   std::regex("/Encrypt 7 0 R"), value);
    LoadedPdf pdf(changed, "user");
    EXPECT_EQ(pdf.result, kLoadOk);
    EXPECT_EQ(pdf.parser.GetSecurityHandler(), nullptr);
  }
  // No ID: the key is made without it, so the password no longer fits.
  const std::string noId =
      std::regex_replace(Fixture("aes-128.pdf"), std::regex(R"(/ID \[<[0-9a-f]+><[0-9a-f]+>\])"), "");
  EXPECT_EQ(LoadedPdf(noId, "user").result, kLoadPasswordError);
}

}  // namespace
}  // namespace vz
