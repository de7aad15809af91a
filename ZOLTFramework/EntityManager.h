#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ZOLTFramework/CEntity.h"

// Owns every registered entity and drives them once a frame: deletes the
// destroyed ones, updates the active ones in the order they joined, lets the
// entities registered during the frame join at its end, and draws the
// visible ones by layer, then by screen Z. Also keeps the focus stack and
// finds entities by their dotted full name.
//
// An entity is registered once: it waits in the pending list until the end
// of the next Update, then stays in the all-entities list until the Update
// after its Destroy deletes it.
//
// The manager is where entities are freed, whoever deleted them: only at its
// safe points, where no engine code that called a script is on the stack
// (the start and the end of the sweep, and its own end). Until then an
// entity whose deletion began is ending, in no list, and its memory stays.
class EntityManager {
 public:
  using CEntity = ZOLTFramework::CEntity;

  EntityManager();
  // Deletes every entity, those that joined first, then the pending ones,
  // each its own way (CEntity::DeleteEntity).
  ~EntityManager();
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // True from the start of the destructor on: no entity is made then, and
  // none gets the focus.
  bool IsTearingDown() const { return mTearingDown; }

  // Sweep of the destroyed entities, update of the active ones, join of the
  // pending ones.
  void Update(float dt);
  // How many Updates have begun in the process, nested ones too: each is a
  // frame for what is decided once a frame.
  static std::uint64_t UpdatesBegun();
  // Sorts the render list when its order may have changed, then draws every
  // live entity in it.
  void Render();

  // Puts the entity in the pending list and calls its OnRegistered. Classes
  // that register themselves and factories call this. A second registration
  // of the same entity, or one of an entity that is going, only writes a
  // Warning row.
  void RegisterEntity(CEntity* entity);
  // Takes a pending entity back out of the manager's care; its new owner
  // deletes it.
  void RemovePending(CEntity* entity);

  // The old top gets LostFocus (even when it is the same entity), then the
  // entity is pushed and gets GainFocus. An entity that is going, and any
  // entity while the manager deletes them all, is refused with a Warning row.
  void PushFocus(CEntity* entity);
  // The entity gets LostFocus (not when it is going), even when it is not in
  // the stack. If it is the top it is popped and the new top gets GainFocus;
  // otherwise its first occurrence is erased.
  void RemoveFocus(CEntity* entity);

  // The first joined entity whose full name is exactly the text; pending
  // entities are not searched. Null for an empty text.
  CEntity* FindEntity(const std::string& fullName) const;
  // Destroy of an entity that has joined; anything else is left alone.
  void DestroyEntity(CEntity* entity);
  void DestroyEntityByName(const std::string& fullName);

  // Render-list membership; entities change it through their own
  // UpdateRenderMembership. Adding marks the order dirty, removing keeps the
  // order of the others.
  void AddToRenderList(CEntity* entity);
  void RemoveFromRenderList(CEntity* entity);
  // Stable sort by layer, then screen Z, both ascending.
  void SortRenderList();
  void MarkRenderOrderDirty() { mRenderOrderDirty = true; }
  bool IsRenderOrderDirty() const { return mRenderOrderDirty; }

  // Writes the entity trees to the game log as Info rows.
  void DumpHierarchy() const;

  // An entity taken over by another owner, or deleted by one without the
  // entity's own way, leaves every list of it, with no calls.
  void Forget(CEntity* entity);
  // An entity whose deletion begins leaves every list of it; when it had the
  // focus, the entry below it gets the focus (it gets no LostFocus itself).
  void TakeOutEnding(CEntity* entity);
  // Keeps an ending entity's memory until the next safe point frees it.
  void FreeAtSafePoint(CEntity* entity);
  // How many ending entities wait to be freed.
  std::size_t EndedCount() const { return mEnded.size(); }

  const std::vector<CEntity*>& GetEntities() const { return mEntities; }
  std::vector<CEntity*> GetRenderList() const { return mRenderList.Members(); }
  const std::vector<CEntity*>& GetPending() const { return mPending; }
  // Back = the entity that has the focus.
  const std::list<CEntity*>& GetFocusStack() const { return mFocusStack; }

 private:
  static bool CompareRenderOrder(const CEntity* a, const CEntity* b);
  static void DeleteAll(std::vector<CEntity*>& list);
  void Sweep();
  // Frees the ending entities, and those their destructors end.
  void FreeEnded();
  void DumpSubtree(const CEntity* entity, int depth) const;

  std::vector<CEntity*> mEntities;
  // An entity leaves it in constant time: a script that hides tens of
  // thousands of entities at once would otherwise stall the game.
  ZOLTFramework::WalkableList<CEntity> mRenderList;
  std::vector<CEntity*> mPending;
  std::list<CEntity*> mFocusStack;
  // Ending entities, freed at the next safe point.
  std::vector<CEntity*> mEnded;
  bool mRenderOrderDirty = false;
  bool mTearingDown = false;
  // An Update reached from inside another (no engine path does) is no safe
  // point: the outer one may hold what it would free.
  int mUpdateDepth = 0;
};
