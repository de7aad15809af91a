#pragma once
#include <map>
#include <string>

#include "port/os/SpecialFolders.h"

namespace port::os::fake {

// Every special folder is a fresh temporary folder (ending in '/'); a test may
// point one elsewhere or at "" (no such folder).
class TempSpecialFolders : public ISpecialFolders {
 public:
  TempSpecialFolders();
  std::string Get(SpecialFolder folder) override;
  std::map<SpecialFolder, std::string> folders;
};

}  // namespace port::os::fake
