// Message boxes, special folders, the shell and the desktop: the services that
// must never reach the real desktop in a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "port/os/Paths.h"
#include "port/os/posix/LoggingDesktop.h"
#include "port/os/posix/SpawnShell.h"
#include "port/os/posix/XdgSpecialFolders.h"
#include "port/os/sdl/SdlMessageBox.h"
#include "port/testing/Headless.h"
#include "port/testing/LogCapture.h"

namespace port::os {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Each variable Set touched goes back: re-set to its saved text if it existed before, unset if
  // it did not.
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value.first) setenv(name.c_str(), value.second.c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  // Only the first Set of a name records the old value, so several Sets in one scope still restore
  // what was there before it; a null value unsets the variable.
  void Set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // The flag tells a variable set to an empty string from one that is absent, since getenv
      // returns null only for an absent one.
      saved_[name] = {old != nullptr, old ? old : ""};
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  // Name to (was set, old value).
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// Each row is a state SdlMessageBox::Headless must treat as headless: CI set, an offscreen or
// dummy driver, or, in the last row with plain x11, only the forced flag. The two boxes must each
// become one log line and return.
TEST(MessageBoxTest, HeadlessBoxesGoToTheLogAndReturn) {
  const struct {
    const char* ci;
    const char* driver;
    bool forced;
  } cases[] = {
      {"1", "offscreen", false}, {nullptr, "offscreen", false}, {nullptr, "dummy", false},
      {"true", "x11", false},    {nullptr, "x11", true},
  };
  for (const auto& c : cases) {
    // One ScopedEnv per row restores CI and SDL_VIDEODRIVER when the iteration ends.
    ScopedEnv env;
    env.Set("CI", c.ci);
    env.Set("SDL_VIDEODRIVER", c.driver);
    // Set on every row, so the forced flag is on only in the row that needs it.
    SetMessageBoxesHeadless(c.forced);
    ASSERT_TRUE(sdl::SdlMessageBox::Headless()) << c.driver;
    // Created before the box so both Show calls land in its lines.
    testing::LogCapture log;
    sdl::SdlMessageBox box;
    box.Show("Error", "Sound Card not detected", MessageBoxKind::Error);
    box.Show("Info", "caf\xE9", MessageBoxKind::Info);
    ASSERT_EQ(log.lines.size(), 2u);
    // The Error kind adds an "Error: " prefix and Info adds none; the non-UTF-8 byte passes to the
    // log unchanged.
    EXPECT_EQ(log.lines[0], "Error: Message box \"Error\": Sound Card not detected");
    EXPECT_EQ(log.lines[1], "Message box \"Info\": caf\xE9");
  }
  // The forced flag is process-wide, so it is cleared before later tests run.
  SetMessageBoxesHeadless(false);
}

// HOME points at a fresh folder and the three XDG variables are unset, so defaults depend on HOME
// alone; env_ puts all four back after each test.
class SpecialFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = testing::MakeTempFolder("home");
    env_.Set("HOME", home_.c_str());
    for (const char* v : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) env_.Set(v, nullptr);
  }
  std::string home_;
  ScopedEnv env_;
};

TEST_F(SpecialFoldersTest, DefaultsUnderHome) {
  // A common-data root that does not exist makes CommonAppData come back empty.
  posix::XdgSpecialFolders folders(home_ + "no-common");
  const std::pair<SpecialFolder, std::string> cases[] = {
      {SpecialFolder::AppData, home_ + ".local/share/"},
      {SpecialFolder::LocalAppData, home_ + ".local/state/"},
      {SpecialFolder::CommonAppData, ""},
      {SpecialFolder::Personal, home_ + "Documents/"},
      {SpecialFolder::MyMusic, home_ + "Music/"},
      {SpecialFolder::MyPictures, home_ + "Pictures/"},
  };
  for (const auto& [folder, path] : cases) {
    EXPECT_EQ(folders.Get(folder), path) << static_cast<int>(folder);
  }
  // Get only builds the path; it must not create the folder.
  EXPECT_FALSE(std::filesystem::exists(home_ + "Documents")) << "never created";
}

// The object is built before any variable changes, so the checks show Get reads the environment
// and user-dirs.dirs again on each call.
TEST_F(SpecialFoldersTest, EnvironmentAndUserDirsAreReadAtEachCall) {
  posix::XdgSpecialFolders folders;
  const std::string data = testing::MakeTempFolder("data");
  const std::string config = testing::MakeTempFolder("config");
  env_.Set("XDG_DATA_HOME", data.c_str());
  // A relative XDG_STATE_HOME is ignored and LocalAppData falls back to .local/state/ under HOME.
  env_.Set("XDG_STATE_HOME", "relative/is/ignored");
  env_.Set("XDG_CONFIG_HOME", config.c_str());
  // Read from XDG_CONFIG_HOME: $HOME expands, an absolute path is taken as is, and the relative
  // Pictures entry is rejected, so that folder keeps its default.
  std::ofstream(config + "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      << "XDG_MUSIC_DIR=\"/srv/music\"\n"
      << "XDG_PICTURES_DIR=\"Bilder\"\n";
  EXPECT_EQ(folders.Get(SpecialFolder::AppData), data);
  EXPECT_NE(folders.Get(SpecialFolder::LocalAppData).find(".local/state/"), std::string::npos);
  EXPECT_EQ(folders.Get(SpecialFolder::Personal), home_ + "Dokumente/");
  EXPECT_EQ(folders.Get(SpecialFolder::MyMusic), "/srv/music/");
  EXPECT_NE(folders.Get(SpecialFolder::MyPictures).find("/Pictures/"), std::string::npos)
      << "a relative value is not valid";
  // A new XDG_DATA_HOME after earlier calls changes the answer at once.
  const std::string other = testing::MakeTempFolder("data2");
  env_.Set("XDG_DATA_HOME", other.c_str());
  EXPECT_EQ(folders.Get(SpecialFolder::AppData), other);
}

// Expected: indented comment lines are skipped, spaces around '=' and a trailing \r are allowed,
// the name must match whole, $HOME alone expands to the home argument with no slash added, and a
// missing name gives "".
TEST(UserDirsTest, ParsesAssignments) {
  const char* text =
      "  # comment XDG_MUSIC_DIR=\"/no\"\n"
      "XDG_MUSIC_DIR = \"$HOME/Musik\"\r\n"
      "XDG_MUSIC_DIRX=\"/wrong\"\n"
      "XDG_VIDEOS_DIR=\"$HOME\"\n";
  EXPECT_EQ(posix::ParseUserDir(text, "XDG_MUSIC_DIR", "/home/u"), "/home/u/Musik");
  EXPECT_EQ(posix::ParseUserDir(text, "XDG_VIDEOS_DIR", "/home/u"), "/home/u");
  EXPECT_EQ(posix::ParseUserDir(text, "XDG_PICTURES_DIR", "/home/u"), "");
}

TEST(CommonFolderTest, UsedOnlyWhenTheWriteProbePasses) {
  const std::string root = testing::MakeTempFolder("common");
  EXPECT_EQ(posix::XdgSpecialFolders(root).Get(SpecialFolder::CommonAppData), root);
  // The probe leaves nothing behind in the root.
  EXPECT_TRUE(std::filesystem::is_empty(root)) << "the probe file is removed";
  // A regular file in the way fails even for root.
  std::ofstream(root + "file") << "x";
  EXPECT_EQ(posix::XdgSpecialFolders(root + "file/games").Get(SpecialFolder::CommonAppData), "");
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest()
      : shell_([this](const std::vector<std::string>& argv) {
          spawned_.push_back(argv);
          return true;
        }) {}
  void SetUp() override {
    saved_ = paths::ApplicationFolder();
    app_ = testing::MakeTempFolder("shellapp");
    paths::SetApplicationFolder(app_);
  }
  void TearDown() override { paths::SetApplicationFolder(saved_); }
  std::vector<std::vector<std::string>> spawned_;
  posix::SpawnShell shell_;
  std::string app_, saved_;
};

// Each target reaches xdg-open as a single argv element with no shell quoting, so spaces and shell
// characters in a URL stay as written. The relative path "docs\\Manual; echo hi.pdf" resolves
// under the application folder: "docs" matches the existing "Docs", the backslash becomes '/', and
// the file part is kept as given.
TEST_F(ShellTest, OpensTargetsAsOneArgumentOfXdgOpen) {
  std::filesystem::create_directories(app_ + "Docs");
  using V = std::vector<std::string>;
  const std::pair<std::string, V> cases[] = {
      {"http://example.com/a b?q=1;rm -rf ~ `x` $(y)",
       V{"xdg-open", "http://example.com/a b?q=1;rm -rf ~ `x` $(y)"}},
      {"https://example.com/setup.exe", V{"xdg-open", "https://example.com/setup.exe"}},
      {"mailto:someone@example.com", V{"xdg-open", "mailto:someone@example.com"}},
      {"docs\\Manual; echo hi.pdf", V{"xdg-open", app_ + "Docs/Manual; echo hi.pdf"}},
  };
  for (const auto& [target, argv] : cases) {
    spawned_.clear();
    EXPECT_TRUE(shell_.Open(target));
    ASSERT_EQ(spawned_.size(), 1u);
    EXPECT_EQ(spawned_[0], argv);
  }
}

TEST_F(ShellTest, RefusesWindowsProgramsWithAWarning) {
  for (const char* target : {"setup.exe", "data\\Install.EXE", "run.bat", "x.cmd", "y.com",
                             "saver.scr", "evil.exe. ", "file:///tmp/setup.exe"}) {
    testing::LogCapture log;
    EXPECT_FALSE(shell_.Open(target)) << target;
    EXPECT_FALSE(shell_.StartProcess(target, "/s")) << target;
    // Two: one warning from Open and one from StartProcess.
    EXPECT_EQ(log.Count("Warning: Refused to start a Windows program"), 2) << target;
  }
  EXPECT_TRUE(spawned_.empty());
  // Only the last component's extension counts.
  EXPECT_FALSE(posix::IsWindowsProgram("archive.exe/readme"));
  EXPECT_FALSE(posix::IsWindowsProgram("notes.txt"));
  EXPECT_FALSE(shell_.Open(""));
}

// "; exit 1" is just an argument to true, not shell code, so the spawn succeeds; a missing program
// fails with one log line naming it, and an empty argv fails.
TEST(SpawnTest, StartsAProgramWithoutAShell) {
  EXPECT_TRUE(posix::SpawnDetached({"true", "; exit 1"}));
  testing::LogCapture log;
  EXPECT_FALSE(posix::SpawnDetached({"no-such-program-here"}));
  EXPECT_EQ(log.Count("Can't start no-such-program-here"), 1);
  EXPECT_FALSE(posix::SpawnDetached({}));
}

// Every call returns false and logs exactly one line; the wallpaper line names the file and the
// .exe screen saver gets the Windows-program warning.
TEST(DesktopTest, ChangesNothingAndSaysSo) {
  posix::LoggingDesktop desktop;
  testing::LogCapture log;
  EXPECT_FALSE(desktop.SetWallpaper("/home/u/Documents/wall.bmp"));
  EXPECT_FALSE(desktop.SetScreenSaver("saver.scr"));
  EXPECT_FALSE(desktop.SetScreenSaver("saver.exe"));
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.Count("wall.bmp"), 1);
  EXPECT_EQ(log.Count("Warning: Refused to start a Windows program: saver.exe"), 1);
}

}  // namespace
}  // namespace port::os
