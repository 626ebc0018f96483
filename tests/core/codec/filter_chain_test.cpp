// Building chains from stream dictionaries, the chain's push and finish rules,
// decryption as the first filter, and the block reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/codec/filter_decoders.h"
#include "engine/core/codec/filter_decrypt.h"
#include "engine/core/codec/filter_image.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/decode_budget.h"
#include "tests/core/codec/filter_test_support.h"

namespace vz {
namespace {

using vz_filter_test::Bytes;
using vz_filter_test::ChainHolder;
using vz_filter_test::Deflate;
using vz_filter_test::DecodeWithChain;
using vz_filter_test::DictHolder;
using vz_filter_test::LzwEncode;
using vz_filter_test::ParseDict;
using vz_filter_test::ReadStream;
using vz_filter_test::RunChain;
using vz_filter_test::StreamHolder;
using vz_filter_test::ToBytes;

int ChainLength(const StreamFilter* chain) {
  int n = 0;
  for (; chain; chain = chain->GetNext()) ++n;
  return n;
}

TEST(FilterChain, BuildingFromFilterAndDecodeParms) {
  const Bytes text = ToBytes("BT /F1 12 Tf (chain) Tj ET");
  // Only the filters before the first unknown name are applied.
  EXPECT_EQ(DecodeWithChain("<< /Filter [/FlateDecode /Foo /ASCIIHexDecode] >>", Deflate(text), 1), text);
  {
    DictHolder dict = ParseDict("<< /Filter [/FlateDecode /Foo /ASCIIHexDecode] >>");
    ChainHolder chain(BuildFilterChain(dict.Get()));
    EXPECT_EQ(ChainLength(chain.Get()), 1);
  }
  // No chain: no Filter, an unknown single name, an unknown first name.
  for (const char* dict : {"<< /Length 5 >>", "<< /Filter /Foo >>", "<< /Filter [/Foo /FlateDecode] >>",
                           "<< /Filter [] >>", "<< /Filter 7 >>"}) {
    DictHolder parsed = ParseDict(dict);
    ChainHolder chain(BuildFilterChain(parsed.Get()));
    EXPECT_EQ(chain.Get(), nullptr) << dict;
  }
  EXPECT_EQ(BuildFilterChain(nullptr), nullptr);

  struct Case {
    const char* dict;
    int length;
  };
  const Case cases[] = {
      {"<< /Filter /FlateDecode >>", 1},
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 1 /Columns 4 >> >>", 1},
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 3 /Columns 4 >> >>", 2},
      {"<< /Filter /LZWDecode /DecodeParms << /Predictor 12 /Columns 4 >> >>", 2},
      {"<< /Filter /RunLengthDecode /DecodeParms << /Predictor 12 >> >>", 1},
      // Parameters of a single filter must be a dictionary, of an array an array.
      {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 >>] >>", 1},
      {"<< /Filter [/FlateDecode] /DecodeParms << /Predictor 12 >> >>", 1},
      {"<< /Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 >>] >>", 2},
      {"<< /Filter [/AHx /FlateDecode] /DecodeParms [<< /Predictor 12 >>] >>", 2},
      {"<< /Filter [/AHx /FlateDecode] /DecodeParms [null << /Predictor 12 >>] >>", 3},
  };
  for (const Case& c : cases) {
    DictHolder dict = ParseDict(c.dict);
    ChainHolder chain(BuildFilterChain(dict.Get()));
    EXPECT_EQ(ChainLength(chain.Get()), c.length) << c.dict;
  }

  // A hostile Filter array builds no more than the chain limit.
  std::string many = "<< /Filter [";
  for (int i = 0; i < 1000; ++i) many += "/AHx ";
  DictHolder dict = ParseDict(many + "] >>");
  ChainHolder chain(BuildFilterChain(dict.Get()));
  EXPECT_EQ(ChainLength(chain.Get()), kMaxFilterChainLength);
}

TEST(FilterChain, FaxParametersFromTheDictionary) {
  struct Case {
    const char* dict;
    int columns;
    int rows;
    int k;
    bool blackIs1;
  };
  const Case cases[] = {
      // Content streams have no Width or Height: 1728 columns, no row limit.
      {"<< /Filter /CCITTFaxDecode >>", 1728, 0, 0, false},
      {"<< /Filter /CCITTFaxDecode /Width 100 /Height 50 >>", 1728, 50, 0, false},
      {"<< /Filter /CCITTFaxDecode /Width 100 /Height 50 /DecodeParms << /Columns 0 /K -1 >> >>", 100,
       50, -1, false},
      {"<< /Filter /CCITTFaxDecode /Height 50 /DecodeParms << /Rows 7 /BlackIs1 true >> >>", 1728, 7, 0,
       true},
      {"<< /Filter /CCITTFaxDecode /DecodeParms << /Columns 9999999 /Rows -4 >> >>", kFaxMaxColumns, 0,
       0, false},
      {"<< /Filter /CCITTFaxDecode /DecodeParms << /Columns -3 /Rows 99999999 >> >>", 1, kFaxMaxRows, 0,
       false},
  };
  for (const Case& c : cases) {
    DictHolder dict = ParseDict(c.dict);
    ChainHolder chain(BuildFilterChain(dict.Get()));
    ASSERT_NE(chain.Get(), nullptr) << c.dict;
    const FaxParams& p = static_cast<const FaxFilter*>(chain.Get())->GetParams();
    EXPECT_EQ(p.columns, c.columns) << c.dict;
    EXPECT_EQ(p.rows, c.rows) << c.dict;
    EXPECT_EQ(p.k, c.k) << c.dict;
    EXPECT_EQ(p.blackIs1, c.blackIs1) << c.dict;
  }
}

// A filter that records what the chain does to it.
struct Calls {
  int in = 0;
  int finish = 0;
  Bytes seen;
};

class RecordingFilter : public StreamFilter {
 public:
  explicit RecordingFilter(Calls* calls, int endAfter = -1, Bytes finishBytes = {})
      : calls_(calls), endAfter_(endAfter), finishBytes_(std::move(finishBytes)) {}

 protected:
  void v_FilterIn(const uint8_t* data, uint32_t size, BinaryBuffer& out) override {
    ++calls_->in;
    calls_->seen.insert(calls_->seen.end(), data, data + size);
    Emit(out, data, size);
    if (endAfter_ >= 0 && static_cast<int>(calls_->seen.size()) >= endAfter_) ReportEndOfData();
  }
  void v_FilterFinish(BinaryBuffer& out) override {
    ++calls_->finish;
    Emit(out, finishBytes_.data(), static_cast<uint32_t>(finishBytes_.size()));
  }

 private:
  Calls* calls_;
  int endAfter_;
  Bytes finishBytes_;
};

TEST(FilterChain, PushAndFinishRules) {
  Calls a, b, c;
  ChainHolder chain(New<RecordingFilter>(&a, 4, ToBytes("!")));
  chain->AppendFilter(New<RecordingFilter>(&b, -1, ToBytes("?")));
  chain->AppendFilter(New<RecordingFilter>(&c));
  BinaryBuffer out;
  chain->FilterIn(reinterpret_cast<const uint8_t*>("ab"), 2, out);
  chain->FilterIn(reinterpret_cast<const uint8_t*>("cdef"), 4, out);
  EXPECT_TRUE(chain->IsEof());
  EXPECT_TRUE(chain->IsChainAtEnd());
  // After its end a filter ignores input, so nothing reaches the others.
  chain->FilterIn(reinterpret_cast<const uint8_t*>("gh"), 2, out);
  EXPECT_EQ(a.in, 2);
  EXPECT_EQ(b.in, 2);
  chain->FilterFinish(out);
  // Every started filter is finished, the first one too although it had ended;
  // what a finish step gives goes through the rest of the chain.
  EXPECT_EQ(a.finish, 1);
  EXPECT_EQ(b.finish, 1);
  EXPECT_EQ(c.finish, 1);
  EXPECT_EQ(c.seen, ToBytes("abcdef!?"));
  EXPECT_EQ(vz_filter_test::BufferBytes(out), ToBytes("abcdef!?"));
  for (const StreamFilter* f = chain.Get(); f; f = f->GetNext()) EXPECT_TRUE(f->IsEof());

  // An empty push still reaches the next filters, which then count as started.
  Calls d, e;
  ChainHolder empty(New<RecordingFilter>(&d));
  empty->AppendFilter(New<RecordingFilter>(&e));
  empty->FilterIn(nullptr, 0, out);
  EXPECT_EQ(e.in, 1);
  // Filters that never received input are not finished.
  Calls f, g;
  ChainHolder idle(New<RecordingFilter>(&f));
  idle->AppendFilter(New<RecordingFilter>(&g));
  idle->FilterFinish(out);
  EXPECT_EQ(f.finish, 0);
  EXPECT_EQ(g.finish, 0);
  EXPECT_TRUE(idle->GetNext()->IsEof());
}

// Pass-through filters in a very long chain: pushing, finishing and deleting
// it must not recurse once per filter.
TEST(FilterChain, LongChainsNeedNoDeepStack) {
  Calls calls;
  StreamFilter* chain = nullptr;
  for (int i = 0; i < 100000; ++i) {
    StreamFilter* filter = New<RecordingFilter>(&calls);
    filter->AppendFilter(chain);  // in front, so that appending stays cheap
    chain = filter;
  }
  ChainHolder holder(chain);
  EXPECT_EQ(RunChain(chain, ToBytes("xyz"), 1), ToBytes("xyz"));
  EXPECT_EQ(calls.finish, 100000);
}

// A stand-in security handler: XOR with a key made from the object number, the
// last byte of the data held back until the finish step (as AES holds back its
// last block). It counts contexts.
class XorHandler : public SecurityHandler {
 public:
  struct Context {
    uint8_t key;
    bool holding = false;
    uint8_t held = 0;
  };
  bool OnInit(const PdfDictionary*, const PdfArray*, ByteStringView) override { return true; }
  int32_t GetInitResult() const override { return 0; }
  uint32_t GetPermissions() const override { return 0xFFFFFFFFu; }
  bool IsOwner() const override { return false; }
  uint32_t DecryptGetSize(uint32_t size) const override { return size; }
  void* DecryptStart(uint32_t objNum, uint32_t genNum) override {
    ++started;
    lastObj = objNum;
    lastGen = genNum;
    Context* c = New<Context>();
    c->key = static_cast<uint8_t>(objNum * 7 + genNum);
    return c;
  }
  bool DecryptStream(void* context, const uint8_t* data, uint32_t size, BinaryBuffer& out) override {
    Context* c = static_cast<Context*>(context);
    for (uint32_t i = 0; i < size; ++i) {
      if (c->holding) out.AppendByte(c->held ^ c->key);
      c->held = data[i];
      c->holding = true;
    }
    return true;
  }
  bool DecryptFinish(void* context, BinaryBuffer& out) override {
    ++finished;
    Context* c = static_cast<Context*>(context);
    if (!c) return true;
    if (c->holding) out.AppendByte(c->held ^ c->key);
    Delete(c);
    return true;
  }
  void DecryptAbort(void* context) override {
    ++aborted;
    Delete(static_cast<Context*>(context));
  }

  static Bytes Encrypt(const Bytes& plain, uint32_t objNum, uint32_t genNum) {
    Bytes out = plain;
    for (uint8_t& b : out) b ^= static_cast<uint8_t>(objNum * 7 + genNum);
    return out;
  }

  int started = 0;
  int finished = 0;
  int aborted = 0;
  uint32_t lastObj = 0;
  uint32_t lastGen = 0;
};

// A file-backed stream over bytes in memory, with a security handler.
struct EncryptedStream {
  EncryptedStream(const Bytes& raw, const std::string& dictText, SecurityHandler* handler,
                  uint32_t objNum, uint32_t genNum)
      : bytes(raw), file(bytes.data(), static_cast<uint32_t>(bytes.size())) {
    stream = New<PdfStream>(&file, handler, 0, static_cast<uint32_t>(bytes.size()),
                            ParseDict(dictText).Detach(), genNum);
    stream->SetObjNum(objNum);
  }
  ~EncryptedStream() {
    stream->SetObjNum(0);
    PdfObject::Release(stream);
  }
  Bytes bytes;
  MemoryFileAccess file;
  PdfStream* stream;
};

TEST(FilterChain, DecryptionComesFirst) {
  XorHandler handler;
  const Bytes text = ToBytes("q 1 0 0 1 0 0 cm /Im1 Do Q");
  {
    EncryptedStream s(XorHandler::Encrypt(Deflate(text), 12, 3), "<< /Filter /FlateDecode >>", &handler,
                      12, 3);
    EXPECT_EQ(ReadStream(s.stream, 7), text);
    EXPECT_EQ(handler.lastObj, 12u);
    EXPECT_EQ(handler.lastGen, 3u);
  }
  {
    // An unknown filter leaves the decrypted bytes.
    EncryptedStream s(XorHandler::Encrypt(text, 5, 0), "<< /Filter /Foo >>", &handler, 5, 0);
    EXPECT_EQ(ReadStream(s.stream, 20480), text);
  }
  EXPECT_EQ(handler.started, 2);
  EXPECT_EQ(handler.finished, 2);
  EXPECT_EQ(handler.aborted, 0);
  {
    // An empty encrypted stream never opens a context, so none is finished.
    EncryptedStream s(Bytes(), "<< /Length 0 >>", &handler, 9, 0);
    EXPECT_TRUE(ReadStream(s.stream, 20480).empty());
    EXPECT_EQ(handler.started, 2);
    EXPECT_EQ(handler.finished, 2);
  }
  {
    // A reader given up half way frees its context.
    EncryptedStream s(XorHandler::Encrypt(Bytes(50000, 'a'), 4, 0), "<< >>", &handler, 4, 0);
    FilteredStreamReader* reader = FilteredStreamReader::Create(s.stream);
    uint8_t buffer[100];
    EXPECT_EQ(FilteredStreamReader::ReadBlock(reader, buffer, sizeof(buffer)), 100u);
    FilteredStreamReader::Destroy(reader);
    EXPECT_EQ(FilteredStreamReader::ReadBlock(reader, buffer, sizeof(buffer)), 0u);
    Delete(reader);
    EXPECT_EQ(handler.aborted, 1);
  }
  // The filter on its own: finishing without input appends nothing.
  ChainHolder decrypt(New<DecryptFilter>(&handler, 1, 0));
  BinaryBuffer out;
  decrypt->FilterFinish(out);
  EXPECT_EQ(out.GetLength(), 0);
}

// A chain's shared bound counts every stage and cuts the stage that reaches
// it, whichever way that stage emits (blocks, single bytes, repeated runs).
TEST(FilterChain, SharedOutputBoundEndsTheData) {
  const Bytes plain(5000, 'x');
  const Bytes inner = Deflate(plain);
  const struct {
    const char* dict;
    Bytes data;
    uint32_t limit;
    Bytes expected;
  } cases[] = {
      {"<< /Filter [/FlateDecode /FlateDecode] >>", Deflate(inner),
       static_cast<uint32_t>(inner.size() + 100), Bytes(100, 'x')},
      {"<< /Filter /ASCIIHexDecode >>", ToBytes("41424344454647>"), 3, ToBytes("ABC")},
      {"<< /Filter /RunLengthDecode >>", Bytes{0xF0, 'a', 0xF0, 'b', 0x80}, 20,
       ToBytes(std::string(17, 'a') + "bbb")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dict);
    DictHolder dict = ParseDict(c.dict);
    ChainHolder chain(BuildFilterChain(dict.Get()));
    ASSERT_NE(chain.Get(), nullptr);
    chain->SetChainOutputLimit(c.limit);
    EXPECT_EQ(RunChain(chain.Get(), c.data, 0), c.expected);
    EXPECT_EQ(chain->GetChainOutputUsed(), c.limit);
    EXPECT_TRUE(chain->IsChainAtEnd());
  }
}

// The block reader spends the stream's document budget as the whole-buffer
// decoders do: a few hundred bytes of Flate over Flate get what is left, are
// charged once however often they are read, and a later stream gets nothing.
TEST(FilteredStream, TheDocumentBudgetBoundsAFlateOverFlateBomb) {
  const Bytes plain(8u << 20, 0);
  const Bytes inner = Deflate(plain);
  const Bytes bomb = Deflate(inner);
  EXPECT_LT(bomb.size(), 1000u);
  const char* dict = "<< /Filter [/FlateDecode /FlateDecode] >>";
  DecodeBudget budget;
  budget.Reset();
  const uint32_t room = static_cast<uint32_t>(inner.size()) + (1u << 20);
  budget.Charge(0, static_cast<uint32_t>(budget.GetLimit()) - room);
  StreamHolder first(bomb, dict);
  StreamHolder second(bomb, dict);
  first.Get()->SetDecodeBudget(&budget);
  second.Get()->SetDecodeBudget(&budget);

  EXPECT_EQ(ReadStream(first.Get(), 20480), Bytes(1u << 20, 0));
  EXPECT_EQ(budget.GetUsed(), budget.GetLimit());
  EXPECT_EQ(ReadStream(first.Get(), 4096).size(), 1u << 20);
  EXPECT_TRUE(ReadStream(second.Get(), 20480).empty());
  EXPECT_EQ(budget.GetUsed(), budget.GetLimit());
}

TEST(FilteredStream, ReadsInBlocks) {
  // Five decoded bytes: a request for 20480 gives 5, the next 0.
  StreamHolder small(Deflate(ToBytes("hello")), "<< /Filter /FlateDecode >>");
  FilteredStreamReader* reader = FilteredStreamReader::Create(small.Get());
  ASSERT_NE(reader, nullptr);
  std::vector<uint8_t> buffer(20480);
  EXPECT_EQ(FilteredStreamReader::ReadBlock(reader, buffer.data(), 20480), 5u);
  EXPECT_EQ(FilteredStreamReader::ReadBlock(reader, buffer.data(), 20480), 0u);
  EXPECT_EQ(FilteredStreamReader::ReadBlock(reader, buffer.data(), 20480), 0u);
  FilteredStreamReader::Destroy(reader);
  Delete(reader);

  // A long stream comes out the same whatever the request size; without a
  // chain the raw bytes are delivered.
  Bytes text;
  for (int i = 0; text.size() < 300000; ++i) {
    const std::string line = std::to_string(i * 7919 % 10007) + " 0 0 RG " + std::to_string(i) + " w\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  StreamHolder flate(Deflate(text), "<< /Filter /FlateDecode >>");
  StreamHolder raw(text, "<< /Length 5 >>");
  StreamHolder unknown(text, "<< /Filter /JBIG2Decode >>");
  for (uint32_t block : {1u, 1000u, 20480u, 65536u, 1000000u}) {
    EXPECT_EQ(ReadStream(flate.Get(), block), text) << block;
    EXPECT_EQ(ReadStream(raw.Get(), block), text) << block;
  }
  EXPECT_EQ(ReadStream(unknown.Get(), 20480), text);
  EXPECT_EQ(FilteredStreamReader::Create(nullptr), nullptr);

  StreamHolder empty(Bytes(), "<< /Filter /FlateDecode >>");
  EXPECT_TRUE(ReadStream(empty.Get(), 20480).empty());
}

// When the first filter's data ends before the raw bytes do (a Flate stream
// end before trailing junk), what later filters still hold is delivered.
TEST(FilteredStream, EarlyEndStillFinishesTheChain) {
  // A fax row of 8 white pixels (K -1: V0) in fewer bits than a row waits
  // for, inflated, then junk after the deflate data.
  Bytes fax = {0x80};
  Bytes raw = Deflate(fax);
  raw.resize(raw.size() + 30000, 0x55);
  StreamHolder stream(raw, "<< /Filter [/FlateDecode /CCITTFaxDecode] /DecodeParms [null << /K -1 /Columns 8 >>] >>");
  EXPECT_EQ(ReadStream(stream.Get(), 20480), Bytes{0xFF});
  EXPECT_EQ(ReadStream(stream.Get(), 1), Bytes{0xFF});
}

}  // namespace
}  // namespace vz
