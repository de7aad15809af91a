// Desktop services of the kernel.
//
// Placeholder until the platform utilities land: OpenUrl posts
// "OpenUrl: not available" and fails.
#include "hge/HGE_Impl.h"

bool HGE_Impl::OpenUrl(const char*) {
  PostError("OpenUrl: not available");
  return false;
}
