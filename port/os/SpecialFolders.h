#pragma once
#include <string>

namespace port::os {

enum class SpecialFolder { AppData, CommonAppData, LocalAppData, Personal, MyMusic, MyPictures };

class ISpecialFolders {
 public:
  virtual ~ISpecialFolders() = default;
  // The folder's path with a trailing '/', or "" when it has none. Never created here.
  virtual std::string Get(SpecialFolder folder) = 0;
};

}  // namespace port::os
