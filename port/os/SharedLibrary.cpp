/*
 * Wraps dlopen, dlsym and dlclose around one handle; Open closes any library already held first,
 * so a failed Open leaves none open.
 */
#include "port/os/SharedLibrary.h"

#include <dlfcn.h>

namespace port::os {

bool SharedLibrary::Open(const std::string& name) {
  Close();
  // RTLD_NOW resolves every symbol at load, so a missing one fails Open.
  mHandle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  return mHandle != nullptr;
}

void SharedLibrary::Close() {
  if (mHandle) {
    dlclose(mHandle);
    mHandle = nullptr;
  }
}

void* SharedLibrary::Find(const char* symbol) const {
  return mHandle ? dlsym(mHandle, symbol) : nullptr;
}

}  // namespace port::os
