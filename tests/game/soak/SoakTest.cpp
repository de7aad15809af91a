// The game of the data folder played by random mouse and key input for a
// fixed number of frames, headless on the real kernel: no crash (the build
// checks every access), no Error row, and no growth of the heap once the
// game has warmed up. The short form runs here; tools/soak.sh runs a long one
// (SOAK_FRAMES, SOAK_SEED).
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using port::os::PlatformMsg;

}  // namespace
}  // namespace game_app_test

// The sanitizers' count of the heap in use; absent from a build without them.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace game_app_test {
namespace {

size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Keys a player may press; not the console's key (its text is run as a
// script, so random text there is a script error the input caused).
constexpr int kKeys[] = {0x1B, 0x0D, 0x20, 0x08, 0x09, 0x25, 0x26, 0x27, 0x28, 'A', 'E', 'N', 'Q', 'S', 'Z', '1', '5'};

// The game whose frames push random input first and end after a count.
class SoakApp : public GameApp {
 public:
  bool Frame(float dt) override {
    if (onFrame) onFrame(frames);
    ++frames;
    const bool result = GameApp::Frame(dt);
    if (frames >= frameLimit) mQuit = true;
    return result;
  }
  int frames = 0;
  int frameLimit = 0;
  std::function<void(int)> onFrame;
};

class Soak : public GameAppTest {
 protected:
  Soak() {
    namespace fs = std::filesystem;
    // The game's own data in place of the scripted stand-in.
    fs::remove_all(appFolder + "data");
    fs::copy(std::string(TEST_SOURCE_DIR) + "/../data", appFolder + "data", fs::copy_options::recursive);
    ResetScriptHost();
    RegisterStartupBindings();
    // The game's scripts name their files from the working folder, as the
    // program makes it the application folder.
    savedWorkingFolder = fs::current_path();
    fs::current_path(appFolder);
  }
  ~Soak() override { std::filesystem::current_path(savedWorkingFolder); }

  void PushRandomInput(std::mt19937& random) {
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    if (chance(50)) {
      mouseX = std::uniform_int_distribution<int>(0, 1023)(random);
      mouseY = std::uniform_int_distribution<int>(0, 767)(random);
      events.PushMouse(PlatformMsg::MouseMove, mouseX, mouseY);
    }
    if (chance(12)) {
      const int button = chance(80) ? 1 : 2;
      events.PushMouse(PlatformMsg::ButtonDown, mouseX, mouseY, button);
      events.PushMouse(PlatformMsg::ButtonUp, mouseX, mouseY, button);
    }
    if (chance(2)) {
      PlatformMsg wheel;
      wheel.type = PlatformMsg::Wheel;
      wheel.x = mouseX;
      wheel.y = mouseY;
      wheel.wheel = chance(50) ? 120 : -120;
      events.Push(wheel);
    }
    if (chance(5)) {
      const int key = kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random)];
      const uint8_t ch = key >= 0x20 ? static_cast<uint8_t>(key) : 0;
      events.PushKey(PlatformMsg::KeyDown, key, ch);
      events.PushKey(PlatformMsg::KeyUp, key, ch);
    }
  }

  int mouseX = 512, mouseY = 384;
  std::filesystem::path savedWorkingFolder;
};

TEST_F(Soak, RandomInputForAFixedNumberOfFramesLeavesNoErrorAndNoGrowth) {
  const int frameCount = FromEnvironment("SOAK_FRAMES", 900);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("SOAK_SEED", 0)) ?: std::random_device{}();
  SCOPED_TRACE("input from seed " + std::to_string(seed) + " (SOAK_SEED)");
  std::mt19937 random(seed);

  // The heap at the end of the warm-up (the first screens and their
  // textures loaded) and its highest point after it.
  const int warmUp = frameCount / 3;
  size_t warm = 0, highest = 0;
  {
    SoakApp app;
    app.frameLimit = frameCount;
    app.onFrame = [&](int frame) {
      clock.Advance(16);  // sixty frames a second of game time
      // The recording device keeps no frame but the current one.
      if (port::gfx::fake::RecordingDevice* device = graphics.lastDevice()) device->ClearRecords();
      PushRandomInput(random);
      const size_t now = HeapInUse();
      if (frame == warmUp) warm = now;
      if (frame > warmUp && now > highest) highest = now;
    };
    ASSERT_TRUE(app.Init());
    app.Run();
    std::printf("soak: %d frames of %d played (seed %u); heap %.1f MiB after the warm-up, at most %.1f MiB after it\n",
                app.frames, frameCount, seed, warm / 1048576.0, highest / 1048576.0);
  }
  EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
  // Screens load and free their textures as the input moves between them;
  // what one screen holds is far below this, a leak per frame far above it.
  constexpr size_t kAllowedGrowth = 24u << 20;
  if (highest > 0) {
    EXPECT_LT(highest, warm + kAllowedGrowth);
  }
}

}  // namespace
}  // namespace game_app_test
