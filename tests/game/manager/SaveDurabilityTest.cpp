// Saving killed at any point: a saving process is killed (SIGKILL) after a
// random delay, a hundred times over, each new one going on from what the
// last one left. After each kill every player must load whole, holding the
// content it had before the save that was cut or the content of that save,
// with no report of damage.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/manager/GameManagerTestSupport.h"
#include "tests/game/manager/SaveSteps.h"

extern char** environ;

namespace {

using manager_test::GameManagerTest;

// The helper program that forks the savers, with a pipe each way.
class SaveLoop {
 public:
  SaveLoop(const std::string& applicationFolder, const std::string& saveFolder) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, end);
    std::string program = SAVE_LOOP_PROGRAM, app = applicationFolder, save = saveFolder;
    char* argv[] = {program.data(), app.data(), save.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    out_ = toChild[1];
    in_ = fromChild[0];
  }
  ~SaveLoop() {
    if (out_ >= 0) close(out_);  // the helper ends at the end of its input
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (in_ >= 0) close(in_);
  }

  bool Started() const { return pid_ > 0; }
  void Go() { (void)!write(out_, "go\n", 3); }

  // The next whole line, or "" at the end of the output.
  std::string ReadLine() {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[256];
      const ssize_t got = read(in_, chunk, sizeof chunk);
      if (got <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// What the players held when a saver was killed: each player's step and the
// current player.
struct Held {
  std::vector<int> steps;
  std::string current;
};

class SaveDurability : public GameManagerTest {
 protected:
  // Every player at step 0, Anna current.
  void SaveFirstStep() {
    CGameManager& gm = Manager();
    const auto& names = save_steps::Names();
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(gm.AddPlayer(names[i]));
      save_steps::Apply(*gm.GetPlayer(names[i]), static_cast<int>(i), 0);
    }
    ASSERT_TRUE(gm.SetCurrPlayer(save_steps::CurrentAt(0)));
    ASSERT_TRUE(gm.SavePlayers());
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
  }

  // What a new start of the game loads, with a check that it loaded clean.
  Held Load() {
    Held held;
    CGameManager& gm = Restart();
    EXPECT_EQ(gm.last_players_load_result_, "");
    const auto& names = save_steps::Names();
    EXPECT_EQ(gm.GetProfilesCount(), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      Kestrum::SPlayer* player = gm.GetPlayer(names[i]);
      held.steps.push_back(player ? save_steps::StepOf(*player, static_cast<int>(i)) : -2);
    }
    held.current = gm.GetCurrPlayer() ? gm.GetCurrPlayer()->name : "";
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    return held;
  }
};

TEST_F(SaveDurability, EveryPlayerLoadsWithItsOldOrNewContentAfterSavingIsKilled) {
  constexpr int kKills = 100;
  // A save takes about ten milliseconds here. Every other saver is let
  // finish one save before its delay starts, so that the kills also cut
  // saves that replace what a saver itself wrote, however slow the machine.
  constexpr int kLongestDelayMicroseconds = 20000;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("kill delays from seed " + std::to_string(seed));
  std::mt19937 random(seed);

  SaveFirstStep();
  Held before{{0, 0, 0}, save_steps::CurrentAt(0)};
  SaveLoop savers(mFolder, saveFolder);
  ASSERT_TRUE(savers.Started());
  for (int round = 0; round < kKills && !HasFailure(); ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    savers.Go();
    std::istringstream ready(savers.ReadLine());
    std::string word;
    int saver = 0, loaded = -1;
    ready >> word >> saver >> loaded;
    ASSERT_EQ(word, "ready") << "the saver did not start";
    int saved = -1;
    if (round % 2 == 1) {
      const std::string first = savers.ReadLine();
      ASSERT_FALSE(first.empty() || first.rfind("ended", 0) == 0) << "the saver ended: " << first;
      saved = std::stoi(first);
    }

    usleep(std::uniform_int_distribution<int>(0, kLongestDelayMicroseconds)(random));
    kill(saver, SIGKILL);
    std::string line = savers.ReadLine();
    for (; !line.empty() && line.rfind("ended", 0) != 0; line = savers.ReadLine()) saved = std::stoi(line);
    ASSERT_EQ(line, "ended " + std::to_string(SIGKILL)) << "the saver ended before it was killed";

    // Step `cut` was being saved when the kill came; before it, the files
    // held the last step saved, or what the previous kill left.
    const int cut = (saved < 0 ? loaded : saved) + 1;
    if (saved >= 0) before = {std::vector<int>(before.steps.size(), saved), save_steps::CurrentAt(saved)};
    const Held after = Load();
    for (size_t i = 0; i < after.steps.size(); ++i) {
      EXPECT_TRUE(after.steps[i] == before.steps[i] || after.steps[i] == cut)
          << save_steps::Names()[i] << " holds step " << after.steps[i] << ", not " << before.steps[i] << " or "
          << cut;
    }
    EXPECT_TRUE(after.current == before.current || after.current == save_steps::CurrentAt(cut)) << after.current;
    before = after;
  }
}

}  // namespace
