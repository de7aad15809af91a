/*
 * Binds the desktop functions into the script host, with a fake display and a recording desktop
 * standing in for the system. Scripts then call each overload, and the test checks which paths
 * reached the desktop, that a bad call becomes one script error, and that later chunks still run.
 */
#include "platform/DesktopIntegration.h"
#include "port/os/Paths.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/RecordingDesktop.h"
#include "port/testing/ScopedServices.h"
#include "tests/framework/script/ScriptTestSupport.h"

bool BindDesktopIntegration();

namespace {

using script_test::ScriptHostTest;

TEST_F(ScriptHostTest, DesktopFunctionsReachTheDesktopWithEachOverload) {
  port::testing::ScopedServices services;
  port::os::fake::FakeDisplayInfo display;
  // The desktop mode sets the size suffix: the one-name form turns 'wall' into
  // "wall-1024x768.bmp".
  display.desktop = port::os::fake::FakeDisplayInfo::Mode(1024, 768);
  port::os::fake::RecordingDesktop desktop;
  services->display = &display;
  services->desktop = &desktop;
  // The registrar is added before the host instance is taken.
  ScriptRegistrars::Instance().Add(&BindDesktopIntegration);
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();

  host.DoString("SetSystemWallpaper('wall') SetSystemWallpaper('a.bmp', 'b.bmp', 'c.bmp', 'd.bmp')");
  host.DoString("SetSystemScreenSaver('saver.scr')");
  host.DoString("converted = tostring(SetSystemWallpaper('no-such-4x3.png', 'no-such-wide.png'))");
  host.DoString("SetSystemWallpaper(1, 2, 3)");  // no such form: a script error
  host.DoString("after = 'still running'");

  const std::string folder = port::os::paths::NativePath(GetModuleFolder());
  // Of the four-name call, only "a.bmp" is expected to be recorded.
  EXPECT_EQ(desktop.wallpapers, (std::vector<std::string>{folder + "wall-1024x768.bmp", folder + "a.bmp"}));
  EXPECT_EQ(desktop.screenSavers, std::vector<std::string>{folder + "saver.scr"});
  const auto errors = ErrorRows();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SetSystemWallpaper"), std::string::npos) << errors[0];
  EXPECT_EQ(GlobalText("converted"), "false");  // the two-image form answers whether it worked
  EXPECT_EQ(GlobalText("after"), "still running");
}

}  // namespace
