#pragma once
// One process-wide object of T, made on first use and destroyed at process
// exit. Tests may destroy it early; the next Instance() makes a new one.
#include <cstdlib>
#include <memory>

namespace Kestrum {

template <class T>
class CSingleton {
 public:
  static T& Instance() {
    std::unique_ptr<T>& held = Held();
    if (!held) {
      static const bool exitHandlerInstalled = (std::atexit(&DestroyInstance), true);
      (void)exitHandlerInstalled;
      held.reset(new T());
    }
    return *held;
  }

  static bool HasInstance() { return Held() != nullptr; }

  static void DestroyInstance() {
    // Taken out first, so that code running in T's destructor sees no instance.
    std::unique_ptr<T> gone = std::move(Held());
  }

 private:
  static std::unique_ptr<T>& Held() {
    static std::unique_ptr<T> held;
    return held;
  }
};

}  // namespace Kestrum
