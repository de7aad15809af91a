#pragma once
#include <string>

namespace port::os {

// A shared library loaded by name at run time. The name is the library's
// file name ("libbass.so"); the system's search path finds it.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary() { Close(); }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Open(const std::string& name);
  void Close();
  bool IsOpen() const { return mHandle != nullptr; }
  // Address of an exported symbol, or null.
  void* Find(const char* symbol) const;

 private:
  void* mHandle = nullptr;
};

}  // namespace port::os
