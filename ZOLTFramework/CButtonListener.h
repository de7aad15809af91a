#pragma once
#include <string>

#include "ZOLTFramework/ListenerLink.h"

namespace ZOLTFramework {

// What a button reports to the screen that owns it; each call takes the
// button's name.
class CButtonListener : public ListenerLinks<CButtonListener> {
 public:
  virtual void ButtonPress(const std::string& buttonName) {}
  virtual void ButtonDepress(const std::string& buttonName) {}
  virtual void ButtonMouseEnter(const std::string& buttonName) {}
  virtual void ButtonMouseLeave(const std::string& buttonName) {}
};

}  // namespace ZOLTFramework
