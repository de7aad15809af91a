#include "port/os/SdlSubsystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "port/testing/LogCapture.h"

namespace port::os {
namespace {

// Sets (or, with nullptr, removes) environment variables for its lifetime.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
      value ? setenv(name, value, 1) : unsetenv(name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, old] : saved_) old.first ? setenv(name.c_str(), old.second.c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// With a display that cannot be opened SDL would start its invisible
// driver, and the game would run unseen; the video start fails instead and
// says why. Asked for by name (headless runs), that driver serves.
TEST(SdlSubsystemTest, ADisplayThatCannotBeOpenedFailsTheVideoStart) {
  ASSERT_EQ(0, SdlSubsystem::HoldCount(SdlSubsystem::Video));
  {
    ScopedEnvironment noDisplay({{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", ":4093"}, {"WAYLAND_DISPLAY", nullptr}});
    testing::LogCapture log;
    SdlSubsystem video(SdlSubsystem::Video);
    if (video.Ok()) {  // a console display (KMS) is a real one
      EXPECT_STRNE("offscreen", SDL_GetCurrentVideoDriver());
      EXPECT_STRNE("dummy", SDL_GetCurrentVideoDriver());
    } else {
      EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
      EXPECT_EQ(0, SdlSubsystem::HoldCount(SdlSubsystem::Video));
      EXPECT_EQ(1, log.Count("The display \":4093\" cannot be opened."));
    }
  }
  ScopedEnvironment headless({{"SDL_VIDEODRIVER", "offscreen"}});
  SdlSubsystem video(SdlSubsystem::Video);
  EXPECT_TRUE(video.Ok());
  EXPECT_STREQ("offscreen", SDL_GetCurrentVideoDriver());
}

}  // namespace
}  // namespace port::os
