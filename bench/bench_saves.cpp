// Saving the players, which the game does at every level's start, at the
// Menu and at quit: with many players and one of them changed, a save should
// cost what it writes. And the first save of many new players, whose files
// all appear in one folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/GameManagerHost.h"
#include "src/Base/StartupBindings.h"

namespace {

class QuietHost : public Kestrum::IGameManagerHost {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }
  void SetMusicVolume(float) override {}
  void SetSoundVolume(float) override {}
  void SetVoiceVolume(float) override {}
  bool IsFullScreen() override { return false; }
  void SetFullScreen(bool, bool) override {}
  void SetWidescreen(bool) override {}
  bool IsWidescreenMonitor() override { return true; }
  void SetCursorMode(int) override {}
  void WriteIniInt(const std::string&, const std::string&, int) override {}

 private:
  std::string folder_;
};

// A fresh application folder with an empty start script, and a manager over
// a save folder in it.
std::string NewGame() {
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  Kestrum::CScriptManager::DestroyInstance();
  ScriptRegistrars::DestroyInstance();
  const std::string app = port::testing::MakeTempFolder("bench-saves");
  port::os::paths::SetApplicationFolder(app);
  port::os::paths::CreateFolders(app + "data/Scripts/");
  std::ofstream(app + "data/Scripts/GameInit.lua") << "";
  GameLog::Instance().SetFolder(app);
  RegisterStartupBindings();
  return app + "save/";
}

CGameManager& Manager(const std::string& saveFolder) {
  CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
  manager.SetHost(std::make_unique<QuietHost>(saveFolder));
  manager.SetUsersFile("data\\users.xml");
  return manager;
}

void AddPlayers(CGameManager& manager, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "Player" + std::to_string(i);
    manager.AddPlayer(name);
    Kestrum::CGameState& state = manager.GetPlayer(name)->gameState;
    state.SetState("ChosedPlayMode", "Regular");
    state.AddState("Visited", "Hall");
    state.AddState("Visited", "Menu");
  }
}

void BM_SaveWithOnePlayerChanged(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const std::string saveFolder = NewGame();
  AddPlayers(Manager(saveFolder), players);
  Kestrum::CSingleton<CGameManager>::Instance().SavePlayers();
  // A new start loads them all.
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  CGameManager& manager = Manager(saveFolder);
  manager.LoadProfiles();
  manager.SetCurrPlayer("Player0");
  int step = 0;
  for (auto _ : state) {
    manager.GetCurrPlayer()->gameState.SetState("Step", std::to_string(++step));
    benchmark::DoNotOptimize(manager.SavePlayers());
  }
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
}
// A save as a player of a usual game makes it, each file written to the disk
// before the save counts as done.
BENCHMARK(BM_SaveWithOnePlayerChanged)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithOnePlayerChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstSaveOfNewPlayers(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string saveFolder = NewGame();
    AddPlayers(Manager(saveFolder), players);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Kestrum::CSingleton<CGameManager>::Instance().SavePlayers());
  }
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
}
BENCHMARK(BM_FirstSaveOfNewPlayers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
