#pragma once
#include <string>

#include "ZOLTFramework/ListenerLink.h"
#include "hge/LifeTracked.h"

namespace ZOLTFramework {

// What a button reports to the screen that owns it; each call takes the
// button's name.
class CButtonListener : public ListenerLinks<CButtonListener>, public Kestrum::LifeTrackedPart {
 public:
  virtual void ButtonPress(const std::string& buttonName) {}
  virtual void ButtonDepress(const std::string& buttonName) {}
  virtual void ButtonMouseEnter(const std::string& buttonName) {}
  virtual void ButtonMouseLeave(const std::string& buttonName) {}
};

}  // namespace ZOLTFramework
