/*
 * Estimates how much of the current thread's stack is in use, as a fraction of its size. It works
 * from the stack bounds that pthread reports and the address of the current frame.
 */
#include "port/os/StackSpace.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace port::os {

namespace {

struct StackBounds {
  std::uintptr_t top = 0;
  std::size_t size = 0;
};

// Asked once a thread: for the main thread the system reads its memory map.
StackBounds ReadBounds() {
  StackBounds bounds;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr) {
    bounds.top = reinterpret_cast<std::uintptr_t>(low) + size;
    bounds.size = size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

}  // namespace

double StackUsedShare() {
  // The bounds are read once per thread and kept thread-locally; a failed read leaves size 0, so
  // the share always reads 0.
  thread_local const StackBounds bounds = ReadBounds();
  if (bounds.size == 0) return 0.0;
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here >= bounds.top) return 0.0;
  // The share is measured down from top: in a 1 MiB stack with the frame 256 KiB below top, it is
  // 0.25.
  return static_cast<double>(bounds.top - here) / static_cast<double>(bounds.size);
}

}  // namespace port::os
