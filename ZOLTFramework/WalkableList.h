#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZOLTFramework {

// Members in the order they joined, which a member leaves in constant time
// (on average), and which may be walked while members join or leave: a walk
// sees the members that were in the list when it began and have not left
// since; those that join during it wait for the next walk.
//
// A member keeps its own place number, which the list rewrites when it closes
// the gaps left by members that went (never while a walk is under way).
template <class T>
class WalkableList {
 public:
  static constexpr std::size_t kOutside = static_cast<std::size_t>(-1);

  class Walk {
   public:
    explicit Walk(WalkableList& list) : mList(list), mEnd(list.mPlaces.size()) { ++list.mWalks; }
    ~Walk() {
      if (--mList.mWalks == 0) mList.CloseGapsWhenSparse();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The next member, or null after the last.
    T* Next() {
      while (mAt < mEnd) {
        if (T* member = mList.mPlaces[mAt++].member) return member;
      }
      return nullptr;
    }

   private:
    WalkableList& mList;
    std::size_t mAt = 0;
    const std::size_t mEnd;
  };

  WalkableList() = default;
  WalkableList(const WalkableList&) = delete;
  WalkableList& operator=(const WalkableList&) = delete;

  // `place` is the member's own, kOutside while it is not in the list; a
  // member already in the list stays where it is.
  void Join(T* member, std::size_t& place) {
    if (place != kOutside) return;
    place = mPlaces.size();
    mPlaces.push_back({member, &place});
    ++mMembers;
    ++mChangeMark;
  }
  // Nothing for a member that is not in the list.
  void Leave(std::size_t& place) {
    if (place == kOutside) return;
    mPlaces[place] = Place();
    place = kOutside;
    --mMembers;
    ++mChangeMark;
    if (mWalks == 0) CloseGapsWhenSparse();
  }

  // Every member leaves (a walk under way meets none of them any more).
  void LeaveAll() {
    for (Place& p : mPlaces) {
      if (p.member) *p.place = kOutside;
      p = Place();
    }
    mMembers = 0;
    if (mWalks == 0) mPlaces.clear();
  }

  std::size_t Size() const { return mMembers; }
  bool Empty() const { return mMembers == 0; }

  // `visit` on each member in order, for visits that change no list.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Place& p : mPlaces) {
      if (p.member) visit(p.member);
    }
  }

  // The first member in order that `match` accepts, or null.
  template <class Match>
  T* Find(Match match) const {
    for (const Place& p : mPlaces) {
      if (p.member && match(p.member)) return p.member;
    }
    return nullptr;
  }

  // Puts the members in the order `less` gives, keeping the order of those
  // it finds equal. Not while a walk is under way.
  template <class Less>
  void StableSort(Less less) {
    CloseGaps();
    std::stable_sort(mPlaces.begin(), mPlaces.end(),
                     [&](const Place& a, const Place& b) { return less(a.member, b.member); });
    for (std::size_t i = 0; i < mPlaces.size(); ++i) *mPlaces[i].place = i;
  }

  // The members in order, as they are now.
  std::vector<T*> Members() const {
    std::vector<T*> members;
    members.reserve(mMembers);
    for (const Place& p : mPlaces) {
      if (p.member) members.push_back(p.member);
    }
    return members;
  }

  // Changes whenever a member joins or leaves.
  std::uint64_t ChangeMark() const { return mChangeMark; }

 private:
  struct Place {
    T* member = nullptr;
    std::size_t* place = nullptr;
  };

  // Once the gaps outnumber the members, so that closing them costs each
  // member that left a constant share.
  void CloseGapsWhenSparse() {
    if (mPlaces.size() - mMembers <= mMembers) return;
    CloseGaps();
  }

  void CloseGaps() {
    std::size_t kept = 0;
    for (const Place& p : mPlaces) {
      if (!p.member) continue;
      *p.place = kept;
      mPlaces[kept++] = p;
    }
    mPlaces.resize(kept);
  }

  std::vector<Place> mPlaces;
  std::size_t mMembers = 0;
  std::uint64_t mChangeMark = 0;
  int mWalks = 0;
};

}  // namespace ZOLTFramework
