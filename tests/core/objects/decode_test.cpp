/*
 * Checks how StreamAccess loads the bytes of a PDF stream: decoded through its filters, raw, or in
 * image mode, where a closing filter is named for the caller instead of being run. Most tests
 * write a stream as text, read it with a TextReader and compare the loaded bytes with the text
 * that was deflated. A stream read this way keeps its data in the reader's bytes, so the reader
 * has to outlive it. The installed StreamServices are shared by all tests in the process, so a
 * test that changes them must put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/decode_budget.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/objects/stream_services.h"
#include "tests/core/objects/object_test_support.h"
#include "tests/support/deflate.h"

namespace vz {
namespace {

using testing_support::Str;
using testing_support::TextReader;

using vz_test::Deflate;

// The size is passed along, so zero bytes count like others; the budget test compares 100000 of
// them.
std::string Bytes(const StreamAccess& access) {
  return std::string(reinterpret_cast<const char*>(access.GetData()), access.GetSize());
}

// Length counts the data alone, not the line end before "endstream": "/Filter 5" with "abc" gives
// "<< /Filter 5 /Length 3 >>".
std::string StreamText(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

TEST(StreamDecodeTest, FiltersRunOnLoad) {
  const std::string plain = "BT /F1 12 Tf (Hello) Tj ET";
  TextReader r(StreamText("/Filter /FlateDecode", Deflate(plain)));
  OwnedObject<PdfObject> stream(r.Read());
  ASSERT_TRUE(stream && stream->IsStream());
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream.Get()));
  EXPECT_TRUE(access.IsOwned());
  EXPECT_EQ(Bytes(access), plain);
  EXPECT_TRUE(access.GetImageFilter().IsEmpty());

  ASSERT_TRUE(access.LoadAllData(stream.Get(), true));  // raw: still compressed
  EXPECT_EQ(Bytes(access), Deflate(plain));

  // In image mode a lone FlateDecode comes back undecoded, named.
  ASSERT_TRUE(access.LoadAllData(stream.Get(), false, 0, true));
  EXPECT_EQ(Bytes(access), Deflate(plain));
  EXPECT_EQ(Str(access.GetImageFilter()), "FlateDecode");
  EXPECT_TRUE(access.IsOwned());

  // The text getter decodes too: it gives the plain text, not the deflated bytes.
  EXPECT_EQ(stream->GetUnicodeText(), WideString(u"BT /F1 12 Tf (Hello) Tj ET"));
}

// The objects decode through the services the codec folder installs; without
// them a filtered stream gives no data, while an unfiltered one still reads.
TEST(StreamDecodeTest, FilteredStreamsNeedTheInstalledServices) {
  TextReader filtered(StreamText("/Filter /FlateDecode", Deflate(std::string("packed"))));
  TextReader plain(StreamText("", "as it stands"));
  OwnedObject<PdfObject> packed(filtered.Read());
  OwnedObject<PdfObject> open(plain.Read());
  ASSERT_TRUE(packed && open);
  StreamServices* installed = GetStreamServices();
  ASSERT_NE(installed, nullptr);
  // Until the pointer is restored only EXPECT is used: a failing ASSERT would leave the test at
  // once, and later tests would run without services.
  SetStreamServices(nullptr);
  StreamAccess access;
  EXPECT_FALSE(access.LoadAllData(packed.Get()));
  EXPECT_TRUE(access.LoadAllData(open.Get()));
  EXPECT_EQ(Bytes(access), "as it stands");
  SetStreamServices(installed);
  ASSERT_TRUE(access.LoadAllData(packed.Get()));
  EXPECT_EQ(Bytes(access), "packed");
}

TEST(StreamDecodeTest, TheDocumentBudgetEndsStreamsAndChargesEachOnce) {
  // Flate over Flate: 100000 zeros inside, about 100 bytes outside.
  const std::string plain(100000, '\0');
  const std::string inner = Deflate(plain);
  const std::string data = Deflate(inner);
  const std::string text = StreamText("/Filter [/FlateDecode /FlateDecode]", data);
  DecodeBudget budget;
  budget.Reset(1000);
  EXPECT_EQ(budget.GetLimit(), kDocumentDecodeBudget);
  auto load = [&budget](PdfObject* object, std::string& out) {
    // The stream is given a pointer to the budget, so the budget must outlive every load.
    object->AsStream()->SetDecodeBudget(&budget);
    StreamAccess access;
    if (!access.LoadAllData(object)) return false;
    out = Bytes(access);
    return true;
  };
  // Two readers of the same text give two separate stream objects, so each is charged for itself.
  TextReader first(text), second(text);
  OwnedObject<PdfObject> a(first.Read()), b(second.Read());
  ASSERT_TRUE(a && b);

  // With plenty left, both stages are charged (the chain counts).
  std::string out;
  ASSERT_TRUE(load(a.Get(), out));
  EXPECT_EQ(out, plain);
  EXPECT_EQ(budget.GetUsed(), inner.size() + plain.size());

  // Almost spent: the other stream gets what is left, then nothing more; the
  // first keeps what it was charged for, however often it is decoded again.
  budget.Charge(0, static_cast<uint32_t>(budget.GetLimit() - budget.GetUsed() - inner.size() -
                                         1000));
  // The charge above leaves inner.size() + 1000. The first stage takes inner.size(), so the second
  // ends after 1000 of its 100000 zeros, and the load still succeeds.
  ASSERT_TRUE(load(b.Get(), out));
  EXPECT_EQ(out, plain.substr(0, 1000));
  EXPECT_EQ(budget.GetUsed(), budget.GetLimit());
  ASSERT_TRUE(load(b.Get(), out));
  EXPECT_EQ(out.size(), 1000u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(load(a.Get(), out));
    EXPECT_EQ(out, plain);
  }
  TextReader third(text);
  OwnedObject<PdfObject> c(third.Read());
  ASSERT_TRUE(load(c.Get(), out));
  // A stream first met with nothing left loads as empty data; that is not a failure, unlike a
  // filter that cannot be used.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(budget.GetUsed(), budget.GetLimit());
}

TEST(StreamDecodeTest, ChainStopsAtImageFilter) {
  const std::string jpeg = "\xFF\xD8 not really a picture";
  TextReader r(
      StreamText("/Filter [/FlateDecode /DCTDecode] /DecodeParms [null << /ColorTransform 0 >>]",
                 Deflate(jpeg)));
  OwnedObject<PdfObject> stream(r.Read());
  StreamAccess access;
  // Flate is undone and the DCT data handed over as it is. Parameters pair with filters by index:
  // null for Flate, the dictionary for DCTDecode.
  ASSERT_TRUE(access.LoadAllData(stream.Get(), false, 0, true));
  EXPECT_EQ(Bytes(access), jpeg);
  EXPECT_EQ(Str(access.GetImageFilter()), "DCTDecode");
  ASSERT_TRUE(access.GetImageParams());
  // The default of 1 differs from the stored 0, so a lost dictionary entry would show.
  EXPECT_EQ(access.GetImageParams()->GetInteger("ColorTransform", 1), 0);
}

TEST(StreamDecodeTest, UndecodableStreamLoadsNothing) {
  TextReader r(StreamText("/Filter 5", "abc"));
  OwnedObject<PdfObject> stream(r.Read());
  StreamAccess access;
  EXPECT_FALSE(access.LoadAllData(stream.Get()));
  EXPECT_EQ(access.GetData(), nullptr);
  EXPECT_EQ(access.GetSize(), 0u);
}

TEST(StreamDecodeTest, MemoryStreamWithFilterDecodes) {
  const std::string plain(5000, 'z');
  const std::string packed = Deflate(plain);
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(packed.size()));
  memcpy(data, packed.data(), packed.size());
  PdfDictionary* dict = New<PdfDictionary>();
  dict->SetAtName("Filter", "Fl");
  // Nothing here frees data or dict afterwards: the stream takes over both, which is why the bytes
  // come from MemAlloc.
  OwnedObject<PdfStream> stream(New<PdfStream>(data, packed.size(), dict));
  StreamAccess access;
  ASSERT_TRUE(access.LoadAllData(stream.Get(), false, 5000));
  EXPECT_EQ(Bytes(access), plain);

  // A copy keeps the compressed bytes and the Filter, so it decodes again.
  OwnedObject<PdfObject> copy(stream->Clone());
  StreamAccess again;
  ASSERT_TRUE(again.LoadAllData(copy.Get()));
  EXPECT_EQ(Bytes(again), plain);
}

}  // namespace
}  // namespace vz
