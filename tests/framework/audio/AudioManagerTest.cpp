// The audio manager on the recording audio library: names, the current music
// and ambient, volumes, loading failures, the no-device run and focus.
#include <cmath>
#include <functional>

#include "tests/framework/audio/AudioTestSupport.h"

namespace audio_test {
namespace {

TEST_F(AudioTest, NamesPickTheFirstTrackOrEveryTrackByOperation) {
  manager->LoadSound("door", "door1.wav", 1.0f);
  manager->LoadSound("door", "door2.wav", 1.0f);
  manager->LoadMusic("door", "door.ogg", 1.0f);
  Stream& first = StreamOf("door1.wav");
  Stream& second = StreamOf("door2.wav");

  manager->PlaySound("door", false);
  EXPECT_TRUE(first.playing);
  EXPECT_FALSE(second.playing) << "play uses the first of a name";
  second.playing = true;
  manager->StopSound("door");
  EXPECT_FALSE(first.playing);
  EXPECT_FALSE(second.playing) << "stop acts on all";

  manager->PlaySound("Door", false);
  EXPECT_FALSE(first.playing) << "names are case-sensitive";
  EXPECT_FALSE(StreamOf("door.ogg").playing) << "a music of the name is not a sound";

  manager->RemoveSound("door");
  EXPECT_FALSE(manager->IsSoundLoaded("door"));
  EXPECT_TRUE(manager->IsMusicLoaded("door"));
  manager->PlaySound("nothing", true);  // no such sound: nothing
}

TEST_F(AudioTest, PlayMusicSwitchesTheCurrentMusic) {
  struct Case {
    const char* name;
    const char* next;
    bool fade;
    const char* current;                       // afterwards
    std::vector<std::string> firstCalls;       // on "a" by the switch
    float firstLevel;
  };
  const Case cases[] = {
      // Same track, fading: the fade-out is cancelled; it plays on and fades back in.
      {"same, fade", "a", true, "a", {}, 0.5f},
      // Same track, no fade: stopped, rewound and played from 0 at full level.
      {"same, no fade", "a", false, "a", {"stop", "reset", "setVolume 0.79", "setRepeat 1", "play"}, 0.999f},
      // Unknown: nothing changes.
      {"unknown", "zzz", true, "a", {}, 0.5f},
      // Another, fading: the old one fades out and the new one fades in.
      {"other, fade", "b", true, "b", {}, 0.5f},
      {"other, no fade", "b", false, "b", {"stop", "reset"}, 0.5f},
  };
  for (const Case& c : cases) {
    manager = std::make_unique<AudioManager>();
    manager->OpenDevice();
    manager->LoadMusic("a", "a.ogg", 1.0f);
    manager->LoadMusic("b", "b.ogg", 1.0f);
    manager->PlayMusic("a", true);
    ZOLTFramework::CMusicTrack* a = manager->GetMusic("a");
    a->SetFadeLevel(0.5f);
    Stream& streamA = StreamOf("a.ogg");
    streamA.position = 1000;
    streamA.calls.clear();

    manager->PlayMusic(c.next, c.fade);
    EXPECT_EQ(manager->GetCurrentMusicTrackName(), c.current) << c.name;
    EXPECT_EQ(streamA.calls, c.firstCalls) << c.name;
    EXPECT_FLOAT_EQ(a->GetFadeLevel(), c.firstLevel) << c.name;
    const bool aIsCurrent = std::string(c.current) == "a";
    if (c.fade) {
      EXPECT_EQ(a->IsFadingIn(), aIsCurrent) << c.name;
      EXPECT_EQ(a->IsFadingOut(), !aIsCurrent) << c.name;
    }
    if (!aIsCurrent) {
      EXPECT_TRUE(StreamOf("b.ogg").playing) << c.name;
      EXPECT_FLOAT_EQ(manager->GetMusic("b")->GetFadeLevel(), c.fade ? 0.001f : 0.999f) << c.name;
    }
  }
}

TEST_F(AudioTest, StopOperationsAndTheCurrentRecords) {
  manager->LoadMusic("a", "a1.ogg", 1.0f);
  manager->LoadMusic("a", "a2.ogg", 1.0f);
  manager->LoadMusic("b", "b.ogg", 1.0f);
  manager->PlayMusic("b", false);
  StreamOf("a2.ogg").playing = true;

  // A stop of another name's tracks empties the current music; "b" plays on.
  manager->StopMusic("a", false);
  EXPECT_FALSE(StreamOf("a2.ogg").playing) << "all tracks of the name";
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "");
  EXPECT_TRUE(StreamOf("b.ogg").playing);
  manager->StopMusic("zzz", false);  // no such track: nothing

  // One argument: the first track only, at once, even when it fades.
  manager->PlayMusic("a", true);
  StreamOf("a2.ogg").playing = true;
  manager->StopMusic("a");
  EXPECT_FALSE(StreamOf("a1.ogg").playing);
  EXPECT_TRUE(StreamOf("a2.ogg").playing);
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "");

  // Ambient: the fading stop empties the record, the one-argument stop keeps it.
  manager->LoadAmbientSound("wind", "wind.ogg", 1.0f);
  manager->PlayAmbientSound("wind", false);
  EXPECT_EQ(StreamOf("wind.ogg").Count("setRepeat 1"), 1) << "ambient tracks repeat";
  manager->StopAmbientSound("wind");
  EXPECT_FALSE(StreamOf("wind.ogg").playing);
  EXPECT_EQ(manager->GetCurrentAmbientSoundTrackName(), "wind");
  manager->PlayAmbientSound("wind", true);
  manager->StopAmbientSound("wind", true);
  EXPECT_EQ(manager->GetCurrentAmbientSoundTrackName(), "");
  EXPECT_TRUE(manager->GetAmbientSound("wind")->IsFadingOut());

  // Removing the current track forgets it.
  manager->PlayMusic("b", false);
  manager->RemoveMusic("b");
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "");
  manager->PauseCurrentMusic();
  manager->ResumeCurrentMusic();
}

TEST_F(AudioTest, VolumesAndFadingRateAreClamped) {
  EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(manager->GetVoiceVolume(), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetFadingRate(), 0.2f);
  manager->SetMusicVolume(1.7f);
  manager->SetSoundVolume(-0.2f);
  manager->SetVoiceVolume(0.4f);
  manager->SetFadingRate(0.0f);
  EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetVoiceVolume(), 0.4f);
  EXPECT_FLOAT_EQ(manager->GetFadingRate(), 0.01f);
  // Not a number takes the lower bound.
  const float nan = std::nanf("");
  manager->SetMusicVolume(nan);
  manager->SetSoundVolume(nan);
  manager->SetVoiceVolume(nan);
  manager->SetFadingRate(nan);
  EXPECT_EQ(manager->GetMusicVolume(), 0.0f);
  EXPECT_EQ(manager->GetSoundVolume(), 0.0f);
  EXPECT_EQ(manager->GetVoiceVolume(), 0.0f);
  EXPECT_EQ(manager->GetFadingRate(), 0.01f);

  // Tracks pick the volumes up at their next update; a track's own volume
  // from its loader is clamped too.
  manager->LoadMusic("m", "m.ogg", 3.0f);
  manager->PlayMusic("m", false);
  manager->SetMusicVolume(0.5f);
  manager->Update(0.1f);
  EXPECT_EQ(StreamOf("m.ogg").LastVolume(), "setVolume 0.49");
}

TEST_F(AudioTest, FilesThatDoNotLoadGiveAWarningRowAndNoTrack) {
  factory.missing = {"s.wav", "m.ogg", "a.ogg", "v.ogg"};
  factory.rates["zero.wav"] = 0;
  EXPECT_FALSE(manager->LoadSound("s", "s.wav", 1.0f));
  EXPECT_FALSE(manager->LoadMusic("m", "m.ogg", 1.0f));
  EXPECT_FALSE(manager->LoadAmbientSound("a", "a.ogg", 1.0f));
  EXPECT_FALSE(manager->LoadVoice("v", "v.ogg", 1.0f));
  EXPECT_FALSE(manager->LoadSound("z", "zero.wav", 1.0f));
  EXPECT_EQ(WarningRows(), (std::vector<std::string>{
                               "Can't load sound. file = s.wav", "Can't load music. file = m.ogg",
                               "Can't load ambiend sound. file = a.ogg", "Can't load sound. file = v.ogg",
                               "Can't load sound. file = zero.wav"}));
  EXPECT_FALSE(manager->IsSoundLoaded("s"));
  manager->PlaySound("s", false);

  factory.failStreams = true;
  EXPECT_FALSE(manager->LoadSound("t", "t.wav", 1.0f));
  EXPECT_EQ(WarningRows().size(), 5u) << "a stream that cannot be made writes no row";
}

TEST_F(AudioTest, WithoutADeviceEverythingIsInertButLoadsSucceed) {
  factory.noDevice = true;
  manager = std::make_unique<AudioManager>();
  EXPECT_FALSE(manager->OpenDevice());
  EXPECT_EQ(factory.devicesOpened.back(), "|global=false");
  EXPECT_TRUE(manager->LoadSound("s", "s.wav", 1.0f));
  EXPECT_TRUE(manager->LoadMusic("m", "m.ogg", 1.0f));
  EXPECT_FALSE(manager->IsSoundLoaded("s"));
  EXPECT_FALSE(manager->IsMusicLoaded("m"));
  manager->PlaySound("s", true);
  manager->PlayMusic("m", true, [] { ADD_FAILURE() << "no music, no end"; });
  manager->Update(1.0f);
  manager->PauseCurrentMusic();
  manager->ResumeCurrentMusic();
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "");
  EXPECT_TRUE(factory.streams.empty());
  EXPECT_TRUE(WarningRows().empty());
}

// Focus loss pauses a current music that plays; focus gain resumes only a
// paused one, so a music that ended is not heard again.
TEST_F(AudioTest, FocusPausesAndResumesOnlyMusicThatPlays) {
  manager->LoadMusic("m", "m.ogg", 1.0f);
  Stream& stream = StreamOf("m.ogg");

  manager->PlayMusic("m", false);
  manager->PauseCurrentMusic();
  EXPECT_FALSE(stream.playing);
  EXPECT_TRUE(manager->GetMusic("m")->IsPaused());
  stream.position = 500;
  manager->ResumeCurrentMusic();
  EXPECT_TRUE(stream.playing);
  EXPECT_EQ(stream.position, 500) << "resumed where it was";

  // Paused by the game before the focus went: pausing again changes nothing.
  manager->GetMusic("m")->Pause();
  stream.calls.clear();
  manager->PauseCurrentMusic();
  EXPECT_TRUE(stream.calls.empty());
  manager->ResumeCurrentMusic();
  EXPECT_TRUE(stream.playing);

  // Ended with its callback called: neither pause nor resume plays it again.
  int ends = 0;
  manager->PlayMusic("m", false, [&ends] { ++ends; });
  stream.Finish();
  manager->Update(0.1f);
  EXPECT_EQ(ends, 1);
  stream.calls.clear();
  manager->PauseCurrentMusic();
  manager->ResumeCurrentMusic();
  EXPECT_TRUE(stream.calls.empty());
  EXPECT_FALSE(stream.playing);
  manager->Update(0.1f);
  EXPECT_EQ(ends, 1);
}

// An end callback may call the manager back: play other music, load more.
TEST_F(AudioTest, EndCallbacksMayCallTheManager) {
  manager->LoadMusic("a", "a.ogg", 1.0f);
  manager->LoadMusic("b", "b.ogg", 1.0f);
  manager->PlayMusic("a", false, [this] {
    for (int i = 0; i < 600; ++i) manager->LoadMusic("more", "more.ogg", 1.0f);
    manager->PlayMusic("b", true);
  });
  StreamOf("a.ogg").Finish();
  manager->Update(0.1f);
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "b");
  EXPECT_TRUE(StreamOf("b.ogg").playing);
  manager->ReleaseAllTracks();
  EXPECT_EQ(manager->GetCurrentMusicTrackName(), "");
  for (const auto& stream : factory.streams) EXPECT_EQ(stream.use_count(), 1) << "released";
}

}  // namespace
}  // namespace audio_test
