/*
 * Checks how stream bytes reach a caller through StreamAccess, from a memory block or from a slice
 * of a file, with and without decryption. Each stream test builds a PdfStream by hand, loads it
 * and compares the bytes, and also whether they are lent or owned, which decides what DetachData
 * does. The decryption tests share a XOR handler whose key depends on the object and generation
 * numbers, so correct plain text proves that the right numbers arrived. The last test takes the
 * whole path through the parser instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/core/objects/stream_access.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::Str;
using testing_support::TextParser;

std::string Bytes(const StreamAccess& access) {
  return std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
}

// Allocates with MemAlloc because the copy is handed to a PdfStream; the test does not free it
// itself.
uint8_t* CopyOf(const std::string& bytes) {
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(bytes.size()));
  memcpy(data, bytes.data(), bytes.size());
  return data;
}

// Decrypts by XOR with (object number + generation); remembers the objects it saw.
class XorHandler : public SecurityHandler {
 public:
  bool OnInit(const PdfDictionary*, const PdfArray*, ByteStringView) override { return true; }
  int32_t GetInitResult() const override { return 0; }
  uint32_t GetPermissions() const override { return 0xFFFFFFFFu; }
  bool IsOwner() const override { return true; }
  uint32_t DecryptGetSize(uint32_t size) const override { return size; }
  void* DecryptStart(uint32_t objNum, uint32_t genNum) override {
    lastObjNum = objNum;
    lastGenNum = genNum;
    // The context is one heap byte holding the key, cut to eight bits. DecryptFinish or
    // DecryptAbort frees it, so a started decryption must end in one of them.
    return New<uint8_t>(static_cast<uint8_t>(objNum + genNum));
  }
  bool DecryptStream(void* context, const uint8_t* data, uint32_t size,
                     BinaryBuffer& out) override {
    const uint8_t key = *static_cast<uint8_t*>(context);
    for (uint32_t i = 0; i < size; ++i) out.AppendByte(data[i] ^ key);
    return true;
  }
  bool DecryptFinish(void* context, BinaryBuffer&) override {
    Delete(static_cast<uint8_t*>(context));
    return true;
  }
  void DecryptAbort(void* context) override { Delete(static_cast<uint8_t*>(context)); }

  uint32_t lastObjNum = 0;
  uint32_t lastGenNum = 0;
};

TEST(MemoryFileAccessTest, ReadsOnlyInsideTheBlock) {
  const char block[8] = {'0', '1', '2', '3', '4', '5', '6', '7'};
  MemoryFileAccess file(block, 8);
  char out[8] = {};
  EXPECT_TRUE(file.GetPath().IsEmpty());
  EXPECT_EQ(file.GetSize(), 8u);
  EXPECT_NE(file.ReadAt(4, out, 4), 0);  // ends exactly at the block's end
  EXPECT_EQ(std::string(out, 4), "4567");
  // 5 + 4 = 9 exceeds the 8 bytes, so the read fails as a whole rather than returning three bytes.
  EXPECT_EQ(file.ReadAt(5, out, 4), 0);            // one byte past it
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which a plain end check would accept.
  EXPECT_EQ(file.ReadAt(0xFFFFFFFFu, out, 2), 0);  // no wrap-around
  // An empty read exactly at the end still succeeds.
  EXPECT_NE(file.ReadAt(8, out, 0), 0);

  MemoryFileAccess* heap = MemoryFileAccess::Create(block, 8);
  ASSERT_TRUE(heap);
  heap->Release();  // deletes the object, never the block
}

TEST(StreamAccessTest, MemoryStreamWithoutFilterIsLent) {
  const std::string bytes = "plain bytes";
  PdfDictionary* dict = New<PdfDictionary>();
  OwnedObject<PdfStream> stream(New<PdfStream>(CopyOf(bytes), bytes.size(), dict));
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream.Get()));
  EXPECT_FALSE(access.IsOwned());
  EXPECT_EQ(access.GetData(), stream->GetData());
  EXPECT_EQ(access.GetStream(), stream.Get());
  // The caller owns the copy and must free it, while the access goes on lending the stream's own
  // block.
  uint8_t* detached = access.DetachData();  // a copy of the lent bytes
  ASSERT_TRUE(detached);
  EXPECT_NE(detached, stream->GetData());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(detached), bytes.size()), bytes);
  MemFree(detached);
  EXPECT_EQ(access.GetData(), stream->GetData());

  // With a filter, raw loading still lends.
  dict->SetAtName("Filter", "FlateDecode");
  // The second argument asks for the raw bytes, so the filter just set is not applied and no new
  // buffer is needed.
  ASSERT_TRUE(access.LoadAllData(stream.Get(), true));
  EXPECT_EQ(access.GetData(), stream->GetData());
}

TEST(StreamAccessTest, NothingToLoad) {
  StreamAccess access;
  EXPECT_FALSE(access.LoadAllData(nullptr));
  OwnedObject<PdfNumber> number(New<PdfNumber>(1));
  EXPECT_FALSE(access.LoadAllData(number.Get()));
  EXPECT_EQ(access.GetData(), nullptr);
  EXPECT_EQ(access.GetSize(), 0u);
  EXPECT_EQ(access.DetachData(), nullptr);
}

TEST(StreamAccessTest, FileBackedStreamIsReadAndOwned) {
  const std::string file = "HEADER<data bytes>TRAILER";
  MemoryFileAccess access_file(file.data(), file.size());
  // The data starts at 6, after "HEADER", and runs for 12 bytes, up to "TRAILER".
  OwnedObject<PdfStream> stream(
      New<PdfStream>(&access_file, nullptr, 6, 12, New<PdfDictionary>(), 0));
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream.Get()));
  EXPECT_TRUE(access.IsOwned());
  EXPECT_EQ(Bytes(access), "<data bytes>");
  uint8_t* detached = access.DetachData();  // owned data is handed over
  EXPECT_EQ(access.GetData(), nullptr);
  MemFree(detached);

  char buffer[4];
  // Offsets count from the start of the stream's data, not of the file: 8 + 4 = 12 just reaches
  // its end.
  EXPECT_TRUE(stream->ReadRawData(8, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "tes>");
  EXPECT_FALSE(stream->ReadRawData(9, buffer, 4));  // past the stream's end

  // A size beyond the file (made by other code) is cut to the file.
  OwnedObject<PdfStream> huge(
      New<PdfStream>(&access_file, nullptr, 18, 0x7FFFFFF0u, New<PdfDictionary>(), 0));
  // The file has 25 bytes, so 25 - 18 = 7 remain. The same access object is loaded again after its
  // data was detached.
  ASSERT_TRUE(access.LoadAllData(huge.Get()));
  EXPECT_EQ(Bytes(access), "TRAILER");
}

TEST(StreamAccessTest, EncryptedStreamIsDecryptedWithItsObjectNumbers) {
  std::string plain = "secret";
  std::string cipher = plain;
  // Object 12 and generation 3 give the key 15; XOR is its own inverse, so the handler restores
  // the text.
  for (char& c : cipher) c = static_cast<char>(c ^ (12 + 3));
  const std::string file = "xx" + cipher;
  MemoryFileAccess access_file(file.data(), file.size());
  XorHandler handler;
  OwnedObject<PdfStream> stream(
      New<PdfStream>(&access_file, &handler, 2, cipher.size(), New<PdfDictionary>(), 3));
  // The object number is set by hand since no holder assigns one here; the generation is the
  // constructor's last argument.
  stream->SetObjNum(12);  // as if held
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream.Get()));
  EXPECT_EQ(Bytes(access), plain);
  EXPECT_EQ(handler.lastObjNum, 12u);
  EXPECT_EQ(handler.lastGenNum, 3u);
  // Takes back the number set by hand before the owner lets go of the stream.
  stream->SetObjNum(0);
}

TEST(StreamAccessTest, ReaderDecryptsStringsWithTheEnclosingObject) {
  XorHandler handler;
  std::string text = "9 2 obj [(";
  // Object 9, generation 2 give the key 11. "abc" becomes "jih", which holds no parenthesis or
  // backslash and so needs no escaping.
  for (char c : std::string("abc")) text += static_cast<char>(c ^ 11);
  text += ") <";
  for (char c : std::string("Z")) {
    char hex[3];
    // 'Z' is 0x5A, and 0x5A ^ 0x0B = 0x51, written as "51". The reader must decode the hex digits
    // before it decrypts.
    snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(c ^ 11));
    text += hex;
  }
  text += ">] endobj\n";
  TextParser parser(text);
  // Set before the object is requested, so that the handler is in place when its strings are read.
  parser.Reader().SetSecurityHandler(&handler);
  IndirectObjectHolder holder(&parser);
  PdfObject* object = holder.GetIndirectObject(9);
  ASSERT_TRUE(object && object->IsArray());
  // The strings are nested in an array, so their key must come from the numbers of the indirect
  // object around it.
  EXPECT_EQ(Str(object->AsArray()->GetString(0)), "abc");
  EXPECT_EQ(Str(object->AsArray()->GetString(1)), "Z");
}

}  // namespace
}  // namespace vz
