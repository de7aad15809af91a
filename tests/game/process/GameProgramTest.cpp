// The game's program as a player's desktop runs it, on the game's own data:
// the signals a desktop or a terminal sends, a second copy started on the
// same save folder, and (where Xvfb is installed) an X server that goes away
// and ./play's run on a virtual display.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "port/gfx/Image.h"
#include "tests/game/manager/GameManagerTestSupport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using manager_test::ReadFile;

// Start-up and shutdown with the build's checks take a few seconds; a busy
// machine takes many more.
constexpr std::chrono::seconds kPatience{180};

class Program {
 public:
  // In a process group of its own (ownGroup), what it started goes with it
  // when the test gives up on it.
  Program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& overrides,
          bool ownGroup = false)
      : ownGroup_(ownGroup) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const size_t equals = text.find('=');
      if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : overrides) variables[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
    std::vector<char*> env, args;
    for (std::string& text : texts) env.push_back(text.data());
    env.push_back(nullptr);
    std::vector<std::string> argTexts = argv;
    for (std::string& arg : argTexts) args.push_back(arg.data());
    args.push_back(nullptr);
    // Whatever this test program was started with, the game starts with the
    // signals' default actions, as from a desktop.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | (ownGroup ? POSIX_SPAWN_SETPGROUP : 0));
    if (posix_spawn(&pid_, args[0], nullptr, &attributes, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
  }
  ~Program() {
    if (pid_ <= 0) return;
    kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const { kill(pid_, signal); }

  // The exit status, or -1 when it did not end in time (then it is killed)
  // or ended by a signal (then -signal - 2).
  int WaitForEnd() {
    const auto until = Clock::now() + kPatience;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status) - 2;
  }

 private:
  pid_t pid_ = -1;
  bool ownGroup_ = false;
};

bool WaitForText(const std::string& path, const std::string& text) {
  const auto until = Clock::now() + kPatience;
  while (ReadFile(path).find(text) == std::string::npos) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A file's inode and modification time: a file written anew changes one of
// them (its inode alone may be one a removed file freed, even its own old
// one after two writes).
std::string Stamp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "";
  return std::to_string(info.st_ino) + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

class GameProgramTest : public manager_test::GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    for (const char* name : {"first", "second", "third"}) MakeHome(mFolder + name + "/");
  }

 public:
  // A home whose save folder holds a player with progress, saved by an
  // earlier start: the standard edition's folder under the data folder.
  void MakeHome(const std::string& home) {
    saveFolder = SaveFolder(home);
    CGameManager& manager = Manager();
    ASSERT_TRUE(manager.AddPlayer("Anna"));
    ASSERT_TRUE(manager.SetCurrPlayer("Anna"));
    manager.GetPlayer("Anna")->gameState.SetState("found", "amulet");
    ASSERT_TRUE(manager.SavePlayers());
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    homes.push_back(home);
  }

  static std::string SaveFolder(const std::string& home) {
    return home + "data/Narvelo Game Studios/Ombrisca - Teralune/SE/";
  }
  static std::string StateFile(const std::string& home) { return SaveFolder(home) + "data/Anna_state.xml"; }

  // The leak checker's report on the program's own exit is not what these
  // tests look at, and the GL driver it unloaded by then cannot be named in
  // a suppression.
  static std::map<std::string, std::string> Environment(const std::string& home) {
    return {{"HOME", home},
            {"XDG_DATA_HOME", home + "data"},
            {"XDG_STATE_HOME", home + "state"},
            {"XDG_CONFIG_HOME", home + "config"},
            {"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", "detect_leaks=0"}};
  }

  // The game started and past the creation of its window.
  static bool Running(Program& game, const std::string& home) {
    return game.Started() && WaitForText(SaveFolder(home) + "app.log", "Init done.");
  }

  std::vector<std::string> homes;
};

// The three games run at once, each on its own save folder.
TEST_F(GameProgramTest, EachSignalToEndEndsTheGameTheNormalWay) {
  const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
  std::vector<std::string> saved;
  std::vector<std::unique_ptr<Program>> games;
  for (int i = 0; i < 3; ++i) {
    // A signal may come while the game still starts, whose long calls (the
    // resources' loading) the sanitizer build on a busy machine can take
    // past the default grace: that end by the watchdog is not this test's.
    std::ofstream(SaveFolder(homes[i]) + "app.ini") << "[SYSTEM]\nScriptWatchdogGrace=120\n";
    saved.push_back(Stamp(StateFile(homes[i])));
    games.push_back(std::make_unique<Program>(std::vector<std::string>{GAME_PROGRAM}, Environment(homes[i])));
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Running(*games[i], homes[i]));
    games[i]->Signal(signals[i]);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(strsignal(signals[i]));
    EXPECT_EQ(games[i]->WaitForEnd(), 0);
    EXPECT_NE(Stamp(StateFile(homes[i])), saved[i]) << "the players were not saved";
    EXPECT_NE(ReadFile(StateFile(homes[i])).find("amulet"), std::string::npos);
    EXPECT_NE(ReadFile(SaveFolder(homes[i]) + "Log.html")
                  .find("The game ends on a request from the system (signal " + std::to_string(signals[i]) + ")."),
              std::string::npos);
  }
}

TEST_F(GameProgramTest, ASecondCopyOnTheSameSaveFolderEndsAndLeavesTheFirstOneAlone) {
  const std::string& home = homes[0];
  Program first({GAME_PROGRAM}, Environment(home));
  // Past its own start-up saves: its players loaded and its loop running.
  ASSERT_TRUE(first.Started() && WaitForText(SaveFolder(home) + "Log.html", "Lua: first frames done"));
  const std::string saved = Stamp(StateFile(home));
  const std::string log = SaveFolder(home) + "Log.html";
  const int starts = CountOf(ReadFile(log), "Computername:");
  // Each refused copy adds its row to the first one's log, whose rows stay.
  constexpr int kRefused = 5;
  for (int i = 0; i < kRefused; ++i) {
    Program second({GAME_PROGRAM}, Environment(home));
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForEnd(), 1);
  }
  EXPECT_EQ(Stamp(StateFile(home)), saved);
  const std::string text = ReadFile(log);
  EXPECT_EQ(CountOf(text, "The game is already running"), kRefused);
  EXPECT_EQ(CountOf(text, " is destroyed"), 0) << "a refused copy's teardown reads as the first one's";
  EXPECT_EQ(CountOf(text, "Computername:"), starts);
  EXPECT_NE(text.find("Lua: first frames done"), std::string::npos);

  // A save writes only what differs from the files on disk: with the state
  // file gone, the first copy's save at its end brings it back.
  ASSERT_EQ(std::remove(StateFile(home).c_str()), 0);
  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForEnd(), 0);
  EXPECT_NE(ReadFile(StateFile(home)).find("amulet"), std::string::npos);
}

// The game's program in an application folder of the test's own: the same
// program and data, with these lines added to the game's start script.
std::string ProgramWithStartScript(const std::string& folder, const std::string& lines) {
  namespace fs = std::filesystem;
  const fs::path program = fs::canonical(GAME_PROGRAM);
  const fs::path data = fs::canonical(program.parent_path() / "data");
  fs::create_directories(folder + "data/Scripts");
  fs::copy_file(program, folder + program.filename().string(), fs::copy_options::overwrite_existing);
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    if (entry.path().filename() != "Scripts") {
      fs::create_symlink(entry.path(), folder + "data/" + entry.path().filename().string());
    }
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Scripts")) {
    if (entry.path().filename() != "GameInit.lua") {
      fs::create_symlink(entry.path(), folder + "data/Scripts/" + entry.path().filename().string());
    }
  }
  std::ofstream(folder + "data/Scripts/GameInit.lua", std::ios::binary)
      << ReadFile((data / "Scripts" / "GameInit.lua").string()) << "\n" << lines;
  return folder + program.filename().string();
}

// What a case's script does once the game's first screen is up, chosen by
// the variable KEPT_CASE. Each case writes a row before it sets out.
const char kCaseScript[] = R"lua(
local StartGame = StartApplication
function StartApplication()
  StartGame()
  local case = os.getenv("KEPT_CASE")
  local players, player = GM:GetPlayers(), GM:GetCurrPlayer()
  if case == "reads the players at the end" then
    KEPT = setmetatable({}, { __gc = function()
      Log("at the end: " .. player.name .. " of " .. players:size() .. ", " .. GM:GetProfilesCount())
    end })
    GTimerDoString("Log('ending') APP:PerformExit()", 0.5)
  elseif case == "never returns at the end" then
    KEPT = setmetatable({}, { __gc = function() while true do end end })
    GTimerDoString("Log('ending') APP:PerformExit()", 0.5)
  elseif case == "never returns during play" then
    GTimerDoString("Log('stuck') setmetatable({}, { __gc = function() while true do end end }) collectgarbage()", 0.5)
  elseif case == "backtracks" then
    GTimerDoString("Log('stuck') local s = string.rep('a', 40) s:find(string.rep('a-', 12) .. 'b')", 0.5)
  elseif case == "a long end of short calls" then
    for i = 1, 100 do CreateScriptedScreen('data/Scripts/SlowEnd.lua', 'CSlowEnd') end
    GTimerDoString("Log('ending') APP:PerformExit()", 0.5)
  end
end
)lua";

// Screens that each take half a second to go: the game's end takes fifty.
const char kSlowEndScript[] = R"lua(
CSlowEnd = setmetatable({}, { __call = function(c) return setmetatable({}, { __index = c }) end })
function CSlowEnd:OnDefaultBeforeDestroy()
  local start = os.clock()
  while os.clock() - start < 0.5 do end
end
)lua";

// A finalizer runs as the scripts close, after the game's end: the game
// manager and its players still live then. The calls that the time budget's
// hook cannot stop (a finalizer, a pattern match inside one native call) end
// the game with status 1 and a row naming them, past the budget plus the
// watchdog's grace, or a grace after a request to end (the time budget off);
// in the game's end, a grace after it began, even when each of its calls is
// short.
TEST_F(GameProgramTest, FinalizersAtTheEndAndCallsNoHookCanStop) {
  struct Case {
    const char* script;
    const char* limits;  // app.ini's [SYSTEM] keys of the script limits
    bool terminate;      // a SIGTERM once the call runs
    int status;
    const char* row;
  };
  // A budget of 20 s: in the sanitizer build the game's first call into a
  // bound object (RegisterConsoleCommands) waits while the sanitizer reads
  // the program's debug information to match its suppressions, a second at
  // rest and several with six games starting on a busy machine.
  const Case cases[] = {
      {"reads the players at the end", "", false, 0, "Lua: at the end: Anna of 1, 1"},
      {"never returns at the end", "ScriptTimeLimit=20\nScriptWatchdogGrace=2\n", false, 1,
       "the game did not end within 2 s of its end beginning: the finalizers run as the scripts close runs on"},
      {"never returns during play", "ScriptTimeLimit=20\nScriptWatchdogGrace=2\n", false, 1,
       "script ran too long and cannot be stopped: Log('stuck') setmetatable"},
      {"backtracks", "ScriptTimeLimit=20\nScriptWatchdogGrace=2\n", false, 1,
       "script ran too long and cannot be stopped: Log('stuck') local s = string.rep"},
      {"backtracks", "ScriptTimeLimit=0\nScriptWatchdogGrace=2\n", true, 1,
       "the game did not end within 2 s of the request to end: Log('stuck') local s"},
      {"a long end of short calls", "ScriptTimeLimit=20\nScriptWatchdogGrace=2\n", false, 1,
       "the game did not end within 2 s of its end beginning"},
  };
  const std::string program = ProgramWithStartScript(mFolder + "app/", kCaseScript);
  std::ofstream(mFolder + "app/data/Scripts/SlowEnd.lua", std::ios::binary) << kSlowEndScript;
  std::vector<std::string> caseHomes;
  std::vector<std::unique_ptr<Program>> games;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string home = mFolder + "case" + std::to_string(i) + "/";
    MakeHome(home);
    std::ofstream(SaveFolder(home) + "app.ini") << "[SYSTEM]\nWindowed=1\n" << cases[i].limits;
    std::map<std::string, std::string> environment = Environment(home);
    environment["KEPT_CASE"] = cases[i].script;
    caseHomes.push_back(home);
    games.push_back(std::make_unique<Program>(std::vector<std::string>{program}, environment));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].script) + (cases[i].terminate ? ", then SIGTERM" : ""));
    const std::string log = SaveFolder(caseHomes[i]) + "Log.html";
    ASSERT_TRUE(games[i]->Started());
    if (cases[i].terminate) {
      ASSERT_TRUE(WaitForText(log, "Lua: stuck"));
      games[i]->Signal(SIGTERM);
    }
    EXPECT_EQ(games[i]->WaitForEnd(), cases[i].status);
    EXPECT_NE(ReadFile(log).find(cases[i].row), std::string::npos) << cases[i].row;
  }
}

// A write the system refuses with a signal only fails, and the game goes
// on, ends and saves the players' progress, where the signal ended it: past
// a limit on the size of a file (a shell's "ulimit -f", a launcher's quota),
// which is a full disk to the game, its log growing past it in rows of 16 KB;
// and to output no one reads any more (the game's output piped to a reader
// that ended), where its first start in full screen, refused on this
// display, tells that box's text to stderr.
TEST_F(GameProgramTest, AWriteRefusedWithASignalIsNotAnEnd) {
  const struct {
    const char* what;
    std::vector<std::string> wrapper;  // the program is its $0
    const char* logged;
  } cases[] = {
      // 128 blocks of 512 or 1024 bytes, as the shell counts them.
      {"a limit on a file's size", {"/bin/sh", "-c", "ulimit -f 128 && exec \"$0\""},
       "for i = 1, 10 do Log(i .. string.rep('x', 16384)) end"},
      {"output no one reads", {"/bin/bash", "-c", "\"$0\" 2>&1 | true; exit \"${PIPESTATUS[0]}\""}, ""},
  };
  const std::string& home = homes[0];
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string program = ProgramWithStartScript(mFolder + "app" + std::to_string(++n) + "/", std::string(R"lua(
local StartGame = StartApplication
function StartApplication()
  StartGame()
  )lua") + c.logged + R"lua(
  os.remove(os.getenv('XDG_DATA_HOME') .. '/Narvelo Game Studios/Ombrisca - Teralune/SE/data/Anna_state.xml')
  APP:PerformExit()
end
)lua");
    std::vector<std::string> argv = c.wrapper;
    argv.push_back(program);
    Program game(argv, Environment(home));
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.WaitForEnd(), 0);
    EXPECT_NE(ReadFile(StateFile(home)).find("amulet"), std::string::npos);
  }
}

// SDL's dummy video driver has no OpenGL, so the game's window cannot be
// made: the start-up fails after the logs exist, and whatever started the
// game (a launcher, a script, a desktop session) is told by the status.
TEST_F(GameProgramTest, AStartUpThatFailsEndsWithAFailureStatus) {
  const std::string& home = homes[0];
  std::map<std::string, std::string> environment = Environment(home);
  environment["SDL_VIDEODRIVER"] = "dummy";
  Program game({GAME_PROGRAM}, environment);
  ASSERT_TRUE(game.Started());
  EXPECT_EQ(game.WaitForEnd(), 1);
  const std::string log = ReadFile(SaveFolder(home) + "app.log");
  EXPECT_NE(log.find("Can't create window"), std::string::npos) << log;
}

// An X server of the test's own; the display number is the one it chose.
class XServer {
 public:
  XServer() {
    int numbers[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(numbers) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, numbers[0]);
    posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "/usr/bin/Xvfb", displayfd = "-displayfd", fd = "3", screen = "-screen", zero = "0",
                size = "1024x768x24", nolisten = "-nolisten", tcp = "tcp";
    char* argv[] = {program.data(), displayfd.data(), fd.data(), screen.data(), zero.data(),
                    size.data(),    nolisten.data(),  tcp.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(numbers[1]);
    // Once it takes connections it writes the number and then, in a write of
    // its own, a newline. It ends when the newline finds the pipe closed, so
    // the pipe stays open until the whole line is read.
    std::string line;
    pollfd ready{numbers[0], POLLIN, 0};
    char part[16];
    ssize_t length = 0;
    while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&ready, 1, 30000) == 1 &&
           (length = read(numbers[0], part, sizeof part)) > 0) {
      line.append(part, length);
    }
    if (line.find('\n') != std::string::npos) display_ = ":" + line.substr(0, line.find('\n'));
    close(numbers[0]);
  }
  ~XServer() { Stop(); }

  const std::string& Display() const { return display_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST_F(GameProgramTest, ALostDisplaySavesThePlayersAndEndsTheGame) {
  XServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb here";
  const std::string& home = homes[0];
  std::map<std::string, std::string> environment = Environment(home);
  environment["SDL_VIDEODRIVER"] = "x11";
  environment["DISPLAY"] = x.Display();
  Program game({GAME_PROGRAM}, environment);
  // Its players loaded and its loop running: the game's start-up script
  // writes this row after the first frames.
  ASSERT_TRUE(game.Started() && WaitForText(SaveFolder(home) + "Log.html", "Lua: first frames done"));
  // A save writes only what differs from the files on disk: with the state
  // file gone, only a save from the game's memory brings it back.
  ASSERT_EQ(std::remove(StateFile(home).c_str()), 0);
  x.Stop();
  EXPECT_EQ(game.WaitForEnd(), 1);
  ASSERT_TRUE(std::ifstream(StateFile(home)).good()) << "the players were not saved";
  EXPECT_NE(ReadFile(StateFile(home)).find("amulet"), std::string::npos);
  EXPECT_NE(ReadFile(SaveFolder(home) + "Log.html").find("The connection to the display is lost"),
            std::string::npos);
}

// ./play on a machine with neither a display nor a sound card: the game runs
// on a virtual display, and what the screenshot shows is the game's first
// screen, not the "no sound card" box nobody there could close.
TEST_F(GameProgramTest, PlayOnAVirtualDisplayWithoutASoundCardShowsTheGameAndEnds) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xwd", "/usr/bin/xwdtopnm", "/usr/bin/pnmtopng"}) {
    if (access(tool, X_OK) != 0) GTEST_SKIP() << "no " << tool << " here";
  }
  const std::string home = mFolder + "nobody/";  // a first start: no player yet
  std::filesystem::create_directories(home);
  const std::string shot = mFolder + "play-screenshot.png";
  std::map<std::string, std::string> environment = Environment(home);
  environment["SDL_AUDIODRIVER"] = "no-sound-card";  // no audio device opens
  Program play({TEST_SOURCE_DIR "/../tools/play-on-virtual-display.sh", GAME_PROGRAM, shot}, environment, true);
  ASSERT_TRUE(play.Started());
  EXPECT_EQ(play.WaitForEnd(), 0);

  const std::string bytes = ReadFile(shot);
  port::gfx::DecodedImage image;
  ASSERT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &image), port::gfx::result::Ok) << shot;
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 768);
  // The players' screen over the night sky: a picture of thousands of
  // colours, the full moon at the top right. A box alone on the bare
  // server's screen has a few.
  std::map<uint32_t, int> colours;
  for (size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
    ++colours[image.bgra[i] | (image.bgra[i + 1] << 8) | (image.bgra[i + 2] << 16)];
  }
  EXPECT_GT(colours.size(), 1000u);
  const uint8_t* moon = &image.bgra[(size_t(110) * image.width + 790) * 4];
  EXPECT_GT(moon[0] + moon[1] + moon[2], 450) << "the full moon";
}

}  // namespace
