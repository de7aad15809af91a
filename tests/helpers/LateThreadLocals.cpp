// A library with a thread-local block, loaded with dlopen by the leak-check
// helper: the C library allocates such a block on the heap the first time a
// thread touches it.
#include <cstddef>

thread_local char gLateBlock[24];

extern "C" std::size_t LateBlockSize() { return sizeof gLateBlock; }

extern "C" void* TouchLateBlock() {
  gLateBlock[0] = 1;
  return gLateBlock;
}
