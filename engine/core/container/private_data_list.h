#ifndef VZ_ENGINE_CORE_CONTAINER_PRIVATE_DATA_LIST_H
#define VZ_ENGINE_CORE_CONTAINER_PRIVATE_DATA_LIST_H

// Private data attached to a document or page by key, each with a callback that
// frees it when the list is cleared.

#include <cstdint>

#include "engine/core/container/basic_array.h"

namespace vz {

using PrivateDataFreeCallback = void (*)(void* owner, void* key, void* data);

class PrivateDataList {
 public:
  explicit PrivateDataList(void* owner = nullptr);
  ~PrivateDataList();
  PrivateDataList(const PrivateDataList&) = delete;
  PrivateDataList& operator=(const PrivateDataList&) = delete;

  void SetOwner(void* owner) { owner_ = owner; }
  void* GetOwner() const { return owner_; }
  int32_t GetCount() const { return entries_.GetSize(); }

  // Sets the data for key, first freeing an earlier entry's data under the
  // same key (through its callback). False when storage cannot be had.
  bool SetPrivateData(void* key, void* data, PrivateDataFreeCallback callback);
  // The data for key, or null.
  void* GetPrivateData(void* key) const;

  // Calls callback(owner, key, data) for every entry whose data and callback
  // are both set, then empties the list.
  void Clear();

  struct Entry {
    void* key;
    void* data;
    PrivateDataFreeCallback callback;
  };

 private:
  BasicArray entries_;
  void* owner_;
};

}  // namespace vz

#endif
