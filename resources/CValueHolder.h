#pragma once
// Counted values of the texture and font caches: the holder that carries the
// count, and the handle that users keep.
#include <mutex>
#include <utility>

#include "resources/CRefCounter.h"

namespace Kestrum {

// One cached value. Destroying a holder leaves the value alone; the cache
// frees values.
template <class T>
class CValueHolder : public CRefCounter {
 public:
  explicit CValueHolder(T v = T()) : value(v) {}
  T value;
};

// A counted handle to a holder. While a handle holds it, the holder's count
// includes the handle; when the last reference goes, the manager's release
// callback gets the holder (without a manager the handle deletes it).
template <class T, class M>
class CValueHolderPointer {
 public:
  using Holder = CValueHolder<T>;
  using ReleaseCallback = void (M::*)(Holder*);

  CValueHolderPointer() = default;
  CValueHolderPointer(Holder* holder, M* manager, ReleaseCallback onRelease)
      : mHolder(holder), mManager(manager), mOnRelease(onRelease) {
    AddRef();
  }
  CValueHolderPointer(const CValueHolderPointer& other) {
    std::lock_guard<std::mutex> lock(other.mMutex);
    mHolder = other.mHolder;
    mManager = other.mManager;
    mOnRelease = other.mOnRelease;
    AddRef();
  }
  CValueHolderPointer& operator=(const CValueHolderPointer& other) {
    if (this == &other) return *this;
    CValueHolderPointer copy(other);
    Release();
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy's reference moves over.
    std::swap(mHolder, copy.mHolder);
    mManager = copy.mManager;
    mOnRelease = copy.mOnRelease;
    return *this;
  }
  virtual ~CValueHolderPointer() { Release(); }

  void AddRef() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mHolder) mHolder->IncrementRefCount();
  }

  // Gives up this handle's reference; the handle is empty afterwards.
  void Release() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHolder) return;
    if (mHolder->DecrementRefCount() == 0) {
      if (mManager && mOnRelease)
        (mManager->*mOnRelease)(mHolder);
      else
        delete mHolder;
    }
    mHolder = nullptr;
  }

  // The held value; T() for an empty handle.
  T Get() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHolder ? mHolder->value : T();
  }
  bool IsEmpty() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHolder == nullptr;
  }

 private:
  Holder* mHolder = nullptr;
  M* mManager = nullptr;
  ReleaseCallback mOnRelease = nullptr;
  mutable std::mutex mMutex;
};

}  // namespace Kestrum
