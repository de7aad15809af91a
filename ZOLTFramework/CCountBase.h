#pragma once
#include <cstdint>

namespace ZOLTFramework {

// Counts the live instances of every class built on it, process-wide. The
// engine reads the count after deleting the entity manager: anything above 0
// there is an entity that outlived the manager.
class CCountBase {
 public:
  CCountBase();
  virtual ~CCountBase();
  CCountBase(const CCountBase&) = delete;
  CCountBase& operator=(const CCountBase&) = delete;

  static int32_t GetCount();

 private:
  static int32_t sCount;
};

}  // namespace ZOLTFramework
