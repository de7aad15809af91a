#pragma once
#include <string>

namespace port::os {

// There is no registry here: a key never opens, reads give "" and writes fail.
class RegistryKey {
 public:
  bool Open(const std::string& subKey) {
    subKey_ = subKey;
    return false;
  }
  bool IsOpened() const { return false; }
  bool WasCreated() const { return false; }
  std::string GetString(const std::string& valueName) const { return std::string(); }
  bool SetString(const std::string& text, const std::string& valueName) { return false; }
  void Close() {}

 private:
  std::string subKey_;
};

}  // namespace port::os
