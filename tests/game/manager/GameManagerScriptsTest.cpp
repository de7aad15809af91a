#include <string>
#include <vector>

#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;
using manager_test::WriteFile;

TEST_F(GameManagerTest, GameInitSeesTheManagerButNotYetItsConstants) {
  WriteFile(mFolder + "data/Scripts/GameInit.lua",
            "gm_seen = GM ~= nil and 'yes' or 'no'\n"
            "font_seen = MAIN_FONT == nil and 'no' or 'yes'\n");
  Manager();
  EXPECT_EQ(GlobalText("gm_seen"), "yes");
  EXPECT_EQ(GlobalText("font_seen"), "no");
  EXPECT_EQ(GlobalText("MAIN_FONT"), "data/Font/main.fnt");
  EXPECT_EQ(GlobalText("COMICS_FONT"), "data/Font/Rockwell.fnt");
  EXPECT_EQ(GlobalText("PLAY_MODE"), "ChosedPlayMode");
  EXPECT_EQ(GlobalText("REGULAR_MODE"), "Regular");
  EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(GameManagerTest, AFailingGameInitIsReportedAndTheManagerStillStands) {
  WriteFile(mFolder + "data/Scripts/GameInit.lua", "error('no init')");
  CGameManager& gm = Manager();
  EXPECT_EQ(ErrorRows().size(), 1u);
  EXPECT_EQ(GlobalText("MAIN_FONT"), "data/Font/main.fnt");
  EXPECT_TRUE(gm.AddPlayer("Anna"));
}

// A script may guard its globals; the manager's own writes must not raise
// outside a protected call, which would end the process.
TEST_F(GameManagerTest, GuardedGlobalsStillTakeTheManagerAndItsConstants) {
  WriteFile(mFolder + "data/Scripts/GameInit.lua",
            "setmetatable(_G, {__index = function(_, k) error('no global ' .. k, 2) end,\n"
            "                  __newindex = function(_, k) error('read-only ' .. k, 2) end})\n");
  Manager();
  lua_State* L = State();
  auto rawType = [L](const char* name) {
    Kestrum::CScriptManager::PushRawGlobal(L, name);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
  };
  EXPECT_EQ(rawType("GM"), LUA_TUSERDATA);
  EXPECT_EQ(GlobalText("MAIN_FONT"), "data/Font/main.fnt");
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  EXPECT_EQ(rawType("GM"), LUA_TNIL);
  // A manager made again while the guard stands takes GM all the same.
  Manager();
  EXPECT_EQ(rawType("GM"), LUA_TUSERDATA);
  EXPECT_TRUE(ErrorRows().empty());
  Kestrum::CScriptManager::Instance().DoString("setmetatable(_G, nil)");
}

TEST_F(GameManagerTest, ScriptsRecordProgressIntoThePlayersOwnStore) {
  CGameManager& gm = Manager();
  Kestrum::CScriptManager::Instance().DoString(
      "GM:AddPlayer('Anna')\n"
      "GM:SetCurrPlayer('Anna')\n"
      "local player = GM:GetCurrPlayer()\n"
      "player.gameState:SetState('door', 'open')\n"
      "GM:SetMusicVolume(0.25)\n"
      "name = player.name\n"
      "count = GM:GetProfilesCount()\n"
      "missing = GM:GetPlayer('nobody') == nil and 'nil' or 'found'\n"
      "result = GM.last_players_load_result_\n");
  ASSERT_NE(gm.GetCurrPlayer(), nullptr);
  EXPECT_TRUE(gm.GetCurrPlayer()->gameState.HasState("door"));
  EXPECT_EQ(gm.GetMusicVolume(), 0.25f);
  EXPECT_EQ(GlobalText("name"), "Anna");
  EXPECT_EQ(GlobalText("count"), "1");
  EXPECT_EQ(GlobalText("missing"), "nil");
  EXPECT_EQ(GlobalText("result"), "");
  EXPECT_TRUE(ErrorRows().empty());

  // The name is the state file's: scripts cannot change it.
  Kestrum::CScriptManager::Instance().DoString("GM:GetCurrPlayer().name = 'Boris'");
  EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
  EXPECT_EQ(ErrorRows().size(), 1u);
}

TEST_F(GameManagerTest, TheManagerLeavesNoDanglingGlobal) {
  Manager();
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  EXPECT_EQ(GlobalText("GM"), "");
  lua_getglobal(State(), "GM");
  EXPECT_TRUE(lua_isnil(State(), -1));
  lua_pop(State(), 1);
}

}  // namespace
