#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <luabind/object_fwd.hpp>

#include "Kestrum/Engine/CRenderClipper.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"

namespace Kestrum {

// The time line of one script-built animated scene. It owns its elements,
// runs a clock over a set duration with a speed factor, a start delay, an
// optional stop point, repetition and an end action (a script function
// called when a run that does not repeat ends), and draws its elements,
// clipped to a box around itself when it has a visible size and faded with
// its own opacity. Being an element itself, it has an effector of its own
// and can sit inside another sequence.
//
// A sequence joins the entity manager the first time it is attached to an
// entity; one that sits inside another sequence is that sequence's alone.
class CCompositionSequence : public CCompositionElement, public CRenderClipper {
 public:
  CCompositionSequence();
  ~CCompositionSequence() override;

  void Update(float dt) override;
  void Render() override;
  void OnAttached() override;
  // A sequence's chain goes through its entity parent.
  bool ChainsThroughParent() const override { return true; }
  void SetTransformDirty(bool dirty) override;
  void SetVisible(bool visible) override;
  void SetCurrentTime(float t) override;
  void Rewind(bool toEnd) override;

  // The sequence becomes the element's owner and the only one to update it.
  // Refused with a Warning row: null, the sequence itself or a sequence that
  // holds this one; an element that is ending, or a sequence that is
  // ending; an element a sequence holds already (this one or
  // another: each sequence updates and draws its elements once a frame, so
  // an element held twice would run twice, and nested sequences holding the
  // one below twice would run it twice per level); and a sequence that would
  // nest sequences more than CEntity::kMaxDepth deep.
  void AddElement(CCompositionElement* element);
  // Every entry of the element goes; it is deleted when nothing else owns it.
  void RemoveElement(CCompositionElement* element);
  CCompositionElement* GetElementByName(const std::string& name) const;
  const std::vector<std::shared_ptr<CCompositionElement>>& GetElements() const { return mElements; }
  // The parent element by name, resolved before the next update, draw or start.
  void RegisterParentInfo(const std::string& childName, const std::string& parentName);
  void ResolveParents();

  float GetDuration() const { return mDuration; }
  void SetDuration(float seconds);
  float GetSpeed() const { return mSpeed; }
  void SetSpeed(float factor);
  bool IsCyclic() const { return mCyclic; }
  void SetCyclic(bool cyclic) { mCyclic = cyclic; }
  bool IsDestroysOnEnd() const { return mDestroysOnEnd; }
  void SetDestroysOnEnd(bool destroys) { mDestroysOnEnd = destroys; }
  void SetConsiderParentOpacity(bool consider) { mConsiderParentOpacity = consider; }
  float GetCurrentTime() const { return mCurrentTime; }
  // The sequence's own pause, apart from the entity's paused flag.
  bool IsPaused() const { return mOwnPaused; }

  // The global function of that name; an object given before stays.
  void SetEndAction(const std::string& name);
  // The object's method of that name, called with the object.
  void SetEndAction(const std::string& method, const luabind::object& object);

  void Play();
  void PlayWithDelay(float delay);
  // From a time, pausing itself at `to` (-1: at the end).
  void PlayFrom(float from, float to = -1.0f);
  void Pause() { mOwnPaused = true; }
  // Out of its own pause; a sequence that was not paused starts over.
  void Resume();

 private:
  // Its elements go with it.
  void BeforeDelete() override;
  void LeaveLists() override;
  // The levels of sequences nested in this one: 0 when it holds none.
  int NestingHeight() const;
  void StretchEffectorTimes();
  void RunEndAction();

  bool mSpeedSet = false;
  bool mHasDuration = false;
  bool mCyclic = false;
  bool mDelayActive = false;
  bool mDestroysOnEnd = true;
  bool mOwnPaused = false;
  bool mRegistered = false;
  bool mConsiderParentOpacity = true;
  std::vector<std::shared_ptr<CCompositionElement>> mElements;
  std::unordered_map<std::string, std::string> mParentNames;
  float mDuration = 1.0f;
  float mCurrentTime = 0.0f;
  float mSpeed = 1.0f;
  float mDelayLeft = 0.0f;
  float mStopAt = -1.0f;
  std::string mEndAction;
  std::unique_ptr<luabind::object> mEndActionObject;
};

// A new sequence; it joins the entity manager at its first attachment.
CCompositionSequence* CreateCompositionSequence();

}  // namespace Kestrum
