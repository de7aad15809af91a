// Game objects: construction, the table of a game screen by name, their
// particle systems, drawing with opacity and a clip box.
#include "hge/hgeParticleSystem.h"
#include "tests/framework/gameobject/GameObjectTestSupport.h"

namespace gameobject_test {
namespace {

// Matches on the end of each row, so whatever leads a warning row does not matter; the size check
// comes first because a text longer than the row would make the start position wrap around.
bool HasRowEnding(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows)
    if (row.size() >= text.size() && row.compare(row.size() - text.size(), text.size(), text) == 0) return true;
  return false;
}

// Opacity comes from the alpha of the animation's first vertex: 0x00FFFFFF has alpha 0 and reads
// as 0.0, while a frame left at its default colour reads as fully opaque.
TEST_F(GameObjectTest, OpacityStartsFromTheFirstVertexAlpha) {
  CAnimation* clear = FrameOf(0, 0, 0, 8, 8, 0, 0);
  clear->SetColor(0x00FFFFFF);
  CGameObjectBase* hidden = MakeObject("clear", clear);
  CGameObjectBase* shown = MakeObject("solid");
  EXPECT_EQ(hidden->GetOpacity(), 0.0f);
  EXPECT_EQ(shown->GetOpacity(), 1.0f);
  EXPECT_EQ(shown->GetName(), "solid");
}

TEST_F(GameObjectTest, TableFindsRemovesAndDeletesByName) {
  CEntity* screen = Make("screen");
  CGameObjectTable table(screen);
  CGameObjectBase* a = MakeObject("a");
  CGameObjectBase* b = MakeObject("b");
  table.RegisterGameObject(a);
  table.RegisterGameObject(b);
  // Lets the newly made entities join the manager before the table is queried.
  manager.Update(0);
  EXPECT_EQ(table.GetObject("b"), b);
  EXPECT_EQ(a->GetParent(), screen);
  EXPECT_EQ(a->GetOwningScreen(), &table);
  EXPECT_FALSE(table.HasObject("B")) << "names are case-sensitive";

  // Removing only detaches: the object loses its parent and its screen but stays alive, and
  // registering it again appends it after b.
  table.RemoveObject("a");
  EXPECT_FALSE(table.HasObject("a"));
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(a->GetOwningScreen(), nullptr);
  table.RegisterGameObject(a);
  EXPECT_EQ(table.GetObjects(), (std::vector<CGameObjectBase*>{b, a})) << "back at the end";

  // Deleting takes the name out of the table at once; the manager no longer finds the entity after
  // the next update, and an unknown name is ignored.
  table.DeleteObject("b");
  table.DeleteObject("nobody");
  EXPECT_FALSE(table.HasObject("b"));
  manager.Update(0);
  EXPECT_EQ(manager.FindEntity("b"), nullptr);
  EXPECT_EQ(table.GetObjects(), (std::vector<CGameObjectBase*>{a}));
}

// An object that deletes itself through the table from its own update.
class SelfDeleting : public CGameObjectBase {
 public:
  // Deletes itself while the manager is walking its entities, so the deletion happens in the
  // middle of an update.
  SelfDeleting(CGameObjectTable& table, CAnimation* animation)
      : CGameObjectBase("self", animation, 0, 0, 0, 0, 1, 1), mTable(table) {}
  // The base update runs first because the object must not be used once the table has deleted it.
  void Update(float dt) override {
    CGameObjectBase::Update(dt);
    mTable.DeleteObject(GetName());
  }

 private:
  // Held by reference, so the table must outlive every update of this object; the test lets it
  // delete itself before the table is reset.
  CGameObjectTable& mTable;
};

TEST_F(GameObjectTest, ObjectsLeaveTheirTableWhenDeletedAnyWay) {
  CEntity* screen = Make("screen");
  auto table = std::make_unique<CGameObjectTable>(screen);
  auto* self = new SelfDeleting(*table, FrameOf(0, 0, 0, 8, 8, 0, 0));
  table->RegisterGameObject(self);
  CGameObjectBase* destroyed = MakeObject("destroyed");
  table->RegisterGameObject(destroyed);
  // Both objects join during this update; self's own update runs only from the next one.
  manager.Update(0);
  manager.Update(0);  // self deletes itself from its update
  // Destroyed without the table; after the next update the table has dropped it too.
  destroyed->Destroy();
  manager.Update(0);
  EXPECT_TRUE(table->GetObjects().empty());

  // A table going first leaves its objects alive, with no screen.
  CGameObjectBase* survivor = MakeObject("survivor");
  table->RegisterGameObject(survivor);
  // The table goes while survivor is still registered: survivor loses its screen but stays alive,
  // and the update after it must not reach the freed table.
  table.reset();
  EXPECT_EQ(survivor->GetOwningScreen(), nullptr);
  manager.Update(0);
}

// A second registration with the same table keeps one entry and warns; registering with another
// table moves the object and empties the first.
TEST_F(GameObjectTest, AnObjectStandsInOneTableOnce) {
  CGameObjectTable first(Make("first"));
  CGameObjectTable second(Make("second"));
  CGameObjectBase* object = MakeObject("object");
  first.RegisterGameObject(object);
  first.RegisterGameObject(object);
  EXPECT_EQ(first.GetObjects().size(), 1u);
  EXPECT_TRUE(HasRowEnding(WarningRows(), "Game object object is already registered with this screen"));

  second.RegisterGameObject(object);
  EXPECT_TRUE(HasRowEnding(WarningRows(), "Game object object is registered with another screen; it moves to this one"));
  EXPECT_TRUE(first.GetObjects().empty());
  EXPECT_EQ(object->GetOwningScreen(), &second);
  object->Destroy();
  manager.Update(0);
  manager.Update(0);
  EXPECT_FALSE(second.HasObject("object"));
}

TEST_F(GameObjectTest, CreateObjectWithoutFactoryMakesNothing) {
  CGameObjectTable table(Make("screen"));
  std::unique_ptr<CAnimation> animation(FrameOf(0, 0, 0, 8, 8, 0, 0));
  // Nothing is made, so the test itself frees the animation.
  EXPECT_EQ(table.CreateObject("x", animation.get(), 0, 0, 0, 90, 1, 1), nullptr);
  EXPECT_TRUE(HasRowEnding(WarningRows(), "Can't create game object x: no game object factory"));
}

TEST_F(GameObjectTest, ParticleSystemsFollowTheObject) {
  AddPsi("fire.psi");
  CGameObjectBase* object = MakeObject("object", FrameOf(0, 0, 0, 100, 50, 50, 25));
  CParticleSystemEntity* wandering = object->AddParticleSystem("fire.psi", "no sprite", true);
  CParticleSystemEntity* fixed = object->AddParticleSystem("fire.psi", "no sprite", false);
  EXPECT_EQ(wandering->GetParent(), object);
  // Z 0.001 puts the system just above its object; an age of -1 means it was fired when added.
  EXPECT_EQ(wandering->GetZ(), 0.001f);
  EXPECT_EQ(wandering->GetParticleSystem()->GetAge(), -1.0f) << "fired at once";
  manager.Update(0);

  // With a fixed seed, RandomInt repeats the same numbers on every run, so the left and right
  // checks are repeatable.
  kernel.seed = 7;
  bool sawLeft = false, sawRight = false;
  for (int i = 0; i < 300; ++i) {
    manager.Update(0.01f);
    // The 100 x 50 frame with its hot spot at 50, 25 spans -50..50 across and -25..25 down around
    // the object, and the wandering system must stay inside that box.
    ASSERT_GE(wandering->GetX(), -50);
    ASSERT_LE(wandering->GetX(), 50);
    ASSERT_GE(wandering->GetY(), -25);
    ASSERT_LE(wandering->GetY(), 25);
    sawLeft = sawLeft || wandering->GetX() < -40;
    sawRight = sawRight || wandering->GetX() > 40;
  }
  EXPECT_TRUE(sawLeft && sawRight);
  EXPECT_EQ(fixed->GetX(), 0.0f);

  // Index 5 is out of range and gives null; deleting index -1 must only warn.
  EXPECT_EQ(object->GetParticleSystem(5), nullptr);
  object->DeleteParticleSystem(-1);
  const std::vector<std::string> rows = WarningRows();
  EXPECT_TRUE(HasRowEnding(rows, "Attempt to access non-existent ParticleSystem"));
  EXPECT_TRUE(HasRowEnding(rows, "Attempt to delete non-existent ParticleSystem"));
  for (const std::string& row : rows) {
    if (row.find("Attempt to") != std::string::npos) {
      // rfind from position 0 equals 0 only when the row starts with that source path.
      EXPECT_EQ(row.rfind(".\\Kestrum\\Engine\\GameObject\\GameObjectBase(", 0), 0u) << row;
    }
  }

  // Destroyed from elsewhere, the entry goes with the entity.
  object->DeleteParticleSystem(0);
  // Deleting index 0 took the wandering system out, so the fixed one moves down to index 0.
  EXPECT_EQ(object->GetParticleSystem(0), fixed);
  // The fixed system is destroyed from outside the object, and after the next update the object
  // has no system left.
  object->DestroyChildren();
  manager.Update(0);
  EXPECT_FALSE(object->HasParticleSystem());
  manager.Update(0.01f);

  // An object deleted with its systems still running.
  object->AddParticleSystem("fire.psi", "no sprite", true);
  // Half a second lets the new system emit before its object is destroyed.
  manager.Update(0.5f);
  object->Destroy();
  manager.Update(0);
}

TEST_F(GameObjectTest, AnObjectThatCanTakeNoChildMakesNoParticleSystem) {
  AddPsi("fire.psi");
  CGameObjectBase* object = MakeObject("deep");
  manager.RegisterEntity(object);
  // Attached at the lowest place, the object cannot take a child, so adding a system fails with a
  // warning.
  ASSERT_TRUE(object->AttachTo(LowestPlace()));
  manager.Update(0);
  const std::size_t entities = manager.GetEntities().size();
  EXPECT_EQ(object->AddParticleSystem("fire.psi", "no sprite", true), nullptr);
  EXPECT_FALSE(object->HasParticleSystem());
  EXPECT_TRUE(object->GetChildren().empty());
  EXPECT_TRUE(HasRowEnding(WarningRows(), "levels deep."));
  manager.Update(0.01f);
  // The entity count does not change, so no half-made particle entity was left registered.
  EXPECT_EQ(manager.GetEntities().size(), entities);
}

TEST_F(GameObjectTest, DrawsWithOpacityInsideItsClipBox) {
  CEntity* parent = Make("parent");
  // With the parent at scale 2, the clip box is x 50*2-10*2 = 80, y 50*2-5*2 = 90, w 2*10*2 = 40
  // and h 2*5*2 = 20.
  parent->SetScale(2);
  parent->SetOpacity(0.5f);
  CAnimation* animation = FrameOf(0, 0, 0, 8, 8, 4, 4);
  animation->SetColor(0xFF102030, 0);
  animation->SetColor(0x80405060, 2);
  CGameObjectBase* object = MakeObject("object", animation, 50, 50);
  object->AttachTo(parent);
  object->SetVisibleRect(10, 5);
  manager.Update(0);

  object->Render();
  ASSERT_EQ(kernel.quads.size(), 1u);
  // All four vertices take vertex 0's colour, and its alpha 0xFF times the parent's 0.5 truncates
  // to 0x7F.
  for (const QuadVertex& v : kernel.quads[0].v) EXPECT_EQ(v.color, 0x7F102030u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(animation->GetColor(i), 0xFF102030u) << "flattened to the first colour";
  // Clipping is set for the draw and then reset to all zeros.
  EXPECT_EQ(kernel.clips, (std::vector<Clip>{{80, 90, 40, 20}, {0, 0, 0, 0}}));

  // At zero opacity nothing is drawn, so the quad count stays at one.
  parent->SetOpacity(0);
  object->Render();
  EXPECT_EQ(kernel.quads.size(), 1u);
}

}  // namespace
}  // namespace gameobject_test
