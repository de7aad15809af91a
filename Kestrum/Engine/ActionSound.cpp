#include <string>

#include "Kestrum/Engine/CGUIControl.h"

namespace Kestrum {

// The audio manager is not part of the engine yet; controls stay silent
// until it is.
void PlayActionSound(const std::string& name) {}

}  // namespace Kestrum
