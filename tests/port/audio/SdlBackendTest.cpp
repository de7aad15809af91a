// The SDL back end: a device opens under the dummy driver and its thread
// mixes; a driver that does not exist gives no device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "port/audio/MixingFactory.h"
#include "port/audio/sdl/SdlBackend.h"
#include "port/os/SdlSubsystem.h"
#include "port/testing/AudioFixtures.h"
#include "port/testing/Headless.h"
#include "port/testing/LogCapture.h"

namespace {

using namespace port::audio;

// The factory is built around SdlBackend::Open, so OpenDevice goes through SDL. The empty first
// argument and "global=false" come back unchanged from parameters(), as the next check shows.
TEST(SdlBackendTest, OpensUnderTheDummyDriverAndMixesOnItsThread) {
  MixingFactory factory(SdlBackend::Open);
  DevicePtr device = factory.OpenDevice("", "global=false");
  ASSERT_TRUE(device) << "SDL_AUDIODRIVER=dummy gives a device";
  EXPECT_EQ(device->parameters(), "global=false");
  const std::string path = port::testing::MakeTempFolder("sdl") + "tone.wav";
  port::testing::WriteBytes(path, port::testing::WavBytes(44100, 1, 16, port::testing::Level(4410, 1, 0.5f)));
  OutputStreamPtr stream = factory.OpenSound(device, factory.OpenSampleSource(path, 0), false);
  ASSERT_TRUE(stream);
  stream->setRepeat(true);
  stream->play();
  // The output's own thread moves the position; this waits for it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The wait is capped at ten seconds, so an output thread that never starts fails the EXPECT_GT
  // below instead of hanging the test.
  while (stream->getPosition() == 0 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(stream->getPosition(), 0);
  // The stream is dropped before the device that made it. The zero count after both are gone shows
  // that the audio subsystem closes when its last holder goes.
  stream.reset();
  device.reset();
  EXPECT_EQ(port::os::SdlSubsystem::HoldCount(port::os::SdlSubsystem::Audio), 0) << "closed with its last holder";
}

TEST(SdlBackendTest, AnUnknownDriverGivesNoDevice) {
  // The value is copied into a std::string before setenv runs, because setenv may overwrite the
  // string that getenv returned.
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string restore = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  // The capture starts before the factory exists, so the message logged for the failed open is
  // counted under "audio".
  port::testing::LogCapture log;
  MixingFactory factory(SdlBackend::Open);
  EXPECT_FALSE(factory.OpenDevice("", "global=false"));
  // A failed open leaves no hold on SDL's audio subsystem.
  EXPECT_EQ(port::os::SdlSubsystem::HoldCount(port::os::SdlSubsystem::Audio), 0);
  EXPECT_GE(log.Count("audio"), 1);
  setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
}

}  // namespace
