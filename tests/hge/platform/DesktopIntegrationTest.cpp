/*
 * Checks the desktop extras: choosing a wallpaper by screen size and shape, setting a screen saver
 * while refusing Windows programs, copying game files into the player's special folders, and
 * saving a PNG wallpaper as a bitmap. Fake display, desktop, shell and folder services are
 * installed through ScopedServices. The application folder and GameLog point at temp folders, and
 * the text log is captured through the log sink. Each test checks both the text log and the rows
 * in Log.html, since failures are meant to reach the text log only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlatformFixtures.h"
#include "platform/DesktopIntegration.h"
#include "platform/GameLog.h"
#include "port/gfx/Image.h"
#include "port/os/Paths.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/RecordingDesktop.h"
#include "port/os/fake/RecordingShell.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "port/testing/Headless.h"
#include "port/testing/ImageFixtures.h"
#include "port/testing/ScopedServices.h"

namespace {

namespace fs = std::filesystem;
using platform_test::CountOf;
using platform_test::ReadFile;
using platform_test::WriteFile;
using port::os::SpecialFolder;

class DesktopIntegrationTest : public ::testing::Test {
 protected:
  // The fakes are installed for each test. The application folder and log sink are saved here and
  // restored in TearDown, so other tests get them back.
  void SetUp() override {
    services_->display = &display_;
    services_->desktop = &desktop_;
    services_->shell = &shell_;
    services_->folders = &folders_;
    savedApp_ = port::os::paths::ApplicationFolder();
    app_ = port::testing::MakeTempFolder("desktop-app");
    port::os::paths::SetApplicationFolder(app_);
    logFolder_ = port::testing::MakeTempFolder("desktop-log");
    GameLog::Instance().SetFolder(logFolder_);
    savedSink_ = port::CurrentLogSink();
    port::SetLogSink([this](const std::string& line) { appLog_ += line + "\n"; });
  }
  void TearDown() override {
    port::SetLogSink(savedSink_);
    port::os::paths::SetApplicationFolder(savedApp_);
  }

  // The extras fail silently for the player: their failures reach the text
  // log only; Log.html has a row for a refused Windows program alone.
  int Warnings(const std::string& text) {
    // Matches the level word's closing markup directly followed by the text, so only Warning rows
    // whose text begins with it are counted.
    return CountOf(ReadFile(logFolder_ + "Log.html"), "Warning:</FONT>\n\t\t</STRONG></FONT>" + text);
  }
  int AppLogLines(const std::string& text) { return CountOf(appLog_, text); }
  // Rows end their level word with </STRONG></FONT>; the start block's stamp closes in the other
  // order, so only rows are counted.
  int AllRows() { return CountOf(ReadFile(logFolder_ + "Log.html"), "</STRONG></FONT>"); }

  port::testing::ScopedServices services_;
  port::os::fake::FakeDisplayInfo display_;
  port::os::fake::RecordingDesktop desktop_;
  port::os::fake::RecordingShell shell_;
  port::os::fake::TempSpecialFolders folders_;
  // app_ and logFolder_ are joined straight onto relative names, so they end with a path
  // separator.
  std::string savedApp_, app_, logFolder_, appLog_;
  port::LogSink savedSink_;
};

// 1280x1024 (1.25) and 1920x1080 count as wide. Of the 4:3 screens, 1600x1200 is above 1024x768
// and takes "larger", and 800x600 takes "smaller". Only exactly 1024x768 takes "1024".
TEST_F(DesktopIntegrationTest, WallpaperIsChosenByTheScreen) {
  struct Case {
    int width, height;
    const char* suffix;
    const char* chosen;
  } cases[] = {
      {1280, 1024, "-1280x800.bmp", "wide"},     // 1.25 is not 4:3
      {1920, 1080, "-1280x800.bmp", "wide"},
      {1600, 1200, "-1280x960.bmp", "larger"},
      {800, 600, "-800x600.bmp", "smaller"},
      {1024, 768, "-1024x768.bmp", "1024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    display_.desktop = port::os::fake::FakeDisplayInfo::Mode(c.width, c.height);
    desktop_.wallpapers.clear();
    // With one argument, the base name gets a "-WxH.bmp" suffix for the chosen screen class and is
    // resolved under the application folder.
    SetSystemWallpaper("data/Extras/Wallpaper");
    SetSystemWallpaper("1024", "smaller", "larger", "wide");
    ASSERT_EQ(2u, desktop_.wallpapers.size());
    EXPECT_EQ(app_ + "data/Extras/Wallpaper" + c.suffix, desktop_.wallpapers[0]);
    EXPECT_EQ(app_ + c.chosen, desktop_.wallpapers[1]);
  }
  // The refusal shows up as one text-log line and adds no row to Log.html.
  desktop_.result = false;  // a desktop that cannot take a wallpaper
  SetSystemWallpaper("x");
  EXPECT_EQ(1, AppLogLines("Unable to set the desktop wallpaper: "));
  EXPECT_EQ(0, AllRows());
}

TEST_F(DesktopIntegrationTest, ScreenSaverProgramsAreNeverStarted) {
  // An .EXE is neither started through the shell nor set as the saver. It is the one refusal that
  // writes a Warning row to Log.html.
  SetSystemScreenSaver("data/Extras/saver.EXE");
  EXPECT_TRUE(shell_.started.empty());
  EXPECT_TRUE(desktop_.screenSavers.empty());
  EXPECT_EQ(1, Warnings("A Windows program cannot be started as a screen saver: data/Extras/saver.EXE"));

  SetSystemScreenSaver("data/Extras/saver.scr");
  ASSERT_EQ(1u, desktop_.screenSavers.size());
  EXPECT_EQ(app_ + "data/Extras/saver.scr", desktop_.screenSavers[0]);
  EXPECT_TRUE(shell_.started.empty());
  desktop_.result = false;
  SetSystemScreenSaver("data/Extras/saver.scr");
  EXPECT_EQ(1, AppLogLines("Unable to set the screen saver: data/Extras/saver.scr"));
  // The single row is the earlier .EXE warning; the failed .scr went to the text log only.
  EXPECT_EQ(1, AllRows());
}

TEST_F(DesktopIntegrationTest, CopiesIntoThePlayersFolders) {
  fs::create_directories(app_ + "Data/Extras");
  WriteFile(app_ + "Data/Extras/Song.ogg", "new song");
  const std::string pictures = folders_.folders[SpecialFolder::MyPictures];
  WriteFile(pictures + "cover.ogg", "old");

  // The source is found regardless of letter case and backslashes, so data\extras\song.ogg reaches
  // Data/Extras/Song.ogg. The existing cover.ogg is overwritten.
  SaveResourceIntoMyPicturesFolder("data\\extras\\song.ogg", "cover.ogg");  // replaces
  SaveResourceIntoMyMusicFolder("data/extras/song.ogg", "Song.ogg");
  SaveResourceIntoMyDocumetsFolder("data/extras/song.ogg", "Song.ogg");
  EXPECT_EQ("new song", ReadFile(pictures + "cover.ogg"));
  EXPECT_EQ("new song", ReadFile(folders_.folders[SpecialFolder::MyMusic] + "Song.ogg"));
  EXPECT_EQ("new song", ReadFile(folders_.folders[SpecialFolder::Personal] + "Song.ogg"));
  EXPECT_EQ(0, AppLogLines("Unable to copy"));

  struct Refused {
    const char* source;
    const char* target;
  } refused[] = {{"data/extras/song.ogg", "../escaped.ogg"},
                 {"data/extras/song.ogg", "/tmp/escaped.ogg"},
                 {"data/extras/missing.ogg", "missing.ogg"}};
  // A target climbing out with "..", an absolute target and a missing source are each refused,
  // with one "Unable to copy" line each.
  for (const Refused& r : refused) SaveResourceIntoMyMusicFolder(r.source, r.target);
  // This is where ../escaped.ogg would land if the climb out of the music folder were allowed.
  EXPECT_FALSE(fs::exists(fs::path(folders_.folders[SpecialFolder::MyMusic]).parent_path().parent_path() /
                          "escaped.ogg"));
  EXPECT_FALSE(fs::exists(folders_.folders[SpecialFolder::MyMusic] + "missing.ogg"));
  EXPECT_EQ(3, AppLogLines("Unable to copy data/extras/"));
  EXPECT_EQ(0, AllRows());

  // The folder is not created when the system lacks it.
  fs::remove_all(folders_.folders[SpecialFolder::MyMusic]);
  // When the special folder is missing, the copy fails instead of creating the folder.
  EXPECT_FALSE(CopyResourceToSpecialFolder("data/extras/song.ogg", "Song.ogg", SpecialFolder::MyMusic));
  EXPECT_FALSE(fs::exists(folders_.folders[SpecialFolder::MyMusic]));
}

// The 3x2 picture is chosen for the 1024x768 screen and the 4x1 one for 1920x1080. The chosen PNG
// is saved as a .bmp in Documents, and that file is set as the wallpaper.
TEST_F(DesktopIntegrationTest, TwoImageWallpaperIsSavedAsABitmapAndSet) {
  fs::create_directories(app_ + "data/Extras");
  const std::vector<uint32_t> square = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000};
  const std::vector<uint8_t> png = port::testing::PngBytes(3, 2, square);
  WriteFile(app_ + "data/Extras/Wall43.png", std::string(png.begin(), png.end()));
  const std::vector<uint8_t> wide = port::testing::PngBytes(4, 1, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C});
  WriteFile(app_ + "data/Extras/Wide.png", std::string(wide.begin(), wide.end()));
  const std::string documents = folders_.folders[SpecialFolder::Personal];

  display_.desktop = port::os::fake::FakeDisplayInfo::Mode(1024, 768);
  ASSERT_TRUE(SetSystemWallpaper("data/Extras/Wall43.png", "data/Extras/Wide.png"));
  ASSERT_EQ(1u, desktop_.wallpapers.size());
  EXPECT_EQ(documents + "Wall43.bmp", desktop_.wallpapers[0]);
  const std::string bmp = ReadFile(documents + "Wall43.bmp");
  port::gfx::DecodedImage image;
  ASSERT_EQ(port::gfx::result::Ok, port::gfx::DecodeImage(bmp.data(), bmp.size(), false, &image));
  ASSERT_EQ(3, image.width);
  ASSERT_EQ(2, image.height);
  for (size_t i = 0; i < square.size(); ++i) {
    const uint8_t* texel = &image.bgra[i * 4];
    // The decoded texels are B, G, R, A bytes, so 0xFFFF0000 comes back as texel[2] = 0xFF and the
    // rest 0, rebuilt as 0xFF0000, with alpha masked off.
    EXPECT_EQ(square[i] & 0xFFFFFF, static_cast<uint32_t>(texel[2] << 16 | texel[1] << 8 | texel[0])) << i;
  }

  // The player's own file of that name is kept; the same picture again is not copied twice.
  WriteFile(documents + "Wide.bmp", "the player's own picture");
  display_.desktop = port::os::fake::FakeDisplayInfo::Mode(1920, 1080);
  ASSERT_TRUE(SetSystemWallpaper("data/Extras/Wall43.png", "data/Extras/Wide.png"));
  ASSERT_TRUE(SetSystemWallpaper("data/Extras/Wall43.png", "data/Extras/Wide.png"));
  // Wide.bmp belongs to the player, so the picture goes to Wide-2.bmp. The second call finds that
  // same picture there and reuses it, so no Wide-3.bmp is made.
  EXPECT_EQ(documents + "Wide-2.bmp", desktop_.wallpapers.back());
  EXPECT_EQ("the player's own picture", ReadFile(documents + "Wide.bmp"));
  EXPECT_FALSE(fs::exists(documents + "Wide-3.bmp"));

  // Without a Documents folder the save folder takes the picture.
  folders_.folders[SpecialFolder::Personal] = "";
  ASSERT_TRUE(SetSystemWallpaper("data/Extras/Wall43.png", "data/Extras/Wide.png"));
  EXPECT_EQ(logFolder_ + "Wide.bmp", desktop_.wallpapers.back());

  const size_t set = desktop_.wallpapers.size();
  // Neither call sets a wallpaper. The undecodable file costs one text-log line and no Log.html
  // row.
  EXPECT_FALSE(SetSystemWallpaper("data/Extras/none.png", "data/Extras/neither.png"));
  WriteFile(app_ + "data/Extras/Broken.png", "not a picture");
  EXPECT_FALSE(SetSystemWallpaper("data/Extras/none.png", "data/Extras/Broken.png"));
  EXPECT_EQ(1, AppLogLines("Unable to read the wallpaper image data/Extras/Broken.png"));
  EXPECT_EQ(0, AllRows());
  EXPECT_EQ(set, desktop_.wallpapers.size());
}

}  // namespace
