#pragma once
// An intrusive reference count, changed only atomically. Base of the cached
// textures' and fonts' holders and of every GUI control.
#include <atomic>
#include <cstdint>

#include "hge/LifeTracked.h"

namespace Kestrum {

class CRefCounter : public LifeTrackedPart {
 public:
  CRefCounter() = default;
  // A copy is a new object: it starts uncounted.
  CRefCounter(const CRefCounter&) {}
  CRefCounter& operator=(const CRefCounter&) { return *this; }
  virtual ~CRefCounter() = default;

  // Each returns the count after the change.
  int32_t IncrementRefCount() { return ++mRefCount; }
  int32_t DecrementRefCount() { return --mRefCount; }
  int32_t GetRefCount() const { return mRefCount.load(); }

 private:
  std::atomic<int32_t> mRefCount{0};
};

}  // namespace Kestrum
