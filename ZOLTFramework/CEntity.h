#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ZOLTFramework/CCountBase.h"
#include "ZOLTFramework/WalkableList.h"
#include "hge/LifeTracked.h"
#include "hge/hgeVector.h"

class EntityManager;

namespace ZOLTFramework {

class CEngine;

// While the entity manager deletes every entity at the game's end, no new
// entity is made: a callback that opens a screen as its own goes would keep
// the end running for ever. A script that asks for one gets this error.
class GameEndingError : public std::runtime_error {
 public:
  GameEndingError() : std::runtime_error("the game is ending") {}
};

// The base of every scene object. An entity has a transform relative to its
// parent, a name, state flags, ordered children and a parent; neither the
// parent nor the children own anything, the EntityManager owns every
// registered entity and deletes it in the update after its Destroy.
//
// An entity is deleted one way only, DeleteEntity, whoever owns it: the
// scripts hear of its end while it is whole (BeforeDelete), then its life
// ends for them and it leaves every list of the engine at once (LeaveLists).
// From the start of that way on it "is ending": nothing takes it in again
// (attached, registered, given the focus, made current, held), and no
// destructor reaches a script.
//
// Its memory is freed later, at a safe point: where no engine code that
// called a script is still on the stack (the manager's sweep at the start of
// a frame, and the game's end). Engine code that calls a script and then goes
// on with an entity it holds therefore always holds valid memory; it asks one
// thing, IsEnding(), before it acts on the entity again.
//
// Screen values are computed on every call by walking the parent chain.
// The screen position uses the parent's screen angle and the products of the
// scales along the chain (not a matrix composition); an entity's own angle
// and scale apply to its drawing and its children, never to its own position.
class CEntity : public CCountBase, public Kestrum::LifeTracked {
 public:
  // Refused with GameEndingError while the entity manager deletes every
  // entity.
  CEntity();
  ~CEntity() override;

  // The one way an entity is deleted (null and an entity already ending do
  // nothing). Its memory is freed at the next safe point of its manager;
  // without a manager (only tests make such entities), at once.
  static void DeleteEntity(CEntity* entity);
  // From the start of its deletion on, until its memory is freed.
  bool IsEnding() const { return mEnding; }

  virtual void Update(float dt);
  virtual void Render();
  virtual bool IsAlive() const;
  virtual void Hide();
  virtual void Show();
  virtual void Stop();
  virtual void Go();
  // Called when the entity becomes the top of the focus stack, and when it
  // stops being the top or is taken out of it.
  virtual void GainFocus();
  virtual void LostFocus();
  // Right after the entity was put in the manager's pending list.
  virtual void OnRegistered();
  // At the end of AttachTo.
  virtual void OnAttached();
  // Both pass the notification on to every child in order.
  virtual void OnTransformChanged();
  virtual void OnScaleChanged();
  // Passes it on up the chain (ChainParent) with the same child; a root
  // does nothing.
  virtual void OnChildDestroyed(CEntity* child);
  // The next entity up the chain that OnChildDestroyed climbs: the parent,
  // for a composition element its parent element. Links of either kind that
  // change it are checked against the whole chain: it never loops and never
  // grows past kMaxDepth.
  CEntity* ChainParent() const { return ChainsThroughParent() ? mParent : ChainParentOtherwise(); }
  // Whether the chain goes on through the parent; when not, through
  // ChainParentOtherwise.
  virtual bool ChainsThroughParent() const { return true; }
  virtual CEntity* ChainParentOtherwise() const { return nullptr; }
  // Adds the entities whose ChainParent is this one.
  virtual void CollectChainChildren(std::vector<const CEntity*>& out) const;

  // Local values.
  float GetX() const { return mX; }
  float GetY() const { return mY; }
  float GetZ() const { return mZ; }
  float GetAngle() const { return mAngle; }
  float GetOpacity() const { return mOpacity; }
  float GetScaleX() const { return mScaleX; }
  float GetScaleY() const { return mScaleY; }
  float GetScale() const;
  hgeVector GetPosition() const { return hgeVector(mX, mY); }
  hgeVector GetPos() const { return GetPosition(); }
  const std::string& GetName() const { return mName; }
  void SetName(const std::string& name) { mName = name; }
  CEntity* GetParent() const { return mParent; }
  bool HasChilds() const { return !mChildren.Empty(); }
  // The children as they are now, in attach order.
  std::vector<CEntity*> GetChildren() const { return mChildren.Members(); }

  void SetX(float x);
  void SetY(float y);
  void SetXY(float x, float y);
  void SetScrXY(float x, float y);
  void SetScrX(float x);
  void SetScrY(float y);
  void SetZ(float z);
  void SetScrZ(float z);
  void SetLayer(float layer);
  void SetAngle(float angle) { mAngle = angle; }
  void SetScrAngle(float angle);
  void SetScale(float scale);
  void SetScaleX(float scale);
  void SetScaleY(float scale);
  void SetScrScaleX(float scale);
  void SetScrScaleY(float scale);
  void SetScrScale(float scale);
  void SetOpacity(float opacity);
  void SetScrOpacity(float opacity);
  void SetVisible(bool visible);
  void SetActive(bool active) { mActive = active; }

  // Screen values.
  float GetScrX() const;
  float GetScrY() const;
  float GetScrXUnrotated() const;
  float GetScrYUnrotated() const;
  float GetScrZ() const;
  float GetScrAngle() const;
  float GetScrOpacity() const;
  float GetScrScaleX() const;
  float GetScrScaleY() const;
  float GetScrScale() const;
  // The own layer, or the parent's effective layer when the own one is 0.
  float GetLayer() const;
  bool IsHidden() const;
  bool IsPaused() const;
  // Visible, not destroyed and not hidden here or above; the visible flags
  // of ancestors do not count.
  bool IsVisible() const;
  // Active, not destroyed and not paused here or above; the active flags of
  // ancestors do not count.
  bool IsActive() const;
  bool IsDestroyed() const { return mDestroyed; }
  bool IsInRenderList() const { return mPlaceInRenderList != WalkableList<CEntity>::kOutside; }
  // The parent's full name, '.', the own name; a root's is its name.
  std::string GetFullName() const;
  // Whether GetFullName() is `fullName`, found without building it: the
  // entity manager asks every entity when it looks one up by name.
  bool HasFullName(std::string_view fullName) const;

  // The most ancestors an entity may have: far more than any scene nests,
  // and few enough that the walks along the tree, which recurse once a level
  // (the screen values up the parent chain; destruction, notifications and
  // render membership down it), stay well inside the stack, and that the
  // values the manager reads up the chain every frame stay cheap.
  static constexpr int kMaxDepth = 256;

  // Attaching to null does nothing; attaching to itself or to a descendant
  // is refused with a Warning row (it would make the parent chain a loop),
  // and so is attaching an entity that is ending or to one, and an
  // attachment that would put an entity of this subtree below kMaxDepth
  // ancestors. True when attached.
  bool AttachTo(CEntity* parent);
  // AttachTo as a script calls it: an attachment that would make the tree
  // too deep is the script's error (std::length_error), so that a script
  // building a chain in a loop stops at once.
  void AttachToFromScript(CEntity* parent);
  // Leaves the parent; render membership stays as it is.
  void Detach();
  // Marks this entity and its subtree destroyed; the children stay attached
  // until the manager deletes them.
  void Destroy();
  // Destroys and detaches every child, last first.
  void DestroyChildren();
  // Destroys and detaches every child that is an effector.
  void DestroyEffectors();
  // Puts this entity and its subtree in or out of the render list, as their
  // visibility says.
  void UpdateRenderMembership();

  CEngine* GetEngine() const { return mEngine; }

 protected:
  // The manager of the entity's engine, or null.
  EntityManager* GetManager() const;
  // Attaches `child`, an entity this one has just made for its caller. A
  // child it cannot take (AttachTo refuses it with a Warning row) is deleted
  // at once, so nothing of it is left half made: false then.
  bool AdoptNewChild(CEntity* child);
  // Called once as the entity's deletion begins, while it is still whole:
  // the place where its end reaches the scripts. Overrides tell their own
  // part first, then call their base's.
  virtual void BeforeDelete() {}
  // Right after BeforeDelete and the end of its life for the scripts: the
  // entity leaves every list of the engine that holds it (its parent's
  // children, the controls, the play fields, the game screens' tables...)
  // and lets go of what it holds (its children become roots). Calls no
  // script. Overrides leave their own lists, then call their base's; the
  // destructors leave them too, for entities deleted another way (only
  // tests do), so leaving twice must do nothing.
  virtual void LeaveLists();

  enum class ChainLink { Fine, Loops, TooLong };
  // What the chain would be with `parent` as the next entity up from this
  // one.
  ChainLink ChainUnder(const CEntity& parent) const;
  // Whether `parent` may become the next entity up the chain of this one:
  // not when the chain would loop or grow past kMaxDepth (a Warning row
  // from `operation` says why).
  bool MayChainUnder(const CEntity& parent, const char* operation) const;

  float mX = 0.0f;
  float mY = 0.0f;
  float mZ = 0.0f;
  float mLayer = 0.0f;
  float mAngle = 0.0f;
  std::string mName;
  float mOpacity = 1.0f;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  bool mDestroyed = false;
  bool mHidden = false;
  bool mPaused = false;
  bool mVisible = true;
  bool mActive = true;

 private:
  friend class ::EntityManager;

  void MarkRenderOrderDirty() const;
  // The screen position, angle and scales, in one walk up the chain.
  struct ScreenFrame {
    float x, y, angle, scaleX, scaleY;
  };
  ScreenFrame ScreenTransform() const;
  // The place with the parents' scales and no turn, and those scales.
  struct UnrotatedFrame {
    float x, y, scaleX, scaleY;
  };
  UnrotatedFrame UnrotatedTransform() const;
  // UpdateRenderMembership, told whether an ancestor is hidden.
  void UpdateRenderMembershipBelow(bool hiddenAbove);
  // The way of DeleteEntity once the entity is marked as ending.
  void FinishDeleting();
  // The levels of the chain below this entity: 0 without chain children.
  int ChainHeight() const;
  // Whether the entity is in one of its manager's lists.
  bool IsListed() const { return IsInRenderList() || mRegistered || mInFocusStack; }
  // The levels of entities below this one: 0 without children.
  int Height() const;
  // Whether this subtree attached under `parent` would be deeper than
  // kMaxDepth.
  bool TooDeepUnder(const CEntity& parent) const;

  bool mEnding = false;
  bool mInFocusStack = false;
  // In the manager's pending or all-entities list.
  bool mRegistered = false;
  CEngine* mEngine;
  // A child leaves in constant time, so that the many children of one
  // parent go in time linear in their number; a walk over them meets none
  // that left, and those attached meanwhile wait for the next walk.
  WalkableList<CEntity> mChildren;
  std::size_t mPlaceInParent = WalkableList<CEntity>::kOutside;
  // Its place in its manager's render list, so that it leaves it in
  // constant time.
  std::size_t mPlaceInRenderList = WalkableList<CEntity>::kOutside;
  CEntity* mParent = nullptr;
};

// Deletes an entity held by a smart pointer the one way.
struct EntityDeleter {
  void operator()(CEntity* entity) const { CEntity::DeleteEntity(entity); }
};

}  // namespace ZOLTFramework
