#pragma once
#include <memory>

#include "hge/LifeTracked.h"

namespace Kestrum {

// A pointer to a tracked object that someone else owns: null once that
// object is deleted.
template <class T>
class WatchedPointer {
 public:
  WatchedPointer(T* object = nullptr)  // NOLINT: stands in for the pointer
      : mObject(object), mLife(object ? object->LifeToken() : std::weak_ptr<const void>()) {}
  T* get() const { return mLife.expired() ? nullptr : mObject; }

 private:
  T* mObject;
  std::weak_ptr<const void> mLife;
};

}  // namespace Kestrum
