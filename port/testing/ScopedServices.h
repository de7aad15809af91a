#pragma once
#include "port/services.h"

namespace port::testing {

// Saves the current service set; tests then point single seams at fakes
// (scoped->clock = &fakeClock) and the saved set comes back at scope end.
class ScopedServices {
 public:
  ScopedServices() : saved_(Services()) {}
  ~ScopedServices() { Services() = saved_; }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  ServiceSet* operator->() { return &Services(); }
  ServiceSet& operator*() { return Services(); }

 private:
  ServiceSet saved_;
};

}  // namespace port::testing
