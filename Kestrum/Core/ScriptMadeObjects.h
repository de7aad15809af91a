#pragma once
// Objects a script makes through a factory (an animation, a composition
// element or sequence) belong to nobody until the script gives them to an
// owner: a game object, a sequence, the entity manager. Until then they live,
// so a script may keep one in a variable and give it away later; what no
// owner took by the engine's end is deleted then, after the entities went
// (ZOLTFramework::CEngine::Teardown), instead of never.
#include <cstddef>

namespace Kestrum {

class CAnimation;
class CCompositionElement;

namespace script_made {

// Keeps the object a factory made for a script; returns it.
CAnimation* Keep(CAnimation* animation);
CCompositionElement* Keep(CCompositionElement* element);
template <class Element>
Element* KeepElement(Element* element) {
  Keep(static_cast<CCompositionElement*>(element));
  return element;
}

// How many objects the list holds. An object an owner took or deleted leaves
// it by the time the list has doubled again.
std::size_t KeptCount();

// Deletes the objects kept that are still there and that no owner took.
// Returns how many.
int DeleteUnclaimed();

}  // namespace script_made
}  // namespace Kestrum
