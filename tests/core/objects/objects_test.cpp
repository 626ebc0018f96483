/*
 * Checks the PDF object classes: conversions between kinds, arrays and dictionaries, the slots
 * behind dictionary keys, name escapes and deep copies. Objects are parsed from short texts or
 * built with New, and an OwnedObject releases them at the end of the test. Where references occur,
 * a TextParser supplies the indirect objects to an IndirectObjectHolder, which keeps them; parser
 * and holder are declared first so that they outlive the references that resolve through them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_boolean.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_null.h"
#include "engine/core/objects/pdf_number.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/pdf_string.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

using testing_support::Str;
using testing_support::TextParser;
using testing_support::TextReader;

// The cast is unchecked: T must be the kind the text really holds, or PdfObject where the kind is
// still to be tested. The caller owns the result, and a holder passed in must outlive any
// references in it.
template <class T>
OwnedObject<T> Parse(const std::string& text, IndirectObjectHolder* holder = nullptr) {
  // Not for streams: their bytes stay in the reader's file, which goes here.
  TextReader reader(text);
  return OwnedObject<T>(static_cast<T*>(reader.Read(holder)));
}

TEST(PdfObjectTest, ScalarConversions) {
  // Integers round down, not toward zero: -0.5 gives -1 and -1.5 gives -2, while 2.999 gives 2. A
  // boolean has an integer value but the number 0; null and containers give zeros and empty text.
  struct Case {
    const char* text;
    int32_t integer;
    float number;
    const char* string;
  } cases[] = {
      {"-0.5", -1, -0.5f, "-0.5"}, {"2.999", 2, 2.999f, "2.999"}, {"-1.5", -2, -1.5f, "-1.5"},
      {"42", 42, 42, "42"},        {"true", 1, 0, "true"},        {"false", 0, 0, "false"},
      {"/Name", 0, 0, "Name"},     {"(str)", 0, 0, "str"},        {"null", 0, 0, ""},
      {"[1 2]", 0, 0, ""},         {"<< /A 1 >>", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OwnedObject<PdfObject> object = Parse<PdfObject>(c.text);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetInteger(), c.integer);
    EXPECT_NEAR(object->GetNumber(), c.number, 1e-6);
    EXPECT_EQ(Str(object->GetString()), c.string);
  }
}

TEST(PdfObjectTest, KindsAndCasts) {
  OwnedObject<PdfObject> array = Parse<PdfObject>("[true 1 (s) /n [] <<>> null]");
  ASSERT_TRUE(array && array->IsArray());
  const ObjectKind kinds[] = {ObjectKind::Boolean, ObjectKind::Number, ObjectKind::String,
                              ObjectKind::Name,    ObjectKind::Array,  ObjectKind::Dictionary,
                              ObjectKind::Null};
  PdfArray* a = array->AsArray();
  ASSERT_EQ(a->GetCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(a->GetElement(i)->GetKind(), kinds[i]);
    // A cast to the wrong kind gives null, so callers can test the result instead of asking for
    // the kind first.
    EXPECT_EQ(a->GetElement(i)->AsArray() != nullptr, kinds[i] == ObjectKind::Array);
    EXPECT_EQ(a->GetElement(i)->AsDictionary() != nullptr, kinds[i] == ObjectKind::Dictionary);
  }
  EXPECT_EQ(a->GetElement(5)->GetDict(), a->GetElement(5));
  // Index 7 equals the count, so it is already outside; both ends give null.
  EXPECT_EQ(a->GetElement(7), nullptr);
  EXPECT_EQ(a->GetElement(-1), nullptr);
}

// Every typed getter gives its default for a missing key, a wrong kind, a
// reference that cannot be resolved, one made without a holder, and one whose
// object is itself a reference (to itself).
TEST(PdfObjectTest, GetterDefaults) {
  TextParser parser(
      "5 0 obj 5 0 R endobj\n"
      "6 0 obj /JustAName endobj\n");
  IndirectObjectHolder holder(&parser);
  OwnedObject<PdfDictionary> dict = Parse<PdfDictionary>(
      "<< /Name /X /Str (s) /Bad 99 0 R /Self 5 0 R /ToName 6 0 R /Num 3 >>", &holder);
  ASSERT_TRUE(dict);
  // Object 6 exists in the parser, but without a holder the reference has no way to reach it.
  dict->SetAt("NoHolder", New<PdfReference>(nullptr, 6));

  for (const char* key : {"Missing", "Name", "Str", "Bad", "Self", "ToName", "NoHolder", "Num"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(dict->GetDict(key), nullptr);
    EXPECT_EQ(dict->GetArray(key), nullptr);
    EXPECT_EQ(dict->GetStream(key), nullptr);
    EXPECT_TRUE(dict->GetRect(key).IsAllZero());
    EXPECT_TRUE(dict->GetMatrix(key).IsIdentity());
    // Num is left out because its value 3 is a real number; as a container, rectangle or matrix it
    // still gives the defaults above.
    if (std::string(key) != "Num") {
      EXPECT_EQ(dict->GetInteger(key), 0);
      EXPECT_EQ(dict->GetNumber(key), 0);
    }
  }
  for (const char* key : {"Missing", "Bad", "Self", "NoHolder"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(dict->GetString(key).IsEmpty());
    // Self is left out because its value is not null: resolving goes one step, from the entry to
    // object 5, which is itself a reference, as checked below.
    if (std::string(key) != "Self") {
      EXPECT_EQ(dict->GetElementValue(key), nullptr);
    }
  }
  EXPECT_EQ(Str(dict->GetString("ToName")), "JustAName");
  EXPECT_EQ(dict->GetElementValue("Self")->GetKind(), ObjectKind::Reference);
  EXPECT_TRUE(dict->GetElement("Self")->GetUnicodeText().IsEmpty());

  // The given default stands in for a missing key, not for a wrong kind: /Name is present, so it
  // is converted and gives 0 rather than 7.
  EXPECT_EQ(dict->GetInteger("Length", 7), 7);
  EXPECT_EQ(dict->GetInteger("Name", 7), 0);
  EXPECT_EQ(dict->GetInteger("Num", 7), 3);
  EXPECT_FALSE(dict->KeyExist("Missing"));
  // The key counts as present even though its reference leads to no object.
  EXPECT_TRUE(dict->KeyExist("Bad"));
}

TEST(PdfArrayTest, RectAndMatrix) {
  // The array runs left, bottom, right, top, while the FloatRect values here run left, right,
  // bottom, top: [0 0 612 792] becomes {0, 612, 0, 792}. Corners are not sorted, so left may
  // exceed right. An array of five gives the zero rectangle, and an element that is no number
  // counts as 0.
  struct Case {
    const char* text;
    FloatRect rect;
  } cases[] = {
      {"[0 0 612 792]", FloatRect{0, 612, 0, 792}},
      {"[612 792 0 0]", FloatRect{612, 0, 792, 0}},
      {"[0 0 612 792 1]", FloatRect{}},
      {"[0 0 /A 792]", FloatRect{0, 0, 0, 792}},
      {"[]", FloatRect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OwnedObject<PdfArray> array = Parse<PdfArray>(c.text);
    FloatRect rect = array->GetRect();
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.right, c.rect.right);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
    EXPECT_EQ(rect.top, c.rect.top);
  }
  // A matrix takes six numbers; five give the identity, not a partly filled matrix.
  EXPECT_TRUE(Parse<PdfArray>("[1 2 3 4 5]")->GetMatrix().IsIdentity());
  Matrix m = Parse<PdfArray>("[2 0 0 3 10 20]")->GetMatrix();
  EXPECT_EQ(m, (Matrix{2, 0, 0, 3, 10, 20}));
}

TEST(PdfArrayTest, SetAtAddAndRemove) {
  OwnedObject<PdfArray> array(New<PdfArray>());
  EXPECT_TRUE(array->AddInteger(1));
  EXPECT_TRUE(array->AddName("N"));
  EXPECT_FALSE(array->Add(nullptr));
  PdfNumber* outside = New<PdfNumber>(5);
  // With two elements, index 2 is just past the end, and SetAt does not append. A refused object
  // is not taken over, so the test has to release it.
  EXPECT_FALSE(array->SetAt(2, outside));  // the caller keeps it
  PdfObject::Release(outside);
  // On success the array owns the new number, so the test keeps no pointer to release.
  EXPECT_TRUE(array->SetAt(0, New<PdfNumber>(9)));
  EXPECT_EQ(array->GetInteger(0), 9);
  // Releasing the old value before storing the new one would leave a dangling element here, as
  // both are the same object.
  EXPECT_TRUE(array->SetAt(0, array->GetElement(0)));  // same object: kept
  EXPECT_EQ(array->GetInteger(0), 9);
  // Later elements move down, so the name goes from index 1 to 0.
  array->RemoveAt(0);
  EXPECT_EQ(array->GetCount(), 1);
  EXPECT_EQ(Str(array->GetString(0)), "N");
}

TEST(DictKeyStoreTest, InlineAndLongKeysAndSlotReuse) {
  OwnedObject<PdfDictionary> dict(New<PdfDictionary>());
  dict->SetAtName("Type", "Font");
  dict->SetAtName("BaseEncoding", "WinAnsiEncoding");
  EXPECT_EQ(Str(dict->GetString("Type")), "Font");
  EXPECT_EQ(Str(dict->GetString("BaseEncoding")), "WinAnsiEncoding");
  // This refers to the live store, so the checks below see each later change without fetching it
  // again.
  const DictKeyStore& keys = dict->GetKeyStore();
  // Positions count from 1. "Type" has 4 bytes and fits inline; "BaseEncoding" has 12 and is kept
  // apart.
  EXPECT_TRUE(keys.IsInlineKeyAt(1));
  EXPECT_FALSE(keys.IsInlineKeyAt(2));
  EXPECT_EQ(keys.GetSlotCount(), 8);

  dict->RemoveAt("Type");
  // "W" takes the slot that "Type" left, not the next unused one, so it comes first in the
  // iteration below.
  dict->SetAtInteger("W", 1);
  EXPECT_EQ(Str(ByteString(keys.GetKeyAt(1))), "W");

  // Six more keys beside "W" and "BaseEncoding" fill all eight slots, so only the ninth key makes
  // the store grow.
  for (int i = 0; i < 6; ++i) dict->SetAtInteger(std::string(1, char('a' + i)).c_str(), i);
  EXPECT_EQ(dict->GetCount(), 8);
  EXPECT_EQ(keys.GetSlotCount(), 8);
  dict->SetAtInteger("ninth", 9);
  EXPECT_EQ(keys.GetSlotCount(), 16);
  EXPECT_EQ(dict->GetInteger("ninth"), 9);

  // Iteration follows slot order.
  std::string order;
  int32_t position = dict->GetStartPosition();
  // Position 0 means the end. GetNextElement moves the position on, so no entry may be added or
  // removed by position arithmetic here.
  while (position) {
    ByteString key;
    dict->GetNextElement(position, key);
    order += Str(key) + ",";
  }
  EXPECT_EQ(order, "W,BaseEncoding,a,b,c,d,e,f,ninth,");

  // Keys compare by length and bytes; the empty name is a key of its own.
  EXPECT_EQ(dict->GetElement("Base"), nullptr);
  EXPECT_EQ(dict->GetElement("BaseEncodingX"), nullptr);
  // A free slot must not pass for the empty name, though free slots exist at this point.
  EXPECT_EQ(dict->GetElement(""), nullptr);
  EXPECT_TRUE(dict->SetAt("", New<PdfNumber>(1)));
  EXPECT_EQ(dict->GetInteger(""), 1);
  EXPECT_EQ(dict->GetCount(), 10);
  dict->RemoveAt("");
  EXPECT_EQ(dict->GetElement(""), nullptr);
  EXPECT_EQ(dict->GetCount(), 9);
}

// Keys that differ only in their length, their last byte or a zero byte are
// different keys, however they are kept (inline up to 7 bytes, else apart).
TEST(DictKeyStoreTest, NearKeysStayApart) {
  // "ABCDEFG" just fits inline with 7 bytes, and "ABCDEFGH" is the shortest here kept apart. Keys
  // with a zero byte need an explicit length, or the literal would end at the zero.
  const std::string keys[] = {"A", std::string("A\0", 2), "AB", "ABCDEFG", "ABCDEFGH",
                              std::string("ABCDEF\0", 7), std::string("\0", 1), "ABCDEFGHI"};
  OwnedObject<PdfDictionary> dict(New<PdfDictionary>());
  for (int i = 0; i < 8; ++i) {
    // Values start at 1, because a missing key would read as 0 and go unnoticed.
    dict->SetAtInteger(ByteStringView(keys[i].data(), static_cast<int32_t>(keys[i].size())), i + 1);
  }
  EXPECT_EQ(dict->GetCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dict->GetInteger(ByteStringView(keys[i].data(), static_cast<int32_t>(keys[i].size()))), i + 1);
  }
  EXPECT_FALSE(dict->KeyExist("ABC"));
  EXPECT_FALSE(dict->KeyExist("ABCDEFGHIJ"));
  // A freed slot is found by no key, not even one whose bytes it held.
  dict->RemoveAt("ABCDEFG");
  EXPECT_FALSE(dict->KeyExist("ABCDEFG"));
  EXPECT_EQ(dict->GetInteger("ABCDEFGH"), 5);
}

TEST(DictKeyStoreTest, ShrinkToFitKeepsKeysAndGrowsAgain) {
  OwnedObject<PdfDictionary> dict(New<PdfDictionary>());
  dict->SetAtInteger("A", 1);
  dict->SetAtInteger("B", 2);
  dict->SetAtInteger("C", 3);
  const DictKeyStore& keys = dict->GetKeyStore();
  dict->RemoveAt("B");
  dict->ShrinkToFit();  // a hole: nothing moves
  EXPECT_EQ(keys.GetSlotCount(), 8);
  // "B" goes back into the hole, so the three keys now fill the first three slots and the next
  // call can trim the store from 8 slots to 3.
  dict->SetAtInteger("B", 2);
  dict->ShrinkToFit();
  EXPECT_EQ(keys.GetSlotCount(), 3);
  EXPECT_EQ(dict->GetInteger("A") + dict->GetInteger("B") + dict->GetInteger("C"), 6);
  dict->SetAtInteger("D", 4);
  // Growth adds eight slots to what is there: 3 + 8 = 11, not a return to 8 or a doubling.
  EXPECT_EQ(keys.GetSlotCount(), 11);
  EXPECT_EQ(dict->GetInteger("D"), 4);
  EXPECT_EQ(dict->GetInteger("C"), 3);
}

TEST(PdfDictionaryTest, SetAtReplaceRemove) {
  OwnedObject<PdfDictionary> dict(New<PdfDictionary>());
  dict->SetAtInteger("A", 1);
  PdfObject* a = dict->GetElement("A");
  // The dictionary already owns this object; releasing it as the old value would leave the entry
  // dangling.
  EXPECT_TRUE(dict->SetAt("A", a));  // the same value: not released
  EXPECT_EQ(dict->GetInteger("A"), 1);
  dict->SetAtInteger("A", 2);  // the old value is released (the leak check sees it)
  EXPECT_EQ(dict->GetInteger("A"), 2);

  dict->SetAtInteger("LongerKeyName", 3);
  dict->ReplaceKey("LongerKeyName", "B");
  EXPECT_FALSE(dict->KeyExist("LongerKeyName"));
  EXPECT_EQ(dict->GetInteger("B"), 3);
  // The value 3 moves over the 2 held under "A" and "B" disappears, which leaves one entry.
  dict->ReplaceKey("B", "A");  // replaces the value under A
  EXPECT_EQ(dict->GetInteger("A"), 3);
  EXPECT_EQ(dict->GetCount(), 1);
  // Without the old key nothing happens; in particular no empty entry appears under the new name.
  dict->ReplaceKey("Missing", "C");
  EXPECT_FALSE(dict->KeyExist("C"));

  // Storing null removes the key. Removing it again below changes nothing, and an empty dictionary
  // starts at position 0, the end mark of an iteration.
  dict->SetAt("A", nullptr);
  EXPECT_EQ(dict->GetCount(), 0);
  dict->RemoveAt("A");
  EXPECT_EQ(dict->GetStartPosition(), 0);
}

TEST(PdfNameTest, DecodeName) {
  // An escape is "#" and two hex digits in either case: "#4a" is 0x4A, "J". One cut short by the
  // end is dropped, so "A#2" gives "A", and digits that are not hex count as zero, so "#zz" gives
  // a zero byte. The fields are std::string because such bytes belong to the result.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"A#20B", "A B"}, {"A#2", "A"},       {"A#zzB", std::string("A\0B", 3)},
      {"#41#42", "AB"}, {"Plain", "Plain"}, {"#", ""},
      {"A#", "A"},      {"#4a#4A", "JJ"},   {"x#00", std::string("x\0", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ByteString in(c.in.data(), static_cast<int32_t>(c.in.size()));
    EXPECT_EQ(Str(DecodeName(in.AsView())), c.out);
    EXPECT_EQ(Str(DecodeNameString(in)), c.out);
  }
  ByteString plain("NoEscapes");
  // A name without escapes comes back sharing the block of its input, so the common case copies no
  // bytes.
  EXPECT_TRUE(DecodeNameString(plain).SharesBlockWith(plain));
}

TEST(CloneTest, DeepCopyKeepsReferences) {
  TextParser parser("3 0 obj << /X 1 >> endobj\n");
  IndirectObjectHolder holder(&parser);
  OwnedObject<PdfDictionary> dict =
      Parse<PdfDictionary>("<< /A [1 (two) /three 3 0 R] /D << /E true >> /R 3 0 R >>", &holder);
  OwnedObject<PdfDictionary> copy(static_cast<PdfDictionary*>(dict->Clone()));
  ASSERT_TRUE(copy);
  // Nested containers are copied as well, so changing the copy leaves the source as it was.
  EXPECT_NE(copy->GetArray("A"), dict->GetArray("A"));
  EXPECT_EQ(copy->GetArray("A")->GetCount(), 4);
  EXPECT_EQ(Str(copy->GetArray("A")->GetString(1)), "two");
  EXPECT_TRUE(copy->GetArray("A")->GetElement(3)->IsReference());
  EXPECT_TRUE(copy->GetElement("R")->IsReference());
  // The copied reference keeps its holder and number, so both dictionaries lead to the same object
  // 3.
  EXPECT_EQ(copy->GetDict("R"), holder.GetIndirectObject(3));
  EXPECT_EQ(copy->GetDict("D")->GetInteger("E"), 1);
  // Number 0 marks a direct object, which belongs to whoever made the copy.
  EXPECT_EQ(copy->GetObjNum(), 0u);

  // With resolve, a reference at the top becomes a copy of its object.
  OwnedObject<PdfObject> resolved(dict->GetElement("R")->Clone(true));
  ASSERT_TRUE(resolved && resolved->IsDictionary());
  EXPECT_NE(resolved.Get(), holder.GetIndirectObject(3));
  EXPECT_EQ(resolved->GetDict()->GetInteger("X"), 1);
  // The copy must be direct: an indirect object is left alone by Release, so the OwnedObject would
  // not free it.
  EXPECT_FALSE(resolved->IsIndirect());
}

TEST(CloneTest, SelfReferenceTerminates) {
  TextParser parser(
      "5 0 obj 5 0 R endobj\n"
      "6 0 obj [6 0 R] endobj\n");
  IndirectObjectHolder holder(&parser);
  // The references in this test live on the stack, and only their clones need an owner.
  PdfReference ref5(&holder, 5);
  OwnedObject<PdfObject> clone5(ref5.Clone(true));
  // Object 5 is a reference to itself, so resolving stops there and copies that reference instead
  // of following it again.
  ASSERT_TRUE(clone5 && clone5->IsReference());
  EXPECT_EQ(clone5->AsReference()->GetRefObjNum(), 5u);
  EXPECT_EQ(ref5.GetInteger(), 0);
  EXPECT_TRUE(ref5.GetString().IsEmpty());

  PdfReference ref6(&holder, 6);
  OwnedObject<PdfObject> clone6(ref6.Clone(true));
  ASSERT_TRUE(clone6 && clone6->IsArray());
  // Resolving applies to the top reference only. The one inside the array stays a reference, or
  // copying object 6 would never end.
  EXPECT_TRUE(clone6->AsArray()->GetElement(0)->IsReference());

  PdfReference missing(&holder, 77);
  // A reference to no object has nothing to copy, so the result is null and not a null object.
  EXPECT_EQ(missing.Clone(true), nullptr);
}

TEST(CloneTest, StreamBecomesMemoryStreamWithRawBytes) {
  const std::string text = "<< /Length 4 /Filter /FlateDecode >>\nstream\nabcd\nendstream";
  TextReader reader(text);
  // The reader stays in scope because the stream's data is still in its file when Clone copies it.
  OwnedObject<PdfObject> stream(reader.Read());
  ASSERT_TRUE(stream && stream->IsStream());
  OwnedObject<PdfObject> copy(stream->Clone());
  ASSERT_TRUE(copy && copy->IsStream());
  PdfStream* s = copy->AsStream();
  EXPECT_TRUE(s->IsMemoryBased());
  ASSERT_EQ(s->GetRawSize(), 4u);
  // "abcd" comes through unchanged despite the FlateDecode entry: a copy takes the raw bytes and
  // keeps the filter that describes them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->GetData()), 4), "abcd");
  EXPECT_EQ(Str(s->GetDict()->GetString("Filter")), "FlateDecode");
  EXPECT_NE(s->GetDict(), stream->GetDict());
}

TEST(CloneTest, DeepNestingIsBounded) {
  // Built in memory beyond what the reader would make: the copy stops at the
  // nesting limit instead of recursing without bound.
  OwnedObject<PdfArray> outer(New<PdfArray>());
  PdfArray* inner = outer.Get();
  // Each array is handed to the one around it, so releasing outer frees all 201 levels.
  for (int i = 0; i < 200; ++i) {
    PdfArray* next = New<PdfArray>();
    inner->Add(next);
    inner = next;
  }
  OwnedObject<PdfObject> copy(outer->Clone());
  ASSERT_TRUE(copy);
  int depth = 1;
  // The walk counts the outermost array as 1 and ends at the first empty one: at the limit the
  // array is copied without its child.
  for (PdfArray* a = copy->AsArray(); a->GetCount(); a = a->GetArray(0)) ++depth;
  EXPECT_EQ(depth, kMaxObjectNesting);
}

TEST(PdfObjectTest, UnicodeText) {
  // FEFF is the byte order mark of UTF-16 and is not part of the text; 0041 and 0042 are "A" and
  // "B".
  OwnedObject<PdfObject> utf16 = Parse<PdfObject>("<FEFF00410042>");
  EXPECT_EQ(utf16->GetUnicodeText(), WideString(u"AB"));
  // The doubled backslash leaves \351 for the PDF reader, octal for 0xE9, which is e with an acute
  // accent.
  OwnedObject<PdfObject> doc = Parse<PdfObject>("(Caf\\351)");
  EXPECT_EQ(doc->GetUnicodeText(), WideString(u"Caf\u00e9"));
  OwnedObject<PdfObject> name = Parse<PdfObject>("/N#41");
  EXPECT_EQ(name->GetUnicodeText(), WideString(u"NA"));
  // A stream needs a reader that stays alive, so Parse cannot be used here.
  TextReader reader("<< /Length 3 >>\nstream\nxyz\nendstream");
  OwnedObject<PdfObject> stream(reader.Read());
  EXPECT_EQ(stream->GetUnicodeText(), WideString(u"xyz"));
  // A number has no Unicode text, although GetString does give its digits.
  EXPECT_TRUE(Parse<PdfObject>("12")->GetUnicodeText().IsEmpty());
}

}  // namespace
}  // namespace vz
