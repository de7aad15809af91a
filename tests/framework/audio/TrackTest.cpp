// Tracks on recording streams: the volume formula, fades, the play, stop and
// pause rules, and the end of music.
#include <cmath>
#include <functional>

#include "tests/framework/audio/AudioTestSupport.h"

namespace audio_test {
namespace {

using ZOLTFramework::CMusicTrack;
using ZOLTFramework::CSoundTrack;
using ZOLTFramework::CTrack;

// Each case builds a fresh manager and loads one track named "t" from the file "t", so StreamOf
// finds that case's stream.
TEST_F(AudioTest, StreamVolumeIsTheFlooredProductWithTheKindVolume) {
  struct Case {
    const char* kind;
    float trackVolume, soundVolume, musicVolume, voiceVolume;
    const char* expected;
  };
  // Products: 1 x 1 gives 0.99, 1 x 0.8 gives 0.79, ambient uses the sound volume (0.49), voice
  // 0.3 gives 0.29, 0.5 x 0.5 = 0.25 gives 0.24, and zero music volume gives 0.00.
  const Case cases[] = {
      {"sound", 1.0f, 1.0f, 0.8f, 1.0f, "setVolume 0.99"},
      {"music", 1.0f, 1.0f, 0.8f, 1.0f, "setVolume 0.79"},
      {"ambient", 1.0f, 0.5f, 0.8f, 1.0f, "setVolume 0.49"},  // the sound volume
      {"voice", 1.0f, 1.0f, 0.8f, 0.3f, "setVolume 0.29"},
      {"sound", 0.5f, 0.5f, 0.8f, 1.0f, "setVolume 0.24"},  // a sound entity's track
      {"music", 1.0f, 1.0f, 0.0f, 1.0f, "setVolume 0.00"},
  };
  for (const Case& c : cases) {
    manager = std::make_unique<AudioManager>();
    manager->OpenDevice();
    manager->SetSoundVolume(c.soundVolume);
    manager->SetMusicVolume(c.musicVolume);
    manager->SetVoiceVolume(c.voiceVolume);
    const std::string kind = c.kind;
    CTrack* track = nullptr;
    if (kind == "sound") {
      manager->LoadSound("t", "t", c.trackVolume);
      track = manager->GetSound("t");
    } else if (kind == "music") {
      manager->LoadMusic("t", "t", c.trackVolume);
      track = manager->GetMusic("t");
    } else if (kind == "ambient") {
      manager->LoadAmbientSound("t", "t", c.trackVolume);
      track = manager->GetAmbientSound("t");
    } else {
      manager->LoadVoice("t", "t", c.trackVolume);
      track = manager->GetVoice("t");
    }
    ASSERT_TRUE(track);
    // Only ApplyVolume is guaranteed to push the volume to the stream; LastVolume is the last
    // setVolume recorded.
    track->ApplyVolume();
    EXPECT_EQ(StreamOf("t").LastVolume(), c.expected) << kind << " " << c.trackVolume;
  }
}

// A script's 0/0 reaches the track through the music and ambient entities:
// not a number takes the lower bound, and the stream gets a number.
TEST_F(AudioTest, ATrackTakesNotANumberAsTheLowerBound) {
  manager->LoadMusic("m", "m.ogg", 1.0f);
  CMusicTrack* music = manager->GetMusic("m");
  const float nan = std::nanf("");
  // Each setter gets not a number and stores its lower bound: volume 0, fade level 0.001, fading
  // rate 0.01.
  music->SetVolume(nan);
  music->SetFadeLevel(nan);
  music->SetFadingRate(nan);
  EXPECT_EQ(music->GetVolume(), 0.0f);
  EXPECT_EQ(music->GetFadeLevel(), 0.001f);
  EXPECT_EQ(music->GetFadingRate(), 0.01f);
  music->ApplyVolume();
  EXPECT_EQ(StreamOf("m.ogg").LastVolume(), "setVolume 0.00");
}

TEST_F(AudioTest, AFullFadeTakesFiftyTenthsOfASecondAndAFadeOutStopsAndRewinds) {
  manager->LoadMusic("m", "m.ogg", 1.0f);
  CMusicTrack* music = manager->GetMusic("m");
  Stream& stream = StreamOf("m.ogg");
  // Music fades by default: it starts at level 0.001, sent as 0.00, repeats because there is no
  // callback, then plays.
  music->Play();
  EXPECT_FLOAT_EQ(music->GetFadeLevel(), 0.001f);
  EXPECT_EQ(stream.calls, (std::vector<std::string>{"setVolume 0.00", "setRepeat 1", "play"}));
  // The level climbs 0.2 a second, so 0.001 to 0.999 takes 4.99 s: still fading after 49 updates
  // of 0.1 s, done after the 50th.
  for (int i = 1; i <= 50; ++i) {
    music->Update(0.1f);
    EXPECT_EQ(music->IsFadingIn(), i < 50) << "update " << i;
  }
  EXPECT_FLOAT_EQ(music->GetFadeLevel(), 0.999f);
  EXPECT_EQ(stream.LastVolume(), "setVolume 0.79");

  stream.calls.clear();
  // The fade-out mirrors the fade-in: 49 updates leave it playing, the 50th stops and rewinds the
  // stream once each.
  music->Stop();
  EXPECT_TRUE(stream.calls.empty()) << "a fading stop only arms the fade-out";
  for (int i = 0; i < 49; ++i) music->Update(0.1f);
  EXPECT_TRUE(stream.playing);
  music->Update(0.1f);
  EXPECT_FALSE(music->IsFadingOut());
  EXPECT_EQ(stream.Count("stop"), 1);
  EXPECT_EQ(stream.Count("reset"), 1);
}

TEST_F(AudioTest, SoundPlayStopAndPauseRules) {
  manager->LoadSound("s", "s.wav", 1.0f);
  CSoundTrack* sound = manager->GetSound("s");
  Stream& stream = StreamOf("s.wav");
  // A sound's stream is not streaming.
  EXPECT_FALSE(stream.streaming) << "sounds are decoded whole";

  // Not fading (the default): full level at once; stop is immediate.
  sound->Play(false);
  EXPECT_EQ(stream.calls, (std::vector<std::string>{"setVolume 0.99", "play"}));
  sound->Stop();
  EXPECT_EQ(stream.Count("stop"), 1);
  EXPECT_EQ(stream.Count("reset"), 1);

  // Fading and fading on play, already playing: no restart, no volume call.
  sound->SetFading(true);
  sound->Play(false);
  stream.calls.clear();
  sound->Play(true);
  EXPECT_TRUE(stream.calls.empty());
  EXPECT_TRUE(sound->IsLoop());

  // Paused: an update changes nothing, not even the volume.
  sound->Pause();
  stream.calls.clear();
  sound->Update(0.5f);
  EXPECT_TRUE(stream.calls.empty());

  // Reset on play rewinds first.
  sound->SetResetOnPlay(true);
  sound->Play(false);
  EXPECT_EQ(stream.calls.front(), "reset");

  // Fading on stop: plays on until the level reaches 0.001.
  sound->SetFading(true);
  sound->SetFadeLevel(0.999f);
  sound->Stop();
  sound->Update(2.5f);
  EXPECT_TRUE(stream.playing);
  sound->Update(2.5f);
  EXPECT_FALSE(stream.playing);
  EXPECT_EQ(stream.position, 0);

  // Fading without fading on stop: still an immediate stop.
  sound->SetFadeOnStop(false);
  sound->Play(false);
  sound->Stop();
  EXPECT_FALSE(stream.playing);
}

// A looping sound restarts after its stream ended; when it fades on play it
// fades in each time, and a fading stop ends the loop.
TEST_F(AudioTest, LoopingSoundsRestartAndFade) {
  manager->LoadSound("s", "s.wav", 1.0f);
  CSoundTrack* sound = manager->GetSound("s");
  Stream& stream = StreamOf("s.wav");
  // Finish ends the stream; the looping track's update plays it again, two plays in all.
  sound->Play(true);
  stream.Finish();
  sound->Update(0.1f);
  EXPECT_TRUE(stream.playing);
  EXPECT_EQ(stream.Count("play"), 2);

  sound->SetFading(true);
  stream.Finish();
  // The restart fades in from 0.001; 1 s at 0.2 a second gives 0.201.
  sound->Update(1.0f);
  EXPECT_TRUE(stream.playing);
  EXPECT_NEAR(sound->GetFadeLevel(), 0.201f, 1e-6f) << "fades in from 0.001";
  // The fading stop clears the loop flag, and five seconds bring 0.201 to the floor.
  sound->Stop();
  EXPECT_FALSE(sound->IsLoop());
  for (int i = 0; i < 5; ++i) sound->Update(1.0f);
  EXPECT_FALSE(stream.playing) << "the fade-out ended it";
}

TEST_F(AudioTest, MusicEndCallbackIsCalledOnce) {
  struct Case {
    const char* name;
    bool fading;
    std::function<void(Stream&)> before;  // what the stream does before the update
    bool calledAtOnce;
  };
  // Positions in frames: 0.3 s left is 30870, 0.1 s left is 39690; a fading track reports its end
  // at 0.1 s left but not at 0.3.
  const int rate = 44100;
  const Case cases[] = {
      {"fading, 0.3 s left", true, [](Stream& s) { s.position = rate - rate * 3 / 10; }, false},
      {"fading, 0.1 s left", true, [](Stream& s) { s.position = rate - rate / 10; }, true},
      {"fading, ended in a long frame", true, [](Stream& s) { s.Finish(); }, true},
      {"not fading, still playing", false, [](Stream& s) { s.position = rate - 10; }, false},
      {"not fading, ended", false, [](Stream& s) { s.Finish(); }, true},
  };
  for (const Case& c : cases) {
    manager = std::make_unique<AudioManager>();
    manager->OpenDevice();
    manager->LoadMusic("m", "m.ogg", 1.0f);
    CMusicTrack* music = manager->GetMusic("m");
    Stream& stream = StreamOf("m.ogg");
    int calls = 0;
    music->SetFading(c.fading);
    music->Play([&calls] { ++calls; });
    // A callback makes the music play once, so its end can be seen.
    EXPECT_EQ(stream.Count("setRepeat 0"), 1) << "with a callback it plays once";
    music->Update(0.01f);
    EXPECT_EQ(calls, 0) << c.name;
    stream.calls.clear();
    c.before(stream);
    music->Update(0.01f);
    EXPECT_EQ(calls, c.calledAtOnce ? 1 : 0) << c.name;
    if (c.calledAtOnce) {
      // When the end is reported the stream is not stopped; only the non-fading track, which
      // reached its real end, has been rewound.
      EXPECT_EQ(stream.Count("stop"), 0) << c.name << ": the stream plays out";
      EXPECT_EQ(stream.Count("reset"), c.fading ? 0 : 1) << c.name;
    }
    // After the real end and three more seconds the count must still be one.
    stream.Finish();
    for (int i = 0; i < 3; ++i) music->Update(1.0f);
    EXPECT_EQ(calls, 1) << c.name << ": once, in the end";
  }
}

TEST_F(AudioTest, StoppingOrReplacingMusicDropsItsCallbackUncalled) {
  manager->LoadMusic("a", "a.ogg", 1.0f);
  manager->LoadMusic("b", "b.ogg", 1.0f);
  int calls = 0;
  manager->PlayMusic("a", false, [&calls] { ++calls; });
  // Stop drops the callback, so the stream's end calls nothing.
  manager->GetMusic("a")->Stop();
  StreamOf("a.ogg").Finish();
  manager->Update(0.1f);
  EXPECT_EQ(calls, 0);

  manager->PlayMusic("a", true, [&calls] { ++calls; });
  // Playing "b" replaces "a" as the current music and drops a's callback.
  manager->PlayMusic("b", true);
  StreamOf("a.ogg").Finish();
  manager->Update(0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(manager->GetMusic("a")->HasEndCallback());
}

TEST_F(AudioTest, PausedFadingMusicResumesAtItsLevelAndTheFadeGoesOn) {
  manager->LoadMusic("m", "m.ogg", 1.0f);
  CMusicTrack* music = manager->GetMusic("m");
  Stream& stream = StreamOf("m.ogg");
  music->Play();
  // One second of fade-in, then paused at that level.
  music->Update(1.0f);
  const float level = music->GetFadeLevel();
  music->Pause();
  EXPECT_FALSE(stream.playing);
  music->Update(1.0f);
  EXPECT_FLOAT_EQ(music->GetFadeLevel(), level) << "no fades while paused";
  stream.calls.clear();
  // Resuming sends only play: the level and repeat setting stay as they were.
  music->Play();
  EXPECT_EQ(stream.calls, std::vector<std::string>{"play"}) << "level and repeat unchanged";
  music->Update(1.0f);
  // The fade picks up from the paused level: one more second adds 0.2.
  EXPECT_NEAR(music->GetFadeLevel(), level + 0.2f, 1e-6f);
}

TEST_F(AudioTest, LiveTrackCountFollowsConstructionAndDeletion) {
  // Counted relative to the start, since tracks outside this manager may be alive.
  const int before = CTrack::GetLiveCount();
  manager->LoadSound("s", "s.wav", 1.0f);
  manager->LoadMusic("m", "m.ogg", 1.0f);
  manager->LoadAmbientSound("a", "a.ogg", 1.0f);
  manager->LoadVoice("v", "v.ogg", 1.0f);
  EXPECT_EQ(CTrack::GetLiveCount(), before + 4);
  // Removing a sound deletes its track at once.
  manager->RemoveSound("s");
  EXPECT_EQ(CTrack::GetLiveCount(), before + 3);
  // Destroying the manager deletes its remaining three tracks.
  manager.reset();
  EXPECT_EQ(CTrack::GetLiveCount(), before);
}

}  // namespace
}  // namespace audio_test
