#ifndef VZ_ENGINE_CORE_OBJECTS_OWNED_OBJECT_H
#define VZ_ENGINE_CORE_OBJECTS_OWNED_OBJECT_H

// Holds a direct object and releases it when it goes out of scope, so that
// code building objects leaks nothing when an allocation failure unwinds.

#include "engine/core/objects/pdf_object.h"

namespace vz {

template <class T>
class OwnedObject {
 public:
  OwnedObject() = default;
  explicit OwnedObject(T* object) : object_(object) {}
  ~OwnedObject() { PdfObject::Release(object_); }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  OwnedObject(OwnedObject&& other) noexcept : object_(other.Detach()) {}
  OwnedObject& operator=(OwnedObject&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Gives the object up without releasing it.
  T* Detach() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  void Reset(T* object = nullptr) {
    T* old = object_;
    object_ = object;
    if (old != object) PdfObject::Release(old);
  }

 private:
  T* object_ = nullptr;
};

}  // namespace vz

#endif
