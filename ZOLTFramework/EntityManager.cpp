#include "ZOLTFramework/EntityManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <typeinfo>

#include "platform/GameLog.h"

using ZOLTFramework::CEntity;

namespace {

constexpr std::size_t kReserved = 2048;

std::string Describe(const CEntity* entity) { return "'" + entity->GetFullName() + "'"; }

std::string ClassName(const CEntity* entity) {
  const char* raw = typeid(*entity).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : raw;
  std::free(demangled);
  return name;
}

std::string NumberText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Wraps the first occurrence of each word in a highlight.
std::string HighlightWords(const std::string& row) {
  struct Word {
    const char* text;
    const char* colour;
  };
  static const Word kWords[] = {{"area", "#ffff88"}, {"layer", "#aaffff"}, {"zoom", "#ffaaff"}};
  struct Hit {
    std::size_t at;
    const Word* word;
  };
  std::vector<Hit> hits;
  for (const Word& word : kWords) {
    const std::size_t at = row.find(word.text);
    if (at != std::string::npos) hits.push_back({at, &word});
  }
  // From the back, so that earlier positions stay valid.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at > b.at; });
  std::string out = row;
  for (const Hit& hit : hits) {
    const std::size_t length = std::char_traits<char>::length(hit.word->text);
    out.insert(hit.at + length, "</em>");
    out.insert(hit.at, std::string("<em style=\"background-color: ") + hit.word->colour + "\">");
  }
  return out;
}

std::uint64_t gUpdatesBegun = 0;

}  // namespace

EntityManager::EntityManager() {
  mEntities.reserve(kReserved);
  mPending.reserve(kReserved);
}

EntityManager::~EntityManager() {
  mTearingDown = true;
  mRenderList.LeaveAll();
  for (CEntity* entity : mFocusStack) entity->mInFocusStack = false;
  mFocusStack.clear();
  DeleteAll(mEntities);
  DeleteAll(mPending);
  FreeEnded();
  // Whatever destructors put back in the render list belongs to another
  // owner and may outlive the manager: it must not come back here.
  mRenderList.LeaveAll();
}

void EntityManager::FreeAtSafePoint(CEntity* entity) { mEnded.push_back(entity); }

void EntityManager::FreeEnded() {
  std::vector<CEntity*> ended;
  while (!mEnded.empty()) {
    ended.swap(mEnded);
    for (CEntity* entity : ended) delete entity;
    ended.clear();
  }
}

// Deletes the list's entities in their order, each taken out of the list
// before its end runs scripts that may search the lists, and must find no
// entity that is going there. The list is turned round first, so that each
// leaves from its back: taken from its front, each would cost the length of
// the list, and a game holding a few hundred thousand entities took minutes
// to end. Entities registered meanwhile are deleted too; none is made. Those
// still waiting stay marked as registered: an end that hands one to another
// owner, or deletes it, takes it out of the list.
void EntityManager::DeleteAll(std::vector<CEntity*>& list) {
  std::reverse(list.begin(), list.end());
  while (!list.empty()) {
    CEntity* entity = list.back();
    list.pop_back();
    entity->mRegistered = false;
    CEntity::DeleteEntity(entity);
  }
}

std::uint64_t EntityManager::UpdatesBegun() { return gUpdatesBegun; }

void EntityManager::Update(float dt) {
  ++gUpdatesBegun;
  ++mUpdateDepth;
  Sweep();

  const std::size_t count = mEntities.size();
  for (std::size_t i = 0; i < count && i < mEntities.size(); ++i) {
    CEntity* entity = mEntities[i];
    if (entity->IsActive()) entity->Update(dt);
  }

  for (std::size_t i = 0; i < mPending.size(); ++i) {
    mEntities.push_back(mPending[i]);
    mPending[i]->UpdateRenderMembership();
  }
  mPending.clear();
  --mUpdateDepth;
}

// Deletes the dead entities in their order. They are moved behind the living
// and turned round, and each leaves from the list's back when its turn comes:
// taken from the middle, each cost the length of the list, and a script that
// destroyed tens of thousands of entities at once stalled the game for
// seconds. Until its turn a dead entity stays listed, so that an end that
// deletes it or hands it to another owner takes it out. The dead are never
// drawn; they leave the render list together. Their ends run scripts that may
// destroy more entities: the walk is made again until it finds none dead.
//
// The sweep starts and ends at a safe point: the frame calls it before any
// entity runs, and the scripts its ends call have returned at its end.
void EntityManager::Sweep() {
  const bool safe = mUpdateDepth == 1;
  if (safe) FreeEnded();
  const auto alive = [](const CEntity* entity) { return entity->IsAlive(); };
  for (;;) {
    // Most frames have none: they neither move nor allocate anything.
    const auto firstFound = std::find_if_not(mEntities.begin(), mEntities.end(), alive);
    if (firstFound == mEntities.end()) break;
    const auto firstDead = std::stable_partition(firstFound, mEntities.end(), alive);
    std::reverse(firstDead, mEntities.end());
    for (CEntity* entity : mRenderList.Members()) {
      if (!entity->IsAlive()) RemoveFromRenderList(entity);
    }
    while (!mEntities.empty() && !mEntities.back()->IsAlive()) {
      CEntity* entity = mEntities.back();
      entity->mEnding = true;
      mEntities.pop_back();
      entity->mRegistered = false;
      TakeOutEnding(entity);
      entity->FinishDeleting();
    }
  }
  if (safe) FreeEnded();
}

void EntityManager::TakeOutEnding(CEntity* entity) {
  if (entity->mRegistered) {
    entity->mRegistered = false;
    // Searched from the back, where the sweep keeps the dead whose turn has
    // not come yet.
    for (std::vector<CEntity*>* list : {&mEntities, &mPending}) {
      auto it = std::find(list->rbegin(), list->rend(), entity);
      if (it != list->rend()) list->erase(std::next(it).base());
    }
  }
  RemoveFromRenderList(entity);
  // Every occurrence goes, so that no copy further down the stack is left
  // pointing at the deleted entity. The dead entity gets no LostFocus.
  if (entity->mInFocusStack) {
    const bool wasTop = mFocusStack.back() == entity;
    mFocusStack.remove(entity);
    entity->mInFocusStack = false;
    if (wasTop && !mFocusStack.empty()) mFocusStack.back()->GainFocus();
  }
}

void EntityManager::Render() {
  if (mRenderOrderDirty) SortRenderList();
  const std::vector<CEntity*> snapshot = mRenderList.Members();
  for (CEntity* entity : snapshot) {
    if (entity->IsAlive()) entity->Render();
  }
}

void EntityManager::RegisterEntity(CEntity* entity) {
  if (!entity) {
    GameLog::Instance().Warning("RegisterEntity: no entity given.");
    return;
  }
  if (entity->mEnding) {
    GameLog::Instance().Warning("RegisterEntity: the entity " + Describe(entity) + " is going.");
    return;
  }
  if (entity->mRegistered) {
    GameLog::Instance().Warning("RegisterEntity: the entity " + Describe(entity) + " is registered already.");
    return;
  }
  entity->mRegistered = true;
  mPending.push_back(entity);
  entity->OnRegistered();
}

void EntityManager::RemovePending(CEntity* entity) {
  auto it = std::find(mPending.begin(), mPending.end(), entity);
  if (it == mPending.end()) return;
  mPending.erase(it);
  entity->mRegistered = false;
}

void EntityManager::PushFocus(CEntity* entity) {
  if (!entity) {
    GameLog::Instance().Warning("PushFocus: no entity given.");
    return;
  }
  // Every entity is going then.
  const auto refused = [&] {
    if (!entity->mEnding && !mTearingDown) return false;
    GameLog::Instance().Warning("PushFocus: the entity " + Describe(entity) + " is going; it gets no focus.");
    return true;
  };
  if (refused()) return;
  if (!mFocusStack.empty()) mFocusStack.back()->LostFocus();
  // The old top's script may have deleted the entity.
  if (refused()) return;
  mFocusStack.push_back(entity);
  entity->mInFocusStack = true;
  entity->GainFocus();
}

void EntityManager::RemoveFocus(CEntity* entity) {
  if (mFocusStack.empty()) return;
  if (!entity) {
    GameLog::Instance().Warning("RemoveFocus: no entity given.");
    return;
  }
  // An entity that is going has left the stack, and hears nothing more.
  if (!entity->mEnding) entity->LostFocus();
  if (mFocusStack.empty()) return;
  if (mFocusStack.back() == entity) {
    mFocusStack.pop_back();
    entity->mInFocusStack = std::find(mFocusStack.begin(), mFocusStack.end(), entity) != mFocusStack.end();
    if (!mFocusStack.empty()) mFocusStack.back()->GainFocus();
    return;
  }
  auto it = std::find(mFocusStack.begin(), mFocusStack.end(), entity);
  if (it == mFocusStack.end()) return;
  mFocusStack.erase(it);
  entity->mInFocusStack = std::find(mFocusStack.begin(), mFocusStack.end(), entity) != mFocusStack.end();
}

CEntity* EntityManager::FindEntity(const std::string& fullName) const {
  if (fullName.empty()) return nullptr;
  // While the manager deletes every entity, its list is turned round.
  const auto found = [&](auto first, auto last) {
    auto it = std::find_if(first, last, [&](const CEntity* entity) { return entity->HasFullName(fullName); });
    return it == last ? nullptr : *it;
  };
  return mTearingDown ? found(mEntities.rbegin(), mEntities.rend()) : found(mEntities.begin(), mEntities.end());
}

void EntityManager::DestroyEntity(CEntity* entity) {
  if (!entity) return;
  if (std::find(mEntities.begin(), mEntities.end(), entity) != mEntities.end()) entity->Destroy();
}

void EntityManager::DestroyEntityByName(const std::string& fullName) {
  if (CEntity* entity = FindEntity(fullName)) entity->Destroy();
}

void EntityManager::AddToRenderList(CEntity* entity) {
  if (entity->IsInRenderList() || entity->mEnding) return;
  mRenderList.Join(entity, entity->mPlaceInRenderList);
  mRenderOrderDirty = true;
}

void EntityManager::RemoveFromRenderList(CEntity* entity) {
  mRenderList.Leave(entity->mPlaceInRenderList);
}

bool EntityManager::CompareRenderOrder(const CEntity* a, const CEntity* b) {
  const float layerA = a->GetLayer(), layerB = b->GetLayer();
  if (layerA == layerB) return a->GetScrZ() < b->GetScrZ();
  return layerA < layerB;
}

void EntityManager::SortRenderList() {
  mRenderList.StableSort(&EntityManager::CompareRenderOrder);
  mRenderOrderDirty = false;
}

void EntityManager::Forget(CEntity* entity) {
  RemoveFromRenderList(entity);
  mFocusStack.remove(entity);
  entity->mInFocusStack = false;
  if (entity->mRegistered) {
    entity->mRegistered = false;
    for (std::vector<CEntity*>* list : {&mEntities, &mPending}) {
      auto it = std::find(list->begin(), list->end(), entity);
      if (it != list->end()) list->erase(it);
    }
  }
}

void EntityManager::DumpHierarchy() const {
  GameLog::Instance().Info(LogMarkup{"<STRONG>Entity Hierarchy:</STRONG>\n\n"});
  for (const CEntity* entity : mEntities) {
    if (!entity->GetParent()) DumpSubtree(entity, 0);
  }
}

void EntityManager::DumpSubtree(const CEntity* entity, int depth) const {
  std::string row;
  for (int i = 0; i < depth; ++i) row += ". .  ";
  row += entity->GetName().empty() ? "[anonimous]" : GameLog::Escape(entity->GetName());
  row += "<FONT color=\"RoyalBlue\"> [" + GameLog::Escape(ClassName(entity)) + "]</FONT>";
  row += "<FONT color=\"DarkCyan\"> Layer: " + NumberText(entity->GetLayer()) + " ;" + " scrZ: " +
         NumberText(entity->GetScrZ()) + "</FONT>\n";
  GameLog::Instance().Info(LogMarkup{HighlightWords(row)});
  for (const CEntity* child : entity->GetChildren()) DumpSubtree(child, depth + 1);
}
