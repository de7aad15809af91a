// Game screens: their objects by name through the screen and its script
// class, and a screen that goes while its objects and their particle
// systems still run.
#include <luabind/luabind.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Engine/CGameScreen.h"
#include "hge/hgeParticleSystem.h"
#include "tests/framework/gameobject/GameObjectTestSupport.h"

// Declared here so that ScriptClass can hand each one to ScriptRegistrars before the script host
// is made.
bool BindConsole();
bool BindTimer();
bool BindAnimation();
bool BindRenderClipper();
bool BindEntity();
bool BindGUIControl();
bool BindScreenEntity();
bool BindScreenEx();
bool BindGameScreen();
bool BindGameObjectBase();

namespace gameobject_test {
namespace {

using Kestrum::CGameScreen;

class GameScreenTest : public GameObjectTest {
 protected:
  // The manager goes first, then the script host and its registrars, so the next test builds both
  // afresh.
  void TearDown() override {
    GameObjectTest::TearDown();
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }
  // Matches on the end of each warning row, so whatever leads the row does not matter; the size
  // check comes first to keep the start position from wrapping.
  bool HasWarningEnding(const std::string& text) const {
    for (const std::string& row : WarningRows())
      if (row.size() >= text.size() && row.compare(row.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }
};

TEST_F(GameScreenTest, AScreenGoesWithItsObjectsAndTheirRunningParticleSystems) {
  AddPsi("fire.psi");
  // Joined before the screen, so deleted before it.
  CGameObjectBase* early = MakeObject("early");
  early->AddParticleSystem("fire.psi", "no sprite", true);
  auto* screen = new CGameScreen("level");
  CGameObjectBase* late = MakeObject("late");
  late->AddParticleSystem("fire.psi", "no sprite", false);
  CGameObjectBase* kept = MakeObject("kept");
  CGameObjectBase* moved = MakeObject("moved");
  CEntity* elsewhere = Make("elsewhere");
  for (CGameObjectBase* object : {early, late, kept, moved}) screen->RegisterGameObject(object);
  EXPECT_EQ(late->GetParent(), screen);
  // Ten updates of 0.1 s give late's system time to emit, so the screen later goes while particles
  // are alive.
  for (int frame = 0; frame < 10; ++frame) manager.Update(0.1f);
  EXPECT_GT(late->GetParticleSystem(0)->GetParticleSystem()->GetParticlesAlive(), 0);

  // One object leaves the screen, one only its place in the tree: both
  // outlive it, and neither keeps a pointer to it.
  screen->RemoveObject("kept");
  // moved is still registered with the screen but no longer its child, which tests that the screen
  // lets it go without deleting it with its children.
  moved->AttachTo(elsewhere);
  // With a fade speed of 4, three updates of 0.125 s are enough for the screen to be gone.
  screen->SetFadeSpeedMultiplier(4);
  screen->ScreenDestroy();
  for (int frame = 0; frame < 3; ++frame) manager.Update(0.125f);
  EXPECT_EQ(manager.FindEntity("level"), nullptr);
  // early and late went with the screen as its children; the entities left keep their order.
  EXPECT_EQ(manager.GetEntities(), (std::vector<CEntity*>{kept, moved, elsewhere}));
  EXPECT_EQ(moved->GetOwningScreen(), nullptr);
  EXPECT_EQ(kept->GetOwningScreen(), nullptr);
  // Destroying moved afterwards checks that it no longer reaches the deleted screen.
  moved->Destroy();
  manager.Update(0);
}

TEST_F(GameScreenTest, AnObjectStandsOnceInOneScreen) {
  auto* first = new CGameScreen("first");
  auto* second = new CGameScreen("second");
  CGameObjectBase* object = MakeObject("door");
  // A repeated registration keeps one entry and warns; registering with the second screen moves
  // the object and reparents it.
  first->RegisterGameObject(object);
  first->RegisterGameObject(object);
  EXPECT_EQ(first->GetObjects().size(), 1u);
  EXPECT_TRUE(HasWarningEnding("Game object door is already registered with this screen"));

  second->RegisterGameObject(object);
  EXPECT_TRUE(HasWarningEnding("Game object door is registered with another screen; it moves to this one"));
  EXPECT_FALSE(first->HasObject("door"));
  EXPECT_EQ(object->GetParent(), second);

  // The screen it left goes first, then the object: neither screen is left
  // pointing at anything deleted.
  first->Destroy();
  manager.Update(0);
  object->Destroy();
  manager.Update(0);
  EXPECT_FALSE(second->HasObject("door"));
  EXPECT_TRUE(second->GetObjects().empty());
}

TEST_F(GameScreenTest, ScriptClass) {
  // The singletons are reset first, so the registrars hold only the bindings below when Instance
  // builds the host.
  Kestrum::CScriptManager::DestroyInstance();
  ScriptRegistrars::DestroyInstance();
  for (auto binding : {&BindConsole, &BindTimer, &BindAnimation, &BindRenderClipper, &BindEntity, &BindGUIControl,
                       &BindScreenEntity, &BindScreenEx, &BindGameScreen, &BindGameObjectBase})
    ScriptRegistrars::Instance().Add(binding);
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  host.DoString("function RegisterConsoleCommands() end");
  auto* screen = new CGameScreen("level");
  CGameObjectBase* door = MakeObject("door");
  // The screen and the object are put into Lua globals so that the script can call their bound
  // methods.
  luabind::globals(host.GetState())["level"] = screen;
  luabind::globals(host.GetState())["door"] = door;
  // DoString stops at the first error, so ok is set only when every call before it ran.
  host.DoString(
      "level:RegisterGameObject(door)\n"
      "found = level:GetObject('door'):GetName()\n"
      "has, missing = level:HasObject('door'), level:GetObject('nobody') == nil\n"
      "made = level:CreateObject('x', nil, 0, 0, 0, 90, 1, 1) == nil\n"
      "level:RemoveObject('door')\n"
      "removed = not level:HasObject('door')\n"
      "level:RegisterGameObject(door)\n"
      "level:UnregisterGameObject(door)\n"
      "level:RegisterGameObject(door)\n"
      "level:DeleteObject('door')\n"
      "level:Finish()\n"
      "ok = true");
  lua_State* L = host.GetState();
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["ok"]));
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["found"]), "door");
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["has"]));
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["missing"]));
  // CreateObject returns nil because no game object factory exists, and it logs the warning
  // checked below.
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["made"])) << "nothing without a factory";
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["removed"]));
  // The script's DeleteObject destroyed door, and Finish marked the screen finished.
  EXPECT_TRUE(door->IsDestroyed());
  EXPECT_TRUE(screen->IsFinished());
  EXPECT_TRUE(HasWarningEnding("Can't create game object x: no game object factory"));
}

}  // namespace
}  // namespace gameobject_test
