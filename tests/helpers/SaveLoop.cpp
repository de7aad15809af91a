// The child of the save-durability test: for each line "go" on its input it
// forks a saver, which saves the players of a save folder over and over until
// the test kills it; then it prints "ended <signal>" once the saver is gone.
// A fork costs far less than starting a program, so a hundred kills stay fast.
//   save_loop <application folder> <save folder>
// The saver loads the players as the game does at start and prints
// "ready <process id> <step>" for the step they hold; then, for each next
// step, gives every player that step's content, selects the step's current
// player, saves, and prints the step once the save has returned.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "Kestrum/Core/Singleton.h"
#include "port/os/Paths.h"
#include "src/Base/GameManager/CGameManager.h"
#include "tests/game/manager/SaveSteps.h"

namespace {

class QuietHost : public Kestrum::IGameManagerHost {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }
  void SetMusicVolume(float) override {}
  void SetSoundVolume(float) override {}
  void SetVoiceVolume(float) override {}
  bool IsFullScreen() override { return true; }
  void SetFullScreen(bool, bool) override {}
  void SetWidescreen(bool) override {}
  bool IsWidescreenMonitor() override { return true; }
  void SetCursorMode(int) override {}
  void WriteIniInt(const std::string&, const std::string&, int) override {}

 private:
  std::string folder_;
};

// The saver's life; it ends only when killed or when something fails.
int SaveUntilKilled(const std::string& saveFolder) {
  CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
  manager.SetHost(std::make_unique<QuietHost>(saveFolder));
  manager.SetUsersFile("data\\users.xml");
  manager.LoadProfiles();

  const auto& names = save_steps::Names();
  int step = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    Kestrum::SPlayer* player = manager.GetPlayer(names[i]);
    const int held = player ? save_steps::StepOf(*player, static_cast<int>(i)) : -1;
    if (held < 0) {
      std::fprintf(stderr, "save_loop: the player %s did not load whole\n", names[i].c_str());
      return 3;
    }
    if (held > step) step = held;
  }
  std::printf("ready %d %d\n", static_cast<int>(getpid()), step);
  std::fflush(stdout);
  for (;;) {
    ++step;
    for (size_t i = 0; i < names.size(); ++i) save_steps::Apply(*manager.GetPlayer(names[i]), static_cast<int>(i), step);
    manager.SetCurrPlayer(save_steps::CurrentAt(step));
    if (!manager.SavePlayers()) return 4;
    std::printf("%d\n", step);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_loop <application folder> <save folder>\n");
    return 2;
  }
  port::os::paths::SetApplicationFolder(argv[1]);
  for (std::string line; std::getline(std::cin, line) && line == "go";) {
    std::fflush(stdout);
    const pid_t saver = fork();
    if (saver < 0) return 5;
    // The saver never returns into this loop: it ends without the exit
    // handlers of the process it was forked from.
    if (saver == 0) _exit(SaveUntilKilled(argv[2]));
    int status = 0;
    waitpid(saver, &status, 0);
    std::printf("ended %d\n", WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status));
    std::fflush(stdout);
  }
  return 0;
}
