#include "Kestrum/Core/ScriptMadeObjects.h"

#include <functional>
#include <memory>
#include <vector>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"

namespace Kestrum::script_made {
namespace {

struct Kept {
  std::weak_ptr<const void> life;  // ends when an owner deleted the object
  std::function<bool()> deleteIfUnclaimed;  // true when it deleted it
};

std::vector<Kept>& KeptObjects() {
  static std::vector<Kept> kept;
  return kept;
}

}  // namespace

CAnimation* Keep(CAnimation* animation) {
  if (!animation) return nullptr;
  // An owner marks the animation as its own (and deletes it).
  KeptObjects().push_back({animation->LifeToken(), [animation] {
                             if (animation->IsOwned()) return false;
                             delete animation;
                             return true;
                           }});
  return animation;
}

CCompositionElement* Keep(CCompositionElement* element) {
  if (!element) return nullptr;
  // A sequence holds its elements by shared pointers; the entity manager,
  // which owns attached sequences, is gone by now with what it deleted.
  KeptObjects().push_back({element->LifeToken(), [element] {
                             if (!element->weak_from_this().expired()) return false;
                             delete element;
                             return true;
                           }});
  return element;
}

int DeleteUnclaimed() {
  // Deleting a sequence deletes the elements it holds, so every entry is
  // looked at only when its turn comes.
  std::vector<Kept> kept;
  kept.swap(KeptObjects());
  int deleted = 0;
  for (Kept& object : kept) {
    if (!object.life.expired() && object.deleteIfUnclaimed()) ++deleted;
  }
  return deleted;
}

}  // namespace Kestrum::script_made
