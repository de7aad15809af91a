// The list that controls join in construction order and leave in constant
// time, walked while members join and leave.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ZOLTFramework/WalkableList.h"

namespace {

struct ListMember {
  int id;
  std::size_t place = ZOLTFramework::WalkableList<ListMember>::kOutside;
};
using MemberList = ZOLTFramework::WalkableList<ListMember>;

// The ids a walk meets, calling `during` with each one.
template <class During>
std::vector<int> WalkOver(MemberList& list, During during) {
  std::vector<int> met;
  MemberList::Walk walk{list};
  while (ListMember* member = walk.Next()) {
    met.push_back(member->id);
    during(*member);
  }
  return met;
}
std::vector<int> WalkOver(MemberList& list) {
  return WalkOver(list, [](ListMember&) {});
}

void JoinNew(MemberList& list, std::deque<ListMember>& members, int id) {
  members.push_back({id});
  list.Join(&members.back(), members.back().place);
}

TEST(WalkableListTest, AWalkMeetsTheMembersThereWhenItBeganThatHaveNotLeft) {
  MemberList list;
  std::deque<ListMember> members;
  for (int id = 0; id < 6; ++id) JoinNew(list, members, id);
  // During the walk: 1 makes 6, which waits for the next walk; 2 ends 0,
  // which was met, and 3, which was not; 4 walks the list itself.
  std::vector<int> inner;
  const std::vector<int> met = WalkOver(list, [&](ListMember& m) {
    if (m.id == 1) JoinNew(list, members, 6);
    if (m.id == 2) {
      list.Leave(members[0].place);
      list.Leave(members[3].place);
    }
    if (m.id == 4) inner = WalkOver(list);
  });
  EXPECT_EQ(met, (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(inner, (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(list.Size(), 5u);
  EXPECT_EQ(WalkOver(list), (std::vector<int>{1, 2, 4, 5, 6}));

  // Leaving twice, or without having joined, changes nothing; joining twice
  // keeps the first place.
  list.Leave(members[3].place);
  ListMember stranger{9};
  list.Leave(stranger.place);
  list.Join(&members[1], members[1].place);
  EXPECT_EQ(list.Size(), 5u);
  EXPECT_EQ(WalkOver(list), (std::vector<int>{1, 2, 4, 5, 6}));
}

// Once most members have left, the gaps close: the order stays and each
// member can still leave from its new place.
TEST(WalkableListTest, ClosingTheGapsKeepsTheOrderAndThePlaces) {
  MemberList list;
  std::deque<ListMember> members;
  for (int id = 0; id < 100; ++id) JoinNew(list, members, id);
  std::vector<int> left;
  for (int id = 0; id < 100; ++id) {
    if (id % 3 != 0) list.Leave(members[id].place);
    else left.push_back(id);
  }
  EXPECT_EQ(WalkOver(list), left);
  EXPECT_LT(members[99].place, 99u) << "gaps before it were closed";

  // Members leaving during a walk leave gaps until it ends.
  const std::vector<int> met = WalkOver(list, [&](ListMember& m) {
    if (m.id != 99) list.Leave(m.place);
  });
  EXPECT_EQ(met, left);
  EXPECT_EQ(members[99].place, 0u);
  EXPECT_EQ(WalkOver(list), (std::vector<int>{99}));
  list.Leave(members[99].place);
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(WalkOver(list), std::vector<int>{});
}

// The render list is sorted in place: members with equal keys keep their
// order, gaps go, and every member can still leave from its new place.
TEST(WalkableListTest, AStableSortKeepsEqualsInOrderAndThePlacesRight) {
  MemberList list;
  std::deque<ListMember> members;
  for (int id = 0; id < 12; ++id) JoinNew(list, members, id);
  for (int id : {1, 6}) list.Leave(members[id].place);
  const auto byThrees = [](const ListMember* a, const ListMember* b) { return a->id % 3 > b->id % 3; };
  list.StableSort(byThrees);
  EXPECT_EQ(WalkOver(list), (std::vector<int>{2, 5, 8, 11, 4, 7, 10, 0, 3, 9}));
  for (int id : {4, 2, 9}) list.Leave(members[id].place);
  EXPECT_EQ(WalkOver(list), (std::vector<int>{5, 8, 11, 7, 10, 0, 3}));
  EXPECT_EQ(list.Find([](const ListMember* m) { return m->id % 2 == 1; })->id, 5) << "the first in order";
  EXPECT_EQ(list.Find([](const ListMember* m) { return m->id > 100; }), nullptr);
}

}  // namespace
