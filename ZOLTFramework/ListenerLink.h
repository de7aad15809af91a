#pragma once
#include <algorithm>
#include <vector>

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
    for (ListenerLink<Listener>* link : mLinks) link->mListener = nullptr;
  }

 private:
  friend class ListenerLink<Listener>;
  std::vector<ListenerLink<Listener>*> mLinks;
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
    if (mListener) {
      auto& links = static_cast<ListenerLinks<Listener>*>(mListener)->mLinks;
      links.erase(std::find(links.begin(), links.end(), this));
    }
    mListener = listener;
    if (mListener) static_cast<ListenerLinks<Listener>*>(mListener)->mLinks.push_back(this);
  }
  Listener* Get() const { return mListener; }

 private:
  friend class ListenerLinks<Listener>;
  Listener* mListener = nullptr;
};

}  // namespace ZOLTFramework
