// tools/run-attacks.sh, the runner of the attack suite (tests/attacks), on
// scripts whose runs of the game's program go wrong in each way it must
// tell: a sanitizer's report, a death by a signal, a hang, and a script
// that never ran. Each is a real run of the game.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct RunnerOutput {
  int status = -1;
  std::string text;
};

RunnerOutput RunAttacks(const std::string& arguments) {
  RunnerOutput output;
  const std::string command =
      "'" TEST_SOURCE_DIR "/../tools/run-attacks.sh' --program '" GAME_PROGRAM "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char part[4096];
  for (size_t length; (length = fread(part, 1, sizeof part, pipe)) > 0;) output.text.append(part, length);
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// The verdict line of a script, "FAIL <script>: ..." or "PASS <script> ...".
std::string VerdictOf(const std::string& output, const std::string& script) {
  for (const char* start : {"FAIL ", "PASS "}) {
    const size_t at = output.find(start + script);
    if (at != std::string::npos) return output.substr(at, output.find('\n', at) - at);
  }
  return std::string();
}

// The folder a failed run is kept in, as its verdict line names it.
std::string KeptRun(const std::string& verdict) {
  const std::string mark = "the run is kept in ";
  const size_t at = verdict.find(mark);
  if (at == std::string::npos) return std::string();
  const size_t start = at + mark.size();
  return verdict.substr(start, verdict.rfind(')') - start);
}

// A process that ended is gone, or a zombie its new parent has yet to reap.
bool Ended(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t state = line.rfind(')') + 2;
  return state < line.size() && line[state] == 'Z';
}

TEST(AttackRunner, TellsEachWayARunOfTheGameGoesWrong) {
  const std::string folder = TEST_SOURCE_DIR "/game/process/failing-attacks/";
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {
      {"sanitizer-report", ": a sanitizer report ("},
      {"abort", ": it was ended by signal ABRT ("},
      {"hang", ": it did not end within 60 s (killed) ("},
      {"does-not-load", ": the script did not load ("},
  };
  std::string arguments = "--jobs 4";
  for (const auto& c : cases) arguments += " '" + folder + c.script + ".lua'";
  const RunnerOutput output = RunAttacks(arguments);
  EXPECT_EQ(output.status, 1) << output.text;

  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string verdict = VerdictOf(output.text, folder + c.script + ".lua");
    EXPECT_NE(verdict.find(std::string("FAIL ") + folder + c.script + ".lua" + c.reason), std::string::npos)
        << output.text;
    const std::string run = KeptRun(verdict);
    ASSERT_FALSE(run.empty()) << verdict;
    if (std::string(c.script) == "hang") {
      // What the hanging game started went with it.
      std::ifstream pidFile(run + "/app/sleeper.pid");
      std::string pid;
      ASSERT_TRUE(std::getline(pidFile, pid)) << "the script did not start its process";
      EXPECT_TRUE(Ended(pid)) << "process " << pid << " outlived the game";
      if (!Ended(pid)) kill(std::stoi(pid), SIGKILL);
    }
    std::filesystem::remove_all(run);
  }
  EXPECT_NE(output.text.find("ERROR: AddressSanitizer: unknown-crash"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("attack harness: the script did not load: data/Scripts/Attack/Script.lua:5:"),
            std::string::npos)
      << output.text;
}

}  // namespace
