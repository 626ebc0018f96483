/*
 * Keeps one entry per key in an array searched from the front. Replacing or clearing an entry
 * passes its data to the callback stored beside it, together with the owner set at that moment.
 * The destructor clears too, so the owner pointer must still suit the callbacks then.
 */
#include "engine/core/container/private_data_list.h"

namespace vz {

PrivateDataList::PrivateDataList(void* owner)
    : entries_(static_cast<int32_t>(sizeof(Entry))), owner_(owner) {}

PrivateDataList::~PrivateDataList() { Clear(); }

bool PrivateDataList::SetPrivateData(void* key, void* data, PrivateDataFreeCallback callback) {
  Entry* entries = static_cast<Entry*>(entries_.GetData());
  for (int32_t i = 0; i < entries_.GetSize(); ++i) {
    Entry& entry = entries[i];
    if (entry.key != key) continue;
    Entry old = entry;
    entry.data = data;
    entry.callback = callback;
    // Runs after the entry holds its new values, so the callback sees the replacement; setting the
    // same pointer again must not free it.
    if (old.data && old.callback && old.data != data) old.callback(owner_, old.key, old.data);
    return true;
  }
  Entry* entry = static_cast<Entry*>(entries_.InsertSpaceAt(entries_.GetSize(), 1));
  if (!entry) return false;
  entry->key = key;
  entry->data = data;
  entry->callback = callback;
  return true;
}

void* PrivateDataList::GetPrivateData(void* key) const {
  const Entry* entries = static_cast<const Entry*>(entries_.GetData());
  for (int32_t i = 0; i < entries_.GetSize(); ++i) {
    if (entries[i].key == key) return entries[i].data;
  }
  return nullptr;
}

void PrivateDataList::Clear() {
  int32_t count = entries_.GetSize();
  for (int32_t i = 0; i < count && i < entries_.GetSize(); ++i) {
    // Copied out, with the storage pointer fetched anew each turn, because a callback may change
    // the list.
    Entry entry = static_cast<Entry*>(entries_.GetData())[i];
    if (entry.data && entry.callback) entry.callback(owner_, entry.key, entry.data);
  }
  entries_.SetSize(0);
}

}  // namespace vz
