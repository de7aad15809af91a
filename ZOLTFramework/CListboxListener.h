#pragma once
#include <string>

#include "ZOLTFramework/ListenerLink.h"
#include "hge/LifeTracked.h"

namespace ZOLTFramework {

// What a list box reports to the screen that owns it.
class CListboxListener : public ListenerLinks<CListboxListener>, public Kestrum::LifeTrackedPart {
 public:
  virtual void ListboxClicked(const std::string& listboxName, const std::string& itemText) {}
};

}  // namespace ZOLTFramework
