#include "Kestrum/Core/ScriptMadeObjects.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"

namespace Kestrum::script_made {
namespace {

struct Kept {
  std::weak_ptr<const void> life;  // ends when an owner deleted the object
  std::function<bool()> claimed;   // an owner took it (asked while it lives)
  std::function<void()> destroy;

  bool Gone() const { return life.expired() || claimed(); }
};

struct KeptList {
  std::vector<Kept> objects;
  // The list is looked over again once it has doubled since the last time,
  // so keeping stays cheap however many objects a script holds unclaimed.
  std::size_t nextLook = 0;
};

KeptList& List() {
  static KeptList list;
  return list;
}

void Add(Kept kept) {
  KeptList& list = List();
  if (list.objects.size() >= list.nextLook) {
    list.objects.erase(std::remove_if(list.objects.begin(), list.objects.end(),
                                      [](const Kept& object) { return object.Gone(); }),
                       list.objects.end());
    list.nextLook = std::max<std::size_t>(64, 2 * list.objects.size());
  }
  list.objects.push_back(std::move(kept));
}

}  // namespace

CAnimation* Keep(CAnimation* animation) {
  if (!animation) return nullptr;
  // An owner marks the animation as its own (and deletes it).
  Add({animation->LifeToken(), [animation] { return animation->IsOwned(); }, [animation] { delete animation; }});
  return animation;
}

CCompositionElement* Keep(CCompositionElement* element) {
  if (!element) return nullptr;
  // A sequence holds its elements by shared pointers; the entity manager,
  // which owns attached sequences, is gone by the engine's end with what it
  // deleted.
  Add({element->LifeToken(), [element] { return !element->weak_from_this().expired(); },
       [element] { ZOLTFramework::CEntity::DeleteEntity(element); }});
  return element;
}

std::size_t KeptCount() { return List().objects.size(); }

int DeleteUnclaimed() {
  // Deleting a sequence deletes the elements it holds, so every entry is
  // looked at only when its turn comes.
  std::vector<Kept> kept;
  kept.swap(List().objects);
  List().nextLook = 0;
  int deleted = 0;
  for (Kept& object : kept) {
    if (object.Gone()) continue;
    object.destroy();
    ++deleted;
  }
  return deleted;
}

}  // namespace Kestrum::script_made
