// Desktop services of the kernel.
#include "hge/HGE_Impl.h"
#include "port/os/Shell.h"

bool HGE_Impl::OpenUrl(const char* url) {
  auto* shell = port::Services().shell;
  return url && shell && shell->Open(url);
}
