// Dictionaries past the few keys of a common one: the hash index must give
// exactly what the linear slot store gives (first empty slot reused, slot
// order kept), and a dictionary of 100,000 keys parses whole.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/objects/dict_key_store.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_number.h"
#include "tests/core/objects/object_test_support.h"

namespace vz {
namespace {

std::string Str(ByteStringView view) { return std::string(view.data(), view.GetLength()); }

// The store's rule without an index: a new key takes the first free slot.
struct SlotModel {
  std::vector<std::string> slots;  // "" marks a free slot
  int Find(const std::string& key) const {
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] == key) return static_cast<int>(i);
    return -1;
  }
  void Set(const std::string& key) {
    if (Find(key) >= 0) return;
    for (std::string& slot : slots) {
      if (slot.empty()) {
        slot = key;
        return;
      }
    }
    slots.push_back(key);
  }
  void Remove(const std::string& key) {
    const int i = Find(key);
    if (i >= 0) slots[static_cast<size_t>(i)].clear();
  }
};

TEST(LargeDictionaryTest, IndexedStoreKeepsTheSlotRules) {
  DictKeyStore store;
  SlotModel model;
  std::mt19937 random(7);
  // Keys of every length class: inline (1-7 bytes) and long.
  auto keyOf = [](uint32_t n) {
    return n % 3 == 0 ? "K" + std::to_string(n) : "LongerKeyName" + std::to_string(n);
  };
  PdfObject* const marker = reinterpret_cast<PdfObject*>(uintptr_t{0x1000});
  for (int step = 0; step < 40000; ++step) {
    // Grow to about 2,000 keys, then churn: removals leave holes to refill.
    const std::string key = keyOf(random() % 3000);
    const ByteStringView view(key.data(), static_cast<int32_t>(key.size()));
    if (random() % 3 == 0 && step > 4000) {
      const bool present = model.Find(key) >= 0;
      EXPECT_EQ(store.Remove(view) != nullptr, present) << key;
      model.Remove(key);
    } else {
      ASSERT_TRUE(store.Set(view, marker));
      model.Set(key);
    }
  }
  // Same slot for every key, same order, and nothing else found.
  int32_t count = 0;
  for (int32_t p = store.GetFirstPosition(); p; p = store.GetNextPosition(p)) {
    ++count;
    const std::string key = Str(store.GetKeyAt(p));
    ASSERT_EQ(model.Find(key), p - 1) << key;
    EXPECT_EQ(store.Find(ByteStringView(key.data(), static_cast<int32_t>(key.size()))), p);
  }
  int modelCount = 0;
  for (const std::string& slot : model.slots) modelCount += !slot.empty();
  EXPECT_EQ(count, modelCount);
  EXPECT_EQ(store.GetCount(), modelCount);
  for (uint32_t n = 3000; n < 3100; ++n) {
    const std::string key = keyOf(n);
    EXPECT_EQ(store.Find(ByteStringView(key.data(), static_cast<int32_t>(key.size()))), 0);
  }
}

TEST(LargeDictionaryTest, HundredThousandKeysParse) {
  std::string text = "<<";
  for (int i = 0; i < 100000; ++i) text += " /Key" + std::to_string(i) + " " + std::to_string(i);
  text += " /Key5 -5 >>";  // a repeated key: the later value stands
  testing_support::TextReader reader(text);
  OwnedObject<PdfObject> object(reader.Read());
  ASSERT_TRUE(object.Get() && object->IsDictionary());
  const PdfDictionary* dict = object->AsDictionary();
  EXPECT_EQ(dict->GetCount(), 100000);
  EXPECT_EQ(dict->GetInteger("Key0"), 0);
  EXPECT_EQ(dict->GetInteger("Key5"), -5);
  EXPECT_EQ(dict->GetInteger("Key54321"), 54321);
  EXPECT_EQ(dict->GetInteger("Key99999"), 99999);
  EXPECT_FALSE(dict->KeyExist("Key100000"));
}

}  // namespace
}  // namespace vz
