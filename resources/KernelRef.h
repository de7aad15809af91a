#pragma once
#include "hge/HGE.h"

// One reference on the kernel for the span of a scope; hge is null when
// there is no kernel.
struct KernelRef {
  KernelRef() : hge(CreateEngine(ENGINE_VERSION)) {}
  ~KernelRef() {
    if (hge) hge->Release();
  }
  KernelRef(const KernelRef&) = delete;
  KernelRef& operator=(const KernelRef&) = delete;
  HGE* operator->() const { return hge; }
  explicit operator bool() const { return hge != nullptr; }

  HGE* hge;
};
