// The kernel on the real window, event source and graphics device (offscreen
// video driver), with a manual clock and a display that lists modes: the
// offscreen driver lists none, and full screen needs one of the logical size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hge/HGE_Impl.h"
#include "port/os/Events.h"
#include "port/os/Window.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace {

// Frame is passed as a plain function pointer, so its state has to live in globals.
HGE_Impl* gKernel = nullptr;
int gFrames = 0;
std::vector<std::string> gSteps;

std::string Size() {
  const auto size = port::Services().window->ClientSize();
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// Frame 1 records the windowed size and goes full screen, frame 2 records the mode and goes back,
// and frame 3 records the size and sends a close. Returning true after frame 100 keeps a close
// that fails to stop the loop from hanging the test.
bool Frame() {
  switch (++gFrames) {
    case 1:
      gSteps.push_back("windowed " + Size());
      EXPECT_TRUE(gKernel->ToggleFullScreen());
      break;
    case 2:
      gSteps.push_back(gKernel->GetBoolState(Windowed) ? "windowed" : "full screen");
      EXPECT_TRUE(gKernel->ToggleFullScreen());
      break;
    case 3: {
      gSteps.push_back("windowed " + Size());
      port::os::PlatformMsg close;
      close.type = port::os::PlatformMsg::Close;
      gKernel->WindowProc(close);  // as the close box sends it
      break;
    }
    default:
      return gFrames > 100;  // the close must end the loop before this
  }
  return false;
}

TEST(RealWindow, OpensTogglesAndCloses) {
  port::testing::ScopedServices services;
  // The real services are installed first, then the clock and display are swapped for fakes. The
  // offscreen driver lists no modes, so the fake display has to provide one for full screen.
  port::InstallRealServices();
  port::os::fake::ManualClock clock;
  clock.autoAdvanceMs = 1;
  services->clock = &clock;
  port::os::fake::FakeDisplayInfo display;
  services->display = &display;
  const std::string folder = port::testing::MakeTempFolder("real-window");

  gKernel = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
  gKernel->SetStringState(LogFile, (folder + "app.log").c_str());
  gKernel->SetStringState(Title, "Kernel test");
  gKernel->SetBoolState(UseSound, false);
  gKernel->SetBoolState(Windowed, true);
  gKernel->SetIntState(ScreenWidth, 800);
  gKernel->SetIntState(ScreenHeight, 600);
  gKernel->SetCallbackState(FrameCallback, Frame);

  ASSERT_TRUE(gKernel->System_Initiate()) << gKernel->GetErrorText();
  EXPECT_TRUE(port::Services().window->Exists());
  EXPECT_NE(gKernel->GetWindowState(WindowHandleState), nullptr);
  EXPECT_TRUE(gKernel->System_Start());

  // Exactly three frames shows that the close sent in frame 3 ended the loop at once.
  EXPECT_EQ(gFrames, 3);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"windowed 800x600", "full screen", "windowed 800x600"}));
  EXPECT_FALSE(gKernel->IsActive());

  gKernel->Shutdown();
  EXPECT_FALSE(port::Services().window->Exists());
  gKernel->Release();
  EXPECT_EQ(pHGE, nullptr);

  std::ifstream log(folder + "app.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // The run must leave no warning or error rows in the log.
  EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERORR"), std::string::npos) << text;
  EXPECT_NE(text.find("The End."), std::string::npos);
}

}  // namespace
