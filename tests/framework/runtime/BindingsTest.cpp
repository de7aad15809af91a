/*
 * Drives the timer and game-state bindings from Lua. Each test registers one binding function,
 * puts a pointer to a C++ object into a Lua global and runs script text through the script
 * manager. It then checks both the globals the script left behind and the C++ object itself. An
 * empty ErrorRows shows that no script call logged a failure.
 */
#include <string>

#include "Kestrum/Core/Timer/Timer.h"
#include "Kestrum/Saving/GameState.h"
#include "tests/framework/script/ScriptTestSupport.h"

bool BindTimer();
bool BindGameState();

namespace {

using script_test::ScriptHostTest;

TEST_F(ScriptHostTest, ScriptsEmptyTimers) {
  ScriptRegistrars::Instance().Add(&BindTimer);
  Kestrum::Timer timer;
  // An endless action, so only the script-side Clear can finish it.
  auto action = timer.Add([] {}, 1.0f, "x", false, 0.0f, Kestrum::IAction::ENDLESS, false);
  // The global holds a pointer to this stack timer, so the script acts on this very object.
  luabind::globals(State())["timer"] = &timer;
  Kestrum::CScriptManager::Instance().DoString("timer:Clear()");
  EXPECT_TRUE(action->IsFinished());
  EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(ScriptHostTest, ScriptsReadAndChangeTheGameStateWithAndWithoutTags) {
  ScriptRegistrars::Instance().Add(&BindGameState);
  Kestrum::CGameState store("");
  luabind::globals(State())["gs"] = &store;
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  host.DoString(
      "gs:AddState('door', 'open') gs:AddState('door', 'red', 'Colours') gs:SetState('lamp', 'on')"
      "gs:SetState('lamp', 'off', DEFAULT_TAG_NAME)"
      "local record = gs:GetState('door') record:AddValue('ajar')"
      "seen = tostring(gs:HasState('door')) .. tostring(gs:HasState('door', 'Colours')) .. tostring(gs:HasState('x'))"
      "  .. ' ' .. record:GetSize() .. record:Get(1) .. tostring(record:HasValue('open'))"
      "  .. ' ' .. tostring(gs:GetState('none')) .. tostring(gs:GetState('door', 'none'))"
      "  .. ' ' .. gs:RemoveStateValue('door', 'open') .. gs:RemoveStateValue('door', 'red', 'Colours')"
      "gs:RemoveState('lamp') gs:RemoveState('x', 'Made') gs:Clear('Colours')"
      "local own = CGameStateRecord() own:AddValue('v') seen = seen .. ' ' .. own:GetSize() .. own:Get(5)");
  EXPECT_TRUE(ErrorRows().empty());
  // Traced: the three HasState calls give truetruefalse. The record holds open and ajar, so its
  // size is 2, Get(1) is ajar and HasValue gives true. A missing state and a missing tag both give
  // nil. RemoveStateValue returns the values left: door keeps ajar (1) and Colours loses red (0).
  // The script's own record has size 1, and Get(5) is out of range and appends an empty string.
  EXPECT_EQ(GlobalText("seen"), "truetruefalse 2ajartrue nilnil 10 1");
  EXPECT_EQ(GlobalText("DEFAULT_TAG_NAME"), "Default");
  ASSERT_NE(store.GetState("door"), nullptr);
  EXPECT_EQ(store.GetState("door")->Values(), std::vector<std::string>{"ajar"});
  EXPECT_FALSE(store.HasState("lamp"));
  // RemoveState on a missing state under an unknown tag still creates the tag, and Clear with a
  // tag empties it but keeps its entry.
  EXPECT_EQ(store.GetTags().count("Made"), 1u);
  EXPECT_EQ(store.GetTags().at("Colours").size(), 0u);

  const std::string path = mFolder + "script_state.xml";
  // Save writes to the given path, and a store built on that path loads it. Load of a missing file
  // returns false without changing that store's path. gs:Clear() with no tag drops every tag.
  host.DoString("gs:Save('" + path + "') local other = CGameState('" + path + "')"
                "loaded = other:GetState('door'):Get(0) .. tostring(other:Load('" + mFolder + "none.xml'))"
                "  .. other:GetPath() gs:Clear() cleared = tostring(gs:HasState('door'))");
  EXPECT_EQ(GlobalText("loaded"), "ajarfalse" + path);
  EXPECT_EQ(GlobalText("cleared"), "false");
  EXPECT_TRUE(store.GetTags().empty());
  // Saving to another path leaves the store's own path empty.
  EXPECT_EQ(store.GetPath(), "");
}

TEST_F(ScriptHostTest, ARecordKeptByAScriptOutlivesItsState) {
  ScriptRegistrars::Instance().Add(&BindGameState);
  Kestrum::CGameState store("");
  luabind::globals(State())["gs"] = &store;
  // The record fetched before the state is removed, the file load fails and the store is cleared
  // still holds open and takes ajar, while the store no longer has door.
  Kestrum::CScriptManager::Instance().DoString(
      "gs:AddState('door', 'open') kept = gs:GetState('door')"
      "gs:RemoveState('door') gs:AddState('lamp', 'on') gs:Load('" + mFolder + "missing.xml') gs:Clear()"
      "kept:AddValue('ajar') seen = kept:GetSize() .. kept:Get(0) .. tostring(gs:HasState('door'))");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("seen"), "2openfalse");
}

}  // namespace
