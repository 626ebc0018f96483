// An encrypted, Flate-compressed content stream read through the chain: the
// files are made by qpdf (RC4 and AES, 128-bit) from a page of a corpus file
// whose content stream spans several 20480-byte blocks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/codec/filter_decrypt.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_reference.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::ChainHolder;
using vz_filter_test::ReadStream;
using vz_filter_test::RunChain;
using vz_test::Quote;
using vz_test::RunCommand;

// Encrypts one page of a corpus file with qpdf, once with RC4 and once with AES, and checks that
// the engine decodes the page's content stream to the same bytes as qpdf does. EncryptedFile works
// without a document: Open finds the trailer and the Encrypt dictionary, starts the security
// handler and hands it to the reader, so it has to succeed before ReadStream can give a stream to
// decrypt. That stream is then decoded by the stream reader with several request sizes and by a
// hand-built chain with several chunk sizes.
const char kSource[] = "pypdf-sample-files/GeoTopo-komprimiert.pdf";
const int kSourcePage = 31;  // its content stream is 110 KB of Flate data

// A qpdf-written file (no object streams), read with the engine's syntax
// reader and the standard security handler.
class EncryptedFile {
 public:
  bool Open(const std::string& path, const std::string& password) {
    path_ = path;
    bytes_ = vz_test::ReadFile(path);
    if (bytes_.empty()) return false;
    file_ = New<MemoryFileAccess>(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
    reader_.AttachFile(file_, 0);

    const std::string text(bytes_.begin(), bytes_.end());
    // The search runs from the end, so the last trailer counts; at + 7 steps over the seven
    // letters of the word to the dictionary.
    const size_t at = text.rfind("trailer");
    if (at == std::string::npos) return false;
    reader_.SetPos(static_cast<int32_t>(at + 7));
    trailer_ = reader_.ReadObject(nullptr, 0, 0);
    if (!trailer_ || !trailer_->IsDictionary()) return false;
    const PdfObject* encryptRef = trailer_->AsDictionary()->GetElement("Encrypt");
    if (!encryptRef || !encryptRef->IsReference()) return false;
    // Not resolvable without a document: read the object by its number.
    encrypt_ = ReadObjectAt(encryptRef->AsReference()->GetRefObjNum());
    if (!encrypt_ || !encrypt_->IsDictionary()) return false;
    if (!handler_.OnInit(encrypt_->AsDictionary(), trailer_->AsDictionary()->GetArray("ID"),
                         ByteStringView(password.c_str()))) {
      return false;
    }
    // Attached only after the Encrypt dictionary has been read, because the strings in that
    // dictionary are not encrypted themselves.
    reader_.SetSecurityHandler(&handler_);
    return true;
  }

  ~EncryptedFile() {
    PdfObject::Release(trailer_);
    PdfObject::Release(encrypt_);
    Delete(file_);
  }

  // The stream object objNum (generation 0) with this file's handler, or null;
  // release it with ReleaseStream.
  PdfStream* ReadStream(uint32_t objNum) {
    PdfObject* object = ReadObjectAt(objNum);
    if (!object || !object->IsStream()) {
      PdfObject::Release(object);
      return nullptr;
    }
    // RC4 and 128-bit AES mix the object number into the key, so the stream has to carry it.
    // ReleaseStream sets it back to 0 before the release.
    object->SetObjNum(objNum);
    return object->AsStream();
  }
  static void ReleaseStream(PdfStream* stream) {
    if (!stream) return;
    stream->SetObjNum(0);
    PdfObject::Release(stream);
  }

  SecurityHandler* Handler() { return &handler_; }

 private:
  int64_t Offset(uint32_t objNum) {
    const Bytes xref = RunCommand("qpdf --password=u --show-xref " + Quote(path_));
    const std::string text(xref.begin(), xref.end());
    // The line break in front keeps object 7 from matching the line of object 17. The text
    // searched gets one too, so that its first line can match.
    const std::string key = "\n" + std::to_string(objNum) + "/0: uncompressed; offset = ";
    const size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) return -1;
    // The position counts the added line break, hence the - 1. For object 7 on the first line, at
    // is 0 and the key has 29 characters, so the offset is read from index 28 of text.
    return std::atoll(text.c_str() + at - 1 + key.size());
  }

  PdfObject* ReadObjectAt(uint32_t objNum) {
    const int64_t offset = Offset(objNum);
    if (offset < 0) return nullptr;
    reader_.SetPos(static_cast<int32_t>(offset));
    // Steps over a header such as "7 0 obj": the two numbers are dropped, and any other word in
    // third place gives null.
    bool isNumber = false;
    reader_.ReadNumber();
    reader_.ReadNumber();
    if (reader_.GetNextWord(isNumber) != "obj") return nullptr;
    return reader_.ReadObject(nullptr, objNum, 0);
  }

  std::string path_;
  Bytes bytes_;
  MemoryFileAccess* file_ = nullptr;
  SyntaxReader reader_;
  PdfObject* trailer_ = nullptr;
  PdfObject* encrypt_ = nullptr;
  StandardSecurityHandler handler_;
};

// The number of the first content stream qpdf lists, or 0 if there is none, which no real object
// has. atoi skips the blanks after the eight characters of the label and stops behind the object
// number.
uint32_t ContentStreamOf(const std::string& path) {
  const Bytes pages = RunCommand("qpdf --password=u --show-pages " + Quote(path));
  const std::string text(pages.begin(), pages.end());
  const size_t at = text.find("content:");
  return at == std::string::npos ? 0 : static_cast<uint32_t>(std::atoi(text.c_str() + at + 8));
}

TEST(FilterEncrypted, FlateContentThroughDecryptionInBlocks) {
  const std::string source = vz_test::CorpusPath(kSource);
  VZ_ASSERT_TOOL("qpdf");
  ASSERT_TRUE(vz_test::FileExists(source)) << "corpus file missing";
  vz_test::TempDir dir("vz_filter");
  ASSERT_FALSE(dir.path.empty());

  struct Cipher {
    const char* name;
    const char* options;
  };
  // The user password is "u" and the owner password "o"; the closing "--" ends qpdf's encryption
  // options.
  const Cipher ciphers[] = {{"rc4", "--allow-weak-crypto --encrypt u o 128 --use-aes=n --"},
                            {"aes", "--encrypt u o 128 --use-aes=y --"}};
  for (const Cipher& cipher : ciphers) {
    const std::string out = dir.path + "/" + cipher.name + ".pdf";
    bool ok = false;
    // Without object streams each object has an offset of its own for Offset to find, and the file
    // keeps the plain trailer that Open looks for.
    RunCommand("qpdf --object-streams=disable " + std::string(cipher.options) + " " + Quote(source) +
                   " --pages . " + std::to_string(kSourcePage) + " -- " + Quote(out),
               &ok);
    ASSERT_TRUE(ok) << cipher.name;
    const uint32_t content = ContentStreamOf(out);
    ASSERT_NE(content, 0u) << cipher.name;
    const Bytes expected = RunCommand("qpdf --password=u --show-object=" + std::to_string(content) +
                                          " --filtered-stream-data " + Quote(out),
                                      &ok);
    ASSERT_TRUE(ok) << cipher.name;
    ASSERT_GT(expected.size(), 4 * 20480u) << cipher.name;

    EncryptedFile file;
    ASSERT_TRUE(file.Open(out, "u")) << cipher.name;
    PdfStream* stream = file.ReadStream(content);
    ASSERT_NE(stream, nullptr) << cipher.name;
    // More than 40960 raw bytes means at least three blocks, so decryption and inflation both have
    // to carry their state over block borders.
    ASSERT_GT(stream->GetRawSize(), 2 * 20480u) << cipher.name;
    ASSERT_EQ(stream->GetSecurityHandler(), file.Handler());

    // Through the reader: raw blocks of 20480 bytes, requests of any size.
    for (uint32_t request : {20480u, 1000u, 1u}) {
      EXPECT_EQ(ReadStream(stream, request), expected) << cipher.name << " request " << request;
    }
    // The decryption filter and the decode chain fed in other chunk sizes.
    Bytes raw(stream->GetRawSize());
    ASSERT_TRUE(stream->ReadRawData(0, raw.data(), static_cast<uint32_t>(raw.size())));
    // 16 is the AES block size, while 1 and 777 (48 blocks and 9 bytes) leave blocks cut between
    // chunks.
    for (size_t chunk : {size_t{1}, size_t{16}, size_t{777}, size_t{20480}}) {
      // Decryption comes first, since the data was compressed before it was encrypted. Filters
      // keep state, so each chunk size gets a new chain.
      ChainHolder chain(New<DecryptFilter>(file.Handler(), content, 0));
      chain->AppendFilter(BuildFilterChain(stream->GetDict()));
      EXPECT_EQ(RunChain(chain.Get(), raw, chunk), expected) << cipher.name << " chunk " << chunk;
    }
    EncryptedFile::ReleaseStream(stream);
  }
}

}  // namespace
}  // namespace vz
