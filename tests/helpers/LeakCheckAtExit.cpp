// The leak check at a program's exit, over a thread-local block of a library
// loaded late that starts 16 bytes past a page boundary (as one of the GL
// driver's may, by chance).
//   leak_check_at_exit <library>
// The library is tests/helpers/LateThreadLocals.cpp. The allocator must hand a
// freed chunk straight back (ASAN_OPTIONS quarantine_size_mb=0 and
// thread_local_quarantine_size_kb=0), so that the block takes the chunk freed
// for it. Prints "block <address>" and ends normally; ends with 3 when the
// block could not be put there, 2 when the library cannot be loaded.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  void* library = argc == 2 ? dlopen(argv[1], RTLD_NOW) : nullptr;
  if (!library) {
    std::fprintf(stderr, "leak_check_at_exit: %s\n", argc == 2 ? dlerror() : "usage: leak_check_at_exit <library>");
    return 2;
  }
  auto blockSize = reinterpret_cast<std::size_t (*)()>(dlsym(library, "LateBlockSize"));
  auto touch = reinterpret_cast<void* (*)()>(dlsym(library, "TouchLateBlock"));
  if (!blockSize || !touch) return 2;

  // A chunk of the block's size just past a page boundary, freed right
  // before the block is made; the others stay taken until then.
  std::vector<void*> taken;
  void* spot = nullptr;
  for (int i = 0; i < (1 << 20) && !spot; ++i) {
    void* chunk = std::malloc(blockSize());
    if (reinterpret_cast<std::uintptr_t>(chunk) % 4096 == 16) {
      spot = chunk;
    } else {
      taken.push_back(chunk);
    }
  }
  std::free(spot);
  void* block = touch();
  for (void* chunk : taken) std::free(chunk);

  std::printf("block %p\n", block);
  return block == spot ? 0 : 3;
}
