// Start-up options of the sanitizer runtime, built into every program of a
// sanitized build; ASAN_OPTIONS in the environment still overrides them.
//
// intercept_tls_get_addr=0: with it on, the runtime notes each thread-local
// block that a library loaded later (dlopen: the GL driver's code generator)
// allocates for a thread, and the leak check scans the blocks it noted. This
// toolchain's runtime (GCC 12, clang 14) takes a block that starts 16 bytes
// past a page boundary for glibc 2.19-2.24's kind and reads the block's start
// and size from the 16 bytes before it. Under our glibc those bytes are the
// allocator's own chunk header, so the leak check at exit scans from a bogus
// address and the process ends with "Tracer caught signal 11". Where the
// block lands follows the heap's history, so the crash came and went between
// runs. Without the interception these blocks are still scanned: the dynamic
// linker allocates them, and the leak check counts what it allocates as
// reachable.
//
// max_free_fill_size: freed memory is overwritten (with 0x55 bytes), so that
// a library built without the sanitizer (Lua, luabind) that reads memory
// after it was freed reads garbage and fails at once, instead of reading the
// intact old contents.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0:max_free_fill_size=4096"; }
