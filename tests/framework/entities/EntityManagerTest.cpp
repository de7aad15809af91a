// The manager's frame: sweep, update, join; drawing order; the focus stack;
// look-up by full name; registration and teardown.
#include <memory>

#include "tests/framework/entities/EntityTestSupport.h"

namespace entity_test {
namespace {

using Names = std::vector<std::string>;

TEST_F(EntityTest, AFrameSweepsUpdatesAndJoinsInThatOrder) {
  RecordingEntity* a = Make("a");
  RecordingEntity* b = Make("b");
  RecordingEntity* c = Make("c");
  manager.Update(0);
  EXPECT_EQ(Calls("Update"), Names{});  // joined at the end of the frame
  EXPECT_EQ(manager.GetEntities().size(), 3u);

  // During the update: a destroys c and creates d, attached under b.
  RecordingEntity* d = nullptr;
  a->onUpdate = [&] {
    c->Destroy();
    d = Make("d", b);
    EXPECT_EQ(manager.FindEntity("b.d"), nullptr);
  };
  const int live = ZOLTFramework::CCountBase::GetCount();
  log.clear();
  manager.Update(0.5f);
  manager.Render();
  a->onUpdate = nullptr;
  EXPECT_EQ(Calls("Update"), (Names{"a", "b"}));
  EXPECT_EQ(Calls("Render"), (Names{"a", "b", "d"}));  // d drawn in the frame that made it
  EXPECT_EQ(manager.FindEntity("b.d"), d);
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live + 1);

  // Its destructor may run scripts that search the manager: they find no
  // deleted entity.
  CEntity* foundWhileDeleted = c;
  c->onDelete = [&] { foundWhileDeleted = manager.FindEntity("c"); };
  log.clear();
  manager.Update(0.5f);
  EXPECT_EQ(log, (Names{"c.delete", "a.Update", "b.Update", "d.Update"}));
  EXPECT_EQ(foundWhileDeleted, nullptr);
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live);
  EXPECT_EQ(manager.GetEntities(), (std::vector<CEntity*>{a, b, d}));
}

TEST_F(EntityTest, OnlyActiveEntitiesWithoutAPausedAncestorAreUpdated) {
  RecordingEntity* parent = Make("parent");
  Make("child", parent);
  RecordingEntity* other = Make("other");
  manager.Update(0);

  parent->SetActive(false);
  other->SetActive(false);
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("Update"), Names{"child"});

  parent->SetActive(true);
  parent->Stop();
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("Update"), Names{});
}

TEST_F(EntityTest, RenderOrderIsLayerThenScreenZAndStable) {
  RecordingEntity* back = Make("back");
  RecordingEntity* first = Make("first");
  RecordingEntity* second = Make("second");
  RecordingEntity* top = Make("top");
  RecordingEntity* parent = Make("parent");
  RecordingEntity* child = Make("child", parent);
  back->SetLayer(1);
  top->SetLayer(5);
  first->SetLayer(3);
  second->SetLayer(3);
  parent->SetLayer(3);
  parent->SetZ(1);
  child->SetZ(0.5f);  // layer 0: sorts as 3, at screen Z 1.5
  first->SetZ(1.2f);
  second->SetZ(1.2f);
  manager.Update(0);
  manager.Render();
  EXPECT_EQ(Calls("Render"), (Names{"back", "parent", "first", "second", "child", "top"}));
  EXPECT_FALSE(manager.IsRenderOrderDirty());

  // A re-parented entity keeps its place until something else asks for a sort.
  log.clear();
  child->AttachTo(top);
  manager.Render();
  EXPECT_EQ(Calls("Render"), (Names{"back", "parent", "first", "second", "child", "top"}));
  second->SetZ(1.0f);
  log.clear();
  manager.Render();
  EXPECT_EQ(Calls("Render"), (Names{"back", "parent", "second", "first", "top", "child"}));

  // Hidden and destroyed entries are not drawn.
  top->Hide();
  first->Destroy();
  log.clear();
  manager.Render();
  EXPECT_EQ(Calls("Render"), (Names{"back", "parent", "second"}));
}

TEST_F(EntityTest, FocusStackCallsAsWritten) {
  RecordingEntity* a = Make("a");
  RecordingEntity* b = Make("b");
  RecordingEntity* absent = Make("absent");
  manager.Update(0);
  struct Step {
    const char* what;
    std::function<void()> act;
    Names calls;
    std::vector<CEntity*> stack;
  };
  const Step steps[] = {
      {"push a", [&] { manager.PushFocus(a); }, {"a.GainFocus"}, {a}},
      {"push b", [&] { manager.PushFocus(b); }, {"a.LostFocus", "b.GainFocus"}, {a, b}},
      {"push b again", [&] { manager.PushFocus(b); }, {"b.LostFocus", "b.GainFocus"}, {a, b, b}},
      {"remove absent", [&] { manager.RemoveFocus(absent); }, {"absent.LostFocus"}, {a, b, b}},
      {"remove a (not top)", [&] { manager.RemoveFocus(a); }, {"a.LostFocus"}, {b, b}},
      {"remove b (top)", [&] { manager.RemoveFocus(b); }, {"b.LostFocus", "b.GainFocus"}, {b}},
      {"remove b", [&] { manager.RemoveFocus(b); }, {"b.LostFocus"}, {}},
      {"remove on empty", [&] { manager.RemoveFocus(a); }, {}, {}},
  };
  for (const Step& step : steps) {
    log.clear();
    step.act();
    EXPECT_EQ(log, step.calls) << step.what;
    EXPECT_EQ(std::vector<CEntity*>(manager.GetFocusStack().begin(), manager.GetFocusStack().end()), step.stack)
        << step.what;
  }
}

TEST_F(EntityTest, ADestroyedFocusHolderLeavesEveryPlaceInTheStack) {
  RecordingEntity* below = Make("below");
  RecordingEntity* screen = Make("screen");
  RecordingEntity* other = Make("other");
  manager.Update(0);

  // The top is destroyed: the entry below gets the focus, the dead one no
  // LostFocus.
  manager.PushFocus(below);
  manager.PushFocus(screen);
  screen->Destroy();
  log.clear();
  manager.Update(0);
  EXPECT_EQ(log, (Names{"below.GainFocus", "screen.delete", "below.Update", "other.Update"}));
  EXPECT_EQ(manager.GetFocusStack(), std::list<CEntity*>{below});

  // Copies lower in the stack go too, and a dead entity that is not on top
  // moves nobody's focus.
  manager.PushFocus(other);
  manager.PushFocus(below);
  manager.PushFocus(other);
  below->Destroy();
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("GainFocus"), Names{});
  EXPECT_EQ(manager.GetFocusStack(), (std::list<CEntity*>{other, other}));
  other->Destroy();
  log.clear();
  manager.Update(0);
  EXPECT_TRUE(manager.GetFocusStack().empty());

  // The focus the sweep hands on runs scripts, which may delete an entity
  // listed before the dead one: the sweep still takes out the dead one.
  RecordingEntity* first = Make("first");
  RecordingEntity* top = Make("top");
  RecordingEntity* last = Make("last");
  RecordingEntity* next = Make("next");
  manager.Update(0);
  manager.PushFocus(next);
  manager.PushFocus(top);
  next->onGainFocus = [&] { delete first; };
  top->Destroy();
  manager.Update(0);
  next->onGainFocus = nullptr;
  EXPECT_EQ(manager.GetEntities(), (std::vector<CEntity*>{last, next}));
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("Update"), (Names{"last", "next"}));
}

TEST_F(EntityTest, FindEntityMatchesTheWholeDottedName) {
  RecordingEntity* screen = Make("screen");
  RecordingEntity* button = Make("button", screen);
  RecordingEntity* unnamed = Make("");
  RecordingEntity* loose = Make("loose", unnamed);
  manager.Update(0);
  struct Case {
    const char* name;
    CEntity* found;
  };
  const Case cases[] = {{"screen.button", button}, {"button", nullptr}, {"screen", screen},
                        {".loose", loose},         {"", nullptr},       {"screen.button.x", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(manager.FindEntity(c.name), c.found) << c.name;

  manager.DestroyEntityByName("");
  manager.DestroyEntityByName("button");
  EXPECT_TRUE(button->IsAlive());
  manager.DestroyEntityByName("screen.button");
  EXPECT_FALSE(button->IsAlive());
  EXPECT_TRUE(screen->IsAlive());

  // Only entities that have joined.
  CEntity* pending = Make("pending");
  manager.DestroyEntity(pending);
  EXPECT_TRUE(pending->IsAlive());
  manager.DestroyEntity(screen);
  EXPECT_FALSE(screen->IsAlive());
}

TEST_F(EntityTest, AnEntityIsRegisteredOnce) {
  RecordingEntity* a = Make("a");
  manager.RegisterEntity(a);
  manager.Update(0);
  manager.RegisterEntity(a);
  manager.RegisterEntity(nullptr);
  EXPECT_EQ(Calls("OnRegistered"), Names{"a"});
  EXPECT_EQ(WarningRows().size(), 3u);
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("Update"), Names{"a"});
  EXPECT_EQ(manager.GetEntities().size(), 1u);
}

TEST_F(EntityTest, APendingEntityTakenBackIsNoLongerTheManagers) {
  RecordingEntity* kept = Make("kept");
  std::unique_ptr<RecordingEntity> taken(Make("taken"));
  taken->AttachTo(kept);
  manager.RemovePending(taken.get());
  manager.Update(0);
  EXPECT_EQ(manager.GetEntities(), std::vector<CEntity*>{kept});
  // Its owner may register it again, once.
  manager.RegisterEntity(taken.get());
  manager.RemovePending(taken.get());
  EXPECT_TRUE(WarningRows().empty());
  taken.reset();
  manager.Render();
  EXPECT_EQ(manager.GetRenderList(), std::vector<CEntity*>{kept});
}

TEST_F(EntityTest, TeardownDeletesJoinedThenPendingAndHidesTheDeleted) {
  RecordingEntity kept("kept", log);  // another owner's
  kept.Hide();
  const int live = ZOLTFramework::CCountBase::GetCount();
  RecordingEntity* parent = Make("parent");
  RecordingEntity* child = Make("child", parent);
  RecordingEntity* twin = Make("twin");
  Make("twin");
  manager.Update(0);
  Make("late");
  manager.PushFocus(child);
  // A destructor may search the manager: the entities it finds are never
  // deleted ones. Nothing new is made meanwhile.
  std::vector<CEntity*> seen;
  bool refused = false;
  // An entity of another owner shown meanwhile is not left marked as in the
  // dead manager's render list, which its own delete would then reach.
  parent->onDelete = [&] {
    seen.push_back(manager.FindEntity("parent.child"));
    seen.push_back(manager.FindEntity("parent"));
    seen.push_back(manager.FindEntity("twin"));  // the first joined still
    try {
      Make("made during teardown");
    } catch (const ZOLTFramework::GameEndingError&) {
      refused = true;
    }
    kept.Show();
  };
  log.clear();
  engine.DeleteManager();
  EXPECT_EQ(Calls("delete"), (Names{"parent", "child", "twin", "twin", "late"}));
  EXPECT_TRUE(refused);
  EXPECT_EQ(seen, (std::vector<CEntity*>{child, nullptr, twin}));
  EXPECT_FALSE(kept.IsInRenderList());
  EXPECT_EQ(Calls("LostFocus"), Names{});
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live);
}

// While the manager deletes everything, an entity's end may hand a joined or
// pending entity that has not gone yet to another owner (a composition
// sequence), or delete one the one way: the manager's lists let go of it,
// and each is deleted once. Those its end deletes have ended first.
TEST_F(EntityTest, TeardownLetsGoOfEntitiesTakenOrDeletedMeanwhile) {
  const int live = ZOLTFramework::CCountBase::GetCount();
  RecordingEntity* first = Make("first");
  RecordingEntity* taken = Make("taken");
  RecordingEntity* deleted = Make("deleted");
  manager.Update(0);
  RecordingEntity* takenPending = Make("taken pending");
  RecordingEntity* deletedPending = Make("deleted pending");
  std::vector<std::unique_ptr<CEntity, ZOLTFramework::EntityDeleter>> otherOwner;
  first->onDelete = [&] {
    for (CEntity* entity : {static_cast<CEntity*>(taken), static_cast<CEntity*>(takenPending)}) {
      manager.Forget(entity);
      otherOwner.emplace_back(entity);
    }
    CEntity::DeleteEntity(deleted);
    CEntity::DeleteEntity(deletedPending);
  };
  log.clear();
  engine.DeleteManager();
  EXPECT_EQ(Calls("delete"), (Names{"deleted", "deleted pending", "first"}));
  otherOwner.clear();
  EXPECT_EQ(Calls("delete"), (Names{"deleted", "deleted pending", "first", "taken", "taken pending"}));
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live);
}

// The frame after scripts destroyed some entities: the dead are deleted in
// their order, and their ends may delete one of them that has not gone yet,
// hand one to another owner, or destroy a living one, which goes in the same
// frame. Each is deleted once; the living keep their order. What another
// owner deletes is freed at the next sweep.
TEST_F(EntityTest, ASweepDeletesTheDeadInOrderAndWhatTheirEndsDestroy) {
  const int live = ZOLTFramework::CCountBase::GetCount();
  RecordingEntity* a = Make("a");
  RecordingEntity* b = Make("b");
  RecordingEntity* c = Make("c");
  RecordingEntity* d = Make("d");
  RecordingEntity* e = Make("e");
  RecordingEntity* f = Make("f");
  RecordingEntity* g = Make("g");
  RecordingEntity* h = Make("h");
  manager.Update(0);
  for (CEntity* dead : {a, c, e, f, g}) dead->Destroy();
  std::unique_ptr<CEntity, ZOLTFramework::EntityDeleter> otherOwner;
  std::vector<CEntity*> seen;
  c->onDelete = [&] {
    seen.push_back(manager.FindEntity("c"));
    seen.push_back(manager.FindEntity("d"));
    CEntity::DeleteEntity(f);
    manager.Forget(g);
    otherOwner.reset(g);
    b->Destroy();
  };
  log.clear();
  manager.Update(0);
  EXPECT_EQ(Calls("delete"), (Names{"a", "f", "c", "e", "b"}));
  EXPECT_EQ(seen, (std::vector<CEntity*>{nullptr, d}));
  EXPECT_EQ(Calls("Update"), (Names{"d", "h"}));
  EXPECT_EQ(manager.GetEntities(), (std::vector<CEntity*>{d, h}));
  manager.Render();
  EXPECT_EQ(manager.GetRenderList(), (std::vector<CEntity*>{d, h}));
  otherOwner.reset();
  EXPECT_EQ(Calls("delete"), (Names{"a", "f", "c", "e", "b"}));
  manager.Update(0);
  EXPECT_EQ(Calls("delete"), (Names{"a", "f", "c", "e", "b", "g"}));
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), live + 2);
}

// A name reads as it was given: its markup is the dump's own only.
TEST_F(EntityTest, DumpHierarchyWritesOneRowPerEntity) {
  RecordingEntity* area = Make("area");
  RecordingEntity* zoom = Make("", area);
  Make("<!-- a & b </table>", zoom);
  area->SetLayer(2);
  zoom->SetZ(1.5f);
  manager.Update(0);
  manager.DumpHierarchy();
  std::ifstream in(mFolder + "Log.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  EXPECT_NE(log.find("<STRONG>Entity Hierarchy:</STRONG>\n\n"), std::string::npos);
  EXPECT_NE(log.find("<em style=\"background-color: #ffff88\">area</em>"
                     "<FONT color=\"RoyalBlue\"> [entity_test::RecordingEntity]</FONT>"
                     "<FONT color=\"DarkCyan\"> Layer: 2 ; scrZ: 0</FONT>\n"),
            std::string::npos);
  EXPECT_NE(log.find(". .  [anonimous]<FONT color=\"RoyalBlue\"> [entity_test::RecordingEntity]</FONT>"
                     "<FONT color=\"DarkCyan\"> Layer: 2 ; scrZ: 1.5</FONT>\n"),
            std::string::npos);
  EXPECT_NE(log.find(". .  . .  &lt;!-- a &amp; b &lt;/table&gt;<FONT color=\"RoyalBlue\">"), std::string::npos);
  EXPECT_EQ(log.find("<!--"), std::string::npos);
}

}  // namespace
}  // namespace entity_test
