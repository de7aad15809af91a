#pragma once
#include <cstddef>

#include "ZOLTFramework/WalkableList.h"

namespace ZOLTFramework {

template <class Listener>
class ListenerLink;

// The part of a listener interface that knows the controls reporting to it,
// so that a listener that goes first leaves none of them pointing at it.
template <class Listener>
class ListenerLinks {
 public:
  ListenerLinks() = default;
  ListenerLinks(const ListenerLinks&) = delete;
  ListenerLinks& operator=(const ListenerLinks&) = delete;
  virtual ~ListenerLinks() {
    mLinks.ForEach([](ListenerLink<Listener>* link) { link->mListener = nullptr; });
    mLinks.LeaveAll();
  }

 private:
  friend class ListenerLink<Listener>;
  // A link leaves in constant time: a listener may have tens of thousands of
  // controls, and they may all go at once.
  WalkableList<ListenerLink<Listener>> mLinks;
};

// A control's pointer to its listener, not owned; it reads null once the
// listener is deleted.
template <class Listener>
class ListenerLink {
 public:
  explicit ListenerLink(Listener* listener = nullptr) { Set(listener); }
  ListenerLink(const ListenerLink&) = delete;
  ListenerLink& operator=(const ListenerLink&) = delete;
  ~ListenerLink() { Set(nullptr); }

  void Set(Listener* listener) {
    if (mListener) static_cast<ListenerLinks<Listener>*>(mListener)->mLinks.Leave(mPlace);
    mListener = listener;
    if (mListener) static_cast<ListenerLinks<Listener>*>(mListener)->mLinks.Join(this, mPlace);
  }
  Listener* Get() const { return mListener; }

 private:
  friend class ListenerLinks<Listener>;
  Listener* mListener = nullptr;
  std::size_t mPlace = WalkableList<ListenerLink>::kOutside;
};

}  // namespace ZOLTFramework
