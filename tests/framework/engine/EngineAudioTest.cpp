// The audio manager in the engine's life: made with its device before the
// window, reported after it with the volumes from the settings, updated each
// frame, deleted before the kernel; silent with a warning when there is no
// device; music paused while the window is away.
#include <cstdlib>

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CMusicTrack.h"
#include "port/audio/MixingFactory.h"
#include "port/audio/sdl/SdlBackend.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using port::os::PlatformMsg;
const char kNoSoundCard[] = "Warning/Sound Card not detected. The game will continue without audio.";

TEST_F(EngineTest, TheDeviceOpensFirstAndTheVolumesComeFromTheSettings) {
  struct Case {
    const char* ini;
    float sound, music;
  };
  const Case cases[] = {
      {"[SYSTEM]\nWindowed=1\n", 1.0f, 0.8f},
      {"[SYSTEM]\nWindowed=1\nSoundVolume=0.5\nMusicVolume=0.25\n", 0.5f, 0.25f},
      {"[SYSTEM]\nWindowed=1\nSoundVolume=3\nMusicVolume=-1\n", 1.0f, 0.0f},
      {"[SYSTEM]\nWindowed=1\nSoundVolume=nan\nMusicVolume=inf\n", 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    port::os::paths::Remove(saveFolder + "app.ini");
    ShipIni(c.ini);
    audio.devicesOpened.clear();
    Kestrum::CApplication app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(audio.devicesOpened, std::vector<std::string>{"|global=false"});
    AudioManager* manager = app.GetAudioManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->HasDevice());
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), c.sound);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), c.music);
    EXPECT_TRUE(Boxes().empty());
  }
}

// No device: one box, the warning lines, the volumes untouched, and a run
// that goes on silent. Once with the recording library refusing, once with
// the real one on an audio driver that does not exist.
TEST_F(EngineTest, WithoutADeviceTheGameWarnsOnceAndRunsSilent) {
  port::audio::MixingFactory real(port::audio::SdlBackend::Open);
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = saved ? saved : "";
  for (bool realLibrary : {false, true}) {
    SCOPED_TRACE(realLibrary ? "SDL_AUDIODRIVER=nosuchdriver" : "no device from the library");
    if (realLibrary) {
      services->audio = &real;
      setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    } else {
      audio.noDevice = true;
    }
    port::os::paths::Remove(saveFolder + "app.ini");
    port::os::paths::Remove(saveFolder + "Log.html");
    GameLog::Instance().StartSession();
    boxes.shown.clear();
    ShipIni("[SYSTEM]\nWindowed=1\nSoundVolume=0.5\nMusicVolume=0.25\n");
    {
      TestApp app;
      Configure(app);
      ASSERT_TRUE(app.Init());
      EXPECT_EQ(Boxes(), std::vector<std::string>{kNoSoundCard});
      AudioManager* manager = app.GetAudioManager();
      ASSERT_NE(manager, nullptr);
      EXPECT_FALSE(manager->HasDevice());
      EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 1.0f);
      EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.8f);
      EXPECT_TRUE(manager->LoadMusic("theme", "theme.ogg", 1.0f));
      manager->PlayMusic("theme", true);
      app.quitAfter = 3;
      app.Run();
      EXPECT_EQ(app.frames, 3);
    }
    // The platform's own diagnostic of the failed driver may come first.
    std::vector<std::string> lines = EngineLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("ERORR: SDL audio", 0) == 0; }),
                lines.end());
    const std::vector<std::string> expected = {
        "Production name: Teralune ( version: 7 )", "----HINT: HGE is created.",
        "----HINT: AudioManager is created.", "-WARNING: Audio device is NOT created."};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "----HINT: AudioManager is destroyed (0)."), lines.end());
    const std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: AudioManager is created."), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Warning: Audio device is NOT created."), rows.end());
  }
  setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
}

// Each frame updates the audio manager after the entities; teardown deletes
// it, with its tracks and device, before the kernel goes.
TEST_F(EngineTest, TheAudioManagerIsUpdatedEachFrameAndDeletedBeforeTheKernel) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  {
    TestApp app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    AudioManager* manager = app.GetAudioManager();
    ASSERT_TRUE(manager->LoadMusic("theme", "theme.ogg", 1.0f));
    manager->PlayMusic("theme", true);
    clock.autoAdvanceMs = 100;
    std::vector<float> levels;
    app.onFrame = [&](int) { levels.push_back(manager->GetMusic("theme")->GetFadeLevel()); };
    app.quitAfter = 3;
    app.Run();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_GT(levels[0], 0.001f) << "the audio update runs before the application's frame";
    EXPECT_GT(levels[2], levels[1]);
    EXPECT_GT(levels[1], levels[0]);
  }
  ASSERT_EQ(audio.streams.size(), 1u);
  EXPECT_EQ(audio.streams[0].use_count(), 1) << "the track and its stream are gone";
  const std::vector<std::string> lines = EngineLines();
  const auto audioLine = std::find(lines.begin(), lines.end(), "----HINT: AudioManager is destroyed (0).");
  const auto kernelLine = std::find(lines.begin(), lines.end(), "----HINT: HGE is destroyed.");
  ASSERT_NE(audioLine, lines.end());
  EXPECT_LT(audioLine, kernelLine);
  const std::vector<std::string> rows = Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: AudioManager is destroyed: 0"), rows.end());
}

// Focus loss pauses the current music that plays and focus gain resumes it;
// music that is paused stays where it is while away, and music that ended is
// not heard again.
TEST_F(EngineTest, FocusPausesAndResumesTheCurrentMusic) {
  struct Case {
    const char* name;
    std::function<void(AudioManager&, port::audio::fake::Stream&)> arrange;
    bool playingWhileAway, playingAfter;
  };
  int ends = 0;
  const Case cases[] = {
      {"playing", [](AudioManager& m, port::audio::fake::Stream&) { m.PlayMusic("theme", false); },
       false, true},
      {"paused by the game",
       [](AudioManager& m, port::audio::fake::Stream&) {
         m.PlayMusic("theme", false);
         m.GetMusic("theme")->Pause();
       },
       false, true},
      {"ended",
       [&ends](AudioManager& m, port::audio::fake::Stream& s) {
         m.PlayMusic("theme", false, [&ends] { ++ends; });
         s.Finish();
         m.Update(0.1f);
       },
       false, false},
      {"none current", [](AudioManager&, port::audio::fake::Stream&) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port::os::paths::Remove(saveFolder + "app.ini");
    ShipIni("[SYSTEM]\nWindowed=1\n");
    TestApp app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    AudioManager& manager = *app.GetAudioManager();
    ASSERT_TRUE(manager.LoadMusic("theme", "theme.ogg", 1.0f));
    port::audio::fake::Stream& stream = *audio.StreamOf("theme.ogg");
    c.arrange(manager, stream);
    stream.position = 1234;
    bool playingWhileAway = true;
    app.onFocusLost = [&] { playingWhileAway = stream.playing; };
    events.PushActivate(false);
    events.PushActivate(true);
    app.Run();
    EXPECT_EQ(app.journal, (std::vector<std::string>{"focus lost", "focus gain"}));
    EXPECT_EQ(playingWhileAway, c.playingWhileAway);
    EXPECT_EQ(stream.playing, c.playingAfter);
    if (c.playingAfter) {
      EXPECT_EQ(stream.position, 1234) << "from where it was";
    }
  }
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace engine_test
