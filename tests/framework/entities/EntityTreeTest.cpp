// Transform and flag inheritance, attaching, destruction and render-list
// membership of the entity tree.
#include <cmath>
#include <limits>
#include <memory>

#include "ZOLTFramework/CEffector.h"
#include "tests/framework/entities/EntityTestSupport.h"

namespace entity_test {
namespace {

constexpr float kPi = 3.14159265f;

// Worked numbers: the child's offset (10, 0) turned a quarter turn becomes (0, 10), and times the
// root's scale 2 it becomes (0, 20), so it lands on (100, 70).
TEST(EntityTransform, ScreenValuesFollowTheParentChain) {
  CEntity root, child, grandchild;
  root.SetXY(100, 50);
  root.SetAngle(kPi / 2);
  root.SetScale(2);
  child.AttachTo(&root);
  child.SetXY(10, 0);
  child.SetAngle(0.25f);
  EXPECT_NEAR(child.GetScrX(), 100, 1e-4);
  EXPECT_NEAR(child.GetScrY(), 70, 1e-4);
  EXPECT_FLOAT_EQ(child.GetScrAngle(), kPi / 2 + 0.25f);

  // The child's own angle and scale move its children, not itself.
  child.SetScaleX(3);
  grandchild.AttachTo(&child);
  grandchild.SetXY(1, 0);
  const float a = kPi / 2 + 0.25f;
  // The grandchild's offset (1, 0) is scaled by 6 and turned by the combined angle a, then added
  // to the child's screen point (100, 70).
  EXPECT_NEAR(grandchild.GetScrX(), 100 + 6 * std::cos(a), 1e-4);
  EXPECT_NEAR(grandchild.GetScrY(), 70 + 6 * std::sin(a), 1e-4);
  // Scale Y picks up only the root's 2, because the child changed X alone. GetScrScale matches the
  // X value here, and the local scale stays 1.
  EXPECT_FLOAT_EQ(grandchild.GetScrScaleX(), 6);
  EXPECT_FLOAT_EQ(grandchild.GetScrScaleY(), 2);
  EXPECT_FLOAT_EQ(grandchild.GetScrScale(), 6);
  EXPECT_FLOAT_EQ(grandchild.GetScale(), 1);
  // Unrotated: offsets times the parents' screen scales, rotation ignored.
  EXPECT_FLOAT_EQ(grandchild.GetScrXUnrotated(), 100 + 10 * 2 + 1 * 6);
  // Every offset lies on the local X axis, so the unrotated Y never leaves the root's 50.
  EXPECT_FLOAT_EQ(grandchild.GetScrYUnrotated(), 50);

  child.SetZ(2);
  grandchild.SetZ(0.5f);
  root.SetZ(-1);
  // Screen Z is the sum along the chain: -1 + 2 + 0.5 = 1.5.
  EXPECT_FLOAT_EQ(grandchild.GetScrZ(), 1.5f);
  grandchild.SetScrZ(10);
  // The screen setters take the parents' part away: 10 - (-1 + 2) = 9 for Z, and 0 - a for the
  // angle.
  EXPECT_FLOAT_EQ(grandchild.GetZ(), 9);
  grandchild.SetScrAngle(0);
  EXPECT_FLOAT_EQ(grandchild.GetAngle(), -a);
  grandchild.SetScrScaleX(6);
  grandchild.SetScrScaleY(1);
  // 6 / 6 = 1 for X and 1 / 2 = 0.5 for Y, divided by the parents' screen scales per axis.
  EXPECT_FLOAT_EQ(grandchild.GetScaleX(), 1);
  EXPECT_FLOAT_EQ(grandchild.GetScaleY(), 0.5f);
  grandchild.SetScrScale(24);
  // One screen scale for both axes still gives different local values: 24 / 6 = 4 and 24 / 2 = 12.
  EXPECT_FLOAT_EQ(grandchild.GetScaleX(), 4);
  EXPECT_FLOAT_EQ(grandchild.GetScaleY(), 12);
}

TEST(EntityTransform, SetScrXYLandsOnThePointUnderAnyParent) {
  struct Case {
    float angle, scaleX, scaleY, childAngle, childScale;
  };
  // The cases mix rotations past a half turn, uneven parent scales and a turned, scaled middle
  // parent. The inverse of all of them must still land the entity on the same screen point.
  const Case cases[] = {{0, 1, 1, 0, 1},       {kPi / 2, 2, 2, 0, 1},   {0.7f, 0.5f, 3, 0.3f, 2},
                        {-2.5f, 4, 0.25f, -1, 0.5f}, {kPi, 1.5f, 1.5f, kPi, 3}};
  // Fresh entities for each case, so no case leaves a transform behind for the next.
  for (const Case& c : cases) {
    CEntity root, parent, entity;
    root.SetXY(-30, 12);
    root.SetAngle(c.angle);
    root.SetScaleX(c.scaleX);
    root.SetScaleY(c.scaleY);
    parent.AttachTo(&root);
    parent.SetXY(7, -3);
    parent.SetAngle(c.childAngle);
    parent.SetScale(c.childScale);
    entity.AttachTo(&parent);
    entity.SetScrXY(321.5f, -44.25f);
    EXPECT_NEAR(entity.GetScrX(), 321.5f, 1e-2) << c.angle;
    EXPECT_NEAR(entity.GetScrY(), -44.25f, 1e-2) << c.angle;
    entity.SetScrX(5);
    entity.SetScrY(6);
    EXPECT_NEAR(entity.GetScrX(), 5, 1e-3) << c.angle;
    EXPECT_NEAR(entity.GetScrY(), 6, 1e-3) << c.angle;
  }
  // Without a parent the screen point and the local point are the same, and both getters return
  // it.
  CEntity root;
  root.SetScrXY(3, 4);
  EXPECT_EQ(root.GetPos(), hgeVector(3, 4));
  EXPECT_EQ(root.GetPosition(), hgeVector(3, 4));
}

TEST(EntityTransform, LayerIsInheritedOnlyFromZeroAndOpacityMultiplies) {
  struct Case {
    bool parented;
    float parentLayer, layer, expected;
  };
  // Worked cases: layer 0 under a parent at 5 gives 5; the same entity without a parent gives 0;
  // an own layer of 2 wins over the parent's 5; 0 under 0 stays 0.
  const Case cases[] = {{true, 5, 0, 5}, {false, 5, 0, 0}, {true, 5, 2, 2}, {true, 0, 0, 0}};
  for (const Case& c : cases) {
    CEntity parent, entity;
    parent.SetLayer(c.parentLayer);
    entity.SetLayer(c.layer);
    if (c.parented) entity.AttachTo(&parent);
    EXPECT_EQ(entity.GetLayer(), c.expected);
  }

  CEntity parent, child;
  child.AttachTo(&parent);
  const float inf = std::numeric_limits<float>::infinity();
  // SetOpacity stores the value clamped to [0, 1]. NaN becomes 0, and each infinity goes to the
  // nearer bound.
  const std::pair<float, float> clamps[] = {{1.5f, 1}, {-0.2f, 0}, {std::nanf(""), 0}, {inf, 1}, {-inf, 0}, {0.5f, 0.5f}};
  for (auto [set, stored] : clamps) {
    child.SetOpacity(set);
    EXPECT_EQ(child.GetOpacity(), stored);
  }
  parent.SetOpacity(0.5f);
  // Screen opacity is the product along the chain: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(child.GetScrOpacity(), 0.25f);
  // Clamped first, then divided: the local value may exceed 1.
  child.SetScrOpacity(0.8f);
  // 0.8 / 0.5 = 1.6. Then 7 is clamped to 1 and divided, giving 2, and NaN gives 0.
  EXPECT_FLOAT_EQ(child.GetOpacity(), 1.6f);
  child.SetScrOpacity(7);
  EXPECT_FLOAT_EQ(child.GetOpacity(), 2);
  child.SetScrOpacity(std::nanf(""));
  EXPECT_EQ(child.GetOpacity(), 0);
  // Under a parent faded out completely: no 0 / 0.
  parent.SetOpacity(0);
  // With the parent's screen opacity at 0, the clamped value is stored as it is, with no division:
  // 0 stays 0 and 0.5 stays 0.5.
  child.SetScrOpacity(0);
  EXPECT_EQ(child.GetOpacity(), 0);
  child.SetScrOpacity(0.5f);
  EXPECT_EQ(child.GetOpacity(), 0.5f);
}

TEST(EntityTransform, SettersNotifyAsTheyShould) {
  std::vector<std::string> log;
  RecordingEntity parent("p", log), child("c", log);
  child.AttachTo(&parent);
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> calls;
  };
  // Position setters, SetScrZ among them, notify the entity and then its child. Scale setters send
  // their own call. Z, layer, angle and opacity setters send nothing in this table.
  const std::vector<std::string> moved = {"p.OnTransformChanged", "c.OnTransformChanged"};
  const std::vector<std::string> scaled = {"p.OnScaleChanged", "c.OnScaleChanged"};
  const Case cases[] = {
      {"SetX", [&] { parent.SetX(1); }, moved},
      {"SetXY", [&] { parent.SetXY(1, 2); }, moved},
      {"SetScrY", [&] { parent.SetScrY(4); }, moved},
      {"SetScrZ", [&] { parent.SetScrZ(4); }, moved},
      {"SetZ", [&] { parent.SetZ(4); }, {}},
      {"SetLayer", [&] { parent.SetLayer(4); }, {}},
      {"SetAngle", [&] { parent.SetAngle(1); }, {}},
      {"SetScrAngle", [&] { parent.SetScrAngle(1); }, {}},
      {"SetOpacity", [&] { parent.SetOpacity(0.5f); }, {}},
      {"SetScale", [&] { parent.SetScale(2); }, scaled},
      {"SetScaleY", [&] { parent.SetScaleY(2); }, scaled},
      {"SetScrScale", [&] { parent.SetScrScale(2); }, scaled},
  };
  for (const Case& c : cases) {
    // The log is cleared before each case, so a case is judged only by its own calls.
    log.clear();
    c.set();
    EXPECT_EQ(log, c.calls) << c.what;
  }
}

TEST(EntityTree, FullNamesJoinTheChainWithDots) {
  CEntity a, b, anonymous, c;
  a.SetName("a");
  b.SetName("b");
  c.SetName("c");
  b.AttachTo(&a);
  EXPECT_EQ(b.GetFullName(), "a.b");
  c.AttachTo(&b);
  EXPECT_EQ(c.GetFullName(), "a.b.c");
  b.AttachTo(&anonymous);
  // An unnamed ancestor still adds a dot, with an empty segment before it.
  EXPECT_EQ(b.GetFullName(), ".b");
  EXPECT_EQ(a.GetFullName(), "a");
}

TEST_F(EntityTest, AttachingMovesTheEntityAndRefusesLoops) {
  CEntity root, other, child, grandchild;
  child.AttachTo(&root);
  grandchild.AttachTo(&child);
  EXPECT_EQ(grandchild.GetParent(), &child);
  EXPECT_EQ(root.GetParent(), nullptr);

  // A null parent is not a detach: the entity stays where it is. Detach is the call that removes
  // the parent.
  child.AttachTo(nullptr);
  EXPECT_EQ(child.GetParent(), &root);

  // Attaching again puts the child at the end of the new parent's list.
  CEntity sibling;
  sibling.AttachTo(&root);
  child.AttachTo(&root);
  EXPECT_EQ(root.GetChildren(), (std::vector<CEntity*>{&sibling, &child}));
  child.AttachTo(&other);
  EXPECT_EQ(root.GetChildren(), std::vector<CEntity*>{&sibling});
  EXPECT_EQ(other.GetChildren(), std::vector<CEntity*>{&child});

  // Onto itself or below itself: nothing changes, a Warning row says why.
  child.AttachTo(&child);
  child.AttachTo(&grandchild);
  EXPECT_EQ(child.GetParent(), &other);
  EXPECT_EQ(grandchild.GetParent(), &child);
  EXPECT_EQ(child.GetChildren(), std::vector<CEntity*>{&grandchild});
  EXPECT_EQ(WarningRows().size(), 2u);
  // The tree has no cycle: screen positions still add up along the chain.
  other.SetX(10.0f);
  child.SetX(20.0f);
  grandchild.SetX(5.0f);
  // 10 + 20 + 5 = 35: the chain is walked upward once with no loop.
  EXPECT_FLOAT_EQ(grandchild.GetScrX(), 35.0f);

  child.Detach();
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_FALSE(other.HasChilds());
}

TEST_F(EntityTest, HidingTakesTheSubtreeOutOfTheRenderListAndShowingBringsBackTheVisible) {
  RecordingEntity* parent = Make("parent");
  RecordingEntity* shown = Make("shown", parent);
  RecordingEntity* invisible = Make("invisible", parent);
  RecordingEntity* hidden = Make("hidden", parent);
  RecordingEntity* under = Make("under", shown);
  invisible->SetVisible(false);
  hidden->Hide();
  // The update lets the registered entities join, which puts the drawable ones in the render list.
  // The invisible one stays out through its flag, and the hidden one through Hide.
  manager.Update(0);
  const std::vector<CEntity*> drawn = {parent, shown, under};
  auto inList = [&] {
    std::vector<CEntity*> in;
    for (CEntity* e : {static_cast<CEntity*>(parent), static_cast<CEntity*>(shown),
                       static_cast<CEntity*>(invisible), static_cast<CEntity*>(hidden),
                       static_cast<CEntity*>(under)}) {
      if (e->IsInRenderList()) in.push_back(e);
    }
    return in;
  };
  EXPECT_EQ(inList(), drawn);

  // Hide takes out the whole subtree, grandchild included, and each entity below then reports
  // itself hidden.
  parent->Hide();
  EXPECT_EQ(inList(), std::vector<CEntity*>{});
  EXPECT_TRUE(under->IsHidden());
  EXPECT_FALSE(under->IsVisible());
  // Show brings back the members from before. The invisible entity and the separately hidden
  // entity stay out.
  parent->Show();
  EXPECT_EQ(inList(), drawn);

  // The visible flag is not inherited: the children stay.
  parent->SetVisible(false);
  EXPECT_EQ(inList(), (std::vector<CEntity*>{shown, under}));
  EXPECT_TRUE(under->IsVisible());

  // Detach leaves membership alone.
  shown->Detach();
  EXPECT_TRUE(shown->IsInRenderList());
  // Only shown and under are left in the list, because parent has left it.
  EXPECT_EQ(manager.GetRenderList().size(), 2u);
}

TEST_F(EntityTest, PauseIsInheritedAndTheActiveFlagIsNot) {
  CEntity parent, child;
  child.AttachTo(&parent);
  // SetActive changes the parent alone. Stop pauses the whole subtree, and a paused entity is not
  // active.
  parent.SetActive(false);
  EXPECT_TRUE(child.IsActive());
  parent.Stop();
  EXPECT_TRUE(child.IsPaused());
  EXPECT_FALSE(child.IsActive());
  parent.Go();
  // A destroyed entity is inactive even after its parent goes again.
  child.Destroy();
  EXPECT_FALSE(child.IsActive());
}

TEST_F(EntityTest, DestroyKeepsChildrenAttachedAndDestroyChildrenDetachesThem) {
  RecordingEntity* root = Make("root");
  RecordingEntity* parent = Make("parent", root);
  RecordingEntity* first = Make("first", parent);
  RecordingEntity* second = Make("second", parent);
  RecordingEntity* leaf = Make("leaf", second);
  log.clear();

  parent->Destroy();
  // Each destroyed entity is reported to its parent, and on up to the root.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "root.OnChildDestroyed parent", "parent.OnChildDestroyed first", "root.OnChildDestroyed first",
                     "parent.OnChildDestroyed second", "root.OnChildDestroyed second", "second.OnChildDestroyed leaf",
                     "parent.OnChildDestroyed leaf", "root.OnChildDestroyed leaf"}));
  for (CEntity* e : {static_cast<CEntity*>(parent), static_cast<CEntity*>(first), static_cast<CEntity*>(leaf)}) {
    EXPECT_FALSE(e->IsAlive());
    EXPECT_FALSE(e->IsVisible());
  }
  // Destroy marks the entities and leaves the links in place, so the tree can still be walked
  // until the manager deletes them.
  EXPECT_TRUE(parent->HasChilds());
  EXPECT_EQ(leaf->GetParent(), second);
  EXPECT_TRUE(root->IsAlive());

  RecordingEntity* other = Make("other");
  RecordingEntity* one = Make("one", other);
  RecordingEntity* two = Make("two", other);
  RecordingEntity* below = Make("below", two);
  log.clear();
  other->DestroyChildren();
  // Last first; each child is reported to this entity, then its children are
  // destroyed, and it leaves at once.
  EXPECT_EQ(log, (std::vector<std::string>{"other.OnChildDestroyed two", "two.OnChildDestroyed below",
                                           "other.OnChildDestroyed below", "other.OnChildDestroyed one"}));
  EXPECT_FALSE(other->HasChilds());
  EXPECT_TRUE(other->IsAlive());
  EXPECT_FALSE(one->IsAlive());
  EXPECT_EQ(one->GetParent(), nullptr);
  EXPECT_EQ(below->GetParent(), two);
  EXPECT_FALSE(below->IsAlive());
}

TEST_F(EntityTest, DestroyEffectorsTakesOnlyTheEffectors) {
  RecordingEntity* target = Make("target");
  auto* first = new ZOLTFramework::CEffector();
  auto* sprite = Make("sprite");
  auto* second = new ZOLTFramework::CEffector();
  for (CEntity* child : {static_cast<CEntity*>(first), static_cast<CEntity*>(sprite), static_cast<CEntity*>(second)}) {
    child->AttachTo(target);
    // The sprite came from Make and is already registered. The effectors are registered after they
    // are attached.
    if (child != sprite) manager.RegisterEntity(child);
  }
  EXPECT_FALSE(first->IsInRenderList());
  target->DestroyEffectors();
  // Only children that are effectors are destroyed and taken off the list, and the sprite keeps
  // its place.
  EXPECT_EQ(target->GetChildren(), std::vector<CEntity*>{sprite});
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_FALSE(sprite->IsDestroyed());
}

TEST_F(EntityTest, DeletingAnEntityFreesItsChildrenAndItsPlaceInTheLists) {
  // CCountBase counts live entities, so the three new entities raise it by 3 and freeing one
  // lowers it by 1.
  const int before = ZOLTFramework::CCountBase::GetCount();
  auto parent = std::make_unique<CEntity>();
  auto child = std::make_unique<CEntity>();
  auto below = std::make_unique<CEntity>();
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), before + 3);
  child->AttachTo(parent.get());
  below->AttachTo(child.get());
  // The child now sits on the focus stack, so deleting it must clear it from there as well as from
  // the tree.
  manager.PushFocus(child.get());

  // Another owner deletes an entity that is drawn and has the focus: the
  // manager must keep no pointer to it.
  child.reset();
  // The deleted child's own child is left without a parent, while the unique_ptr still owns it.
  EXPECT_EQ(below->GetParent(), nullptr);
  EXPECT_FALSE(parent->HasChilds());
  EXPECT_EQ(manager.GetRenderList(), std::vector<CEntity*>{below.get()});
  EXPECT_TRUE(manager.GetFocusStack().empty());
  // Render runs after the deletion, and it must not reach the freed entity.
  manager.Render();
  EXPECT_EQ(ZOLTFramework::CCountBase::GetCount(), before + 2);
}

}  // namespace
}  // namespace entity_test
