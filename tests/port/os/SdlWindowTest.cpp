// The one test of the real window, on the offscreen video driver.
#include "port/os/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "port/os/Paths.h"
#include "port/os/SdlSubsystem.h"
#include "port/os/sdl/ResourceImage.h"
#include "port/os/sdl/SdlEventSource.h"
#include "port/testing/Headless.h"

namespace port::os::sdl {
namespace {

TEST(SdlWindowTest, CreatePlaceShowHideAndDestroy) {
  // The application folder is global; it is saved here and set back after the window is gone, so
  // later tests see the old one.
  const std::string savedApp = paths::ApplicationFolder();
  const std::string app = testing::MakeTempFolder("winapp");
  paths::SetApplicationFolder(app);
  {
    SdlWindow window;
    EXPECT_FALSE(window.Exists());
    EXPECT_EQ(window.Native(), nullptr);
    // The title is passed in the game's code page (0xE9 for é) and must reach SDL as UTF-8 (0xC3
    // 0xA9); a requested 0x0 size becomes 1 wide.
    ASSERT_TRUE(window.Create("Ombrisca \xE9t\xE9", 0, 0)) << SDL_GetError();
    EXPECT_GE(SdlSubsystem::HoldCount(SdlSubsystem::Video), 1);
    SDL_Window* w = reinterpret_cast<SDL_Window*>(window.Native());
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Ombrisca \xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(window.ClientSize().x, 1) << "no 0x0 window";

    // The rectangle is left, top, right, bottom: 650 - 10 = 640 wide and 500 - 20 = 480 high,
    // which is the client size expected.
    EXPECT_TRUE(window.SetMode(WindowMode::Windowed, IntRect{10, 20, 650, 500}, false));
    EXPECT_EQ(window.ClientSize().x, 640);
    EXPECT_EQ(window.ClientSize().y, 480);
    window.Show();
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    // The full-screen results are not checked here; what matters is that a later switch back to
    // windowed clears the full-screen flag and sets the new size.
    window.SetMode(WindowMode::FullScreen, IntRect{0, 0, 1024, 768}, true);
    window.SetMode(WindowMode::ScaledFullScreen, IntRect{0, 0, 1024, 768}, true);
    EXPECT_TRUE(window.SetMode(WindowMode::Windowed, IntRect{0, 0, 800, 600}, false));
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(window.ClientSize().x, 800);
    window.Hide();
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);

    // Back buffer 400x300 in an 800x600 window: client coordinates halve.
    window.SetBackBufferSize(400, 300);
    // Converting to the screen and back must return the same point, so the two conversions must
    // use the same scale.
    Point screen = window.ClientToScreen(Point{100, 50});
    Point back = window.ScreenToClient(screen);
    EXPECT_EQ((std::pair{back.x, back.y}), (std::pair{100, 50}));

    // Cursor images stand in for the resources: data folder first, then the
    // application folder. The offscreen driver has no cursors, so handles
    // stay 0 (the arrow) there; the calls must still be safe.
    EXPECT_EQ(window.LoadCursorResource(102), 0u);
    std::filesystem::create_directories(app + "data");
    // Blank images whose widths tell which file was read.
    auto save = [](int w, int h, const std::string& path) {
      SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_EQ(SDL_SaveBMP(img, path.c_str()), 0);
      SDL_FreeSurface(img);
    };
    save(16, 16, app + "data/104.bmp");
    save(32, 24, app + "104.bmp");
    save(8, 8, app + "105.bmp");
    // Image 104 exists in both folders, and its width of 16 shows that the data folder's copy won.
    // Image 105 exists only in the application folder, so its width is 8.
    for (auto [name, w] : {std::pair{"104", 16}, {"105", 8}}) {
      SDL_Surface* s = LoadResourceImage(name);
      ASSERT_NE(s, nullptr) << name;
      EXPECT_EQ(s->w, w) << name;
      SDL_FreeSurface(s);
    }
    EXPECT_EQ(LoadResourceImage("106"), nullptr);
    const CursorHandle loaded = window.LoadCursorResource(104);
    uint32_t pixels[4 * 4];
    std::fill(std::begin(pixels), std::end(pixels), 0xFF00FF00u);
    const CursorHandle made = window.CreateColorCursor(pixels, 4, 4, 1, 1);
    window.SetCursor(made);
    window.ShowCursor(false);
    window.ShowCursor(true);
    window.FreeCursor(made);
    window.FreeCursor(loaded);
    window.SetIcon("101");  // no image: the default icon stays

    // A key press and its text arrive as one message through the real queue.
    SdlEventSource events(&window);
    // Empties the queue of whatever window creation posted, so only the two pushed events are read
    // below.
    PlatformMsg m;
    while (events.Poll(m)) {
    }
    // Scancode E with symbol 'e' gives the virtual key 'E'. The UTF-8 text that follows must be
    // folded into that KeyDown as 0xE9 and removed from SDL's queue.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(w);
    key.key.keysym.scancode = SDL_SCANCODE_E;
    key.key.keysym.sym = 'e';
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(w);
    std::strcpy(text.text.text, "\xC3\xA9");
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    bool gotKey = false;
    while (events.Poll(m)) {
      if (m.type == PlatformMsg::KeyDown) {
        gotKey = true;
        EXPECT_EQ(m.vk, 'E');
        EXPECT_EQ(m.ch, 0xE9);
      }
    }
    EXPECT_TRUE(gotKey);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT), 0);

    window.Destroy();
    EXPECT_FALSE(window.Exists());
    // Once the window is destroyed, the source gives no more messages.
    EXPECT_FALSE(events.Poll(m));
  }
  EXPECT_EQ(SdlSubsystem::HoldCount(SdlSubsystem::Video), 0) << "released with the window";
  paths::SetApplicationFolder(savedApp);
}

}  // namespace
}  // namespace port::os::sdl
