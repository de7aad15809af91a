// The sound, music and ambient entities on recording streams, from C++ and
// through their script classes.
#include <cmath>
#include <limits>
#include <utility>

#include "Kestrum/Audio/CAmbientSoundEntity.h"
#include "Kestrum/Audio/CMusicEntity.h"
#include "Kestrum/Audio/CSoundEntity.h"
#include "port/audio/MixingFactory.h"
#include "port/testing/AudioFixtures.h"
#include "tests/framework/audio/AudioTestSupport.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"

// Global-scope declarations whose addresses the script test passes to Bind.
bool BindEntity();
bool BindSoundEntity();
bool BindMusicEntity();
bool BindAmbientSoundEntity();

namespace audio_test {
namespace {

using Kestrum::CAmbientSoundEntity;
using Kestrum::CMusicEntity;
using Kestrum::CSoundEntity;

// Adds an audio manager on the fake factory to the scripted entity fixture, with "click", "theme"
// and "wind" loaded for the entities to find by name.
class SoundEntityTest : public entity_test::ScriptedEntityTest {
 protected:
  void SetUp() override {
    entity_test::ScriptedEntityTest::SetUp();
    // Redirected before the manager is built and opened, so its tracks get fake streams.
    services->audio = &factory;
    audio = std::make_unique<AudioManager>();
    audio->OpenDevice();
    engine.SetAudioManager(audio.get());
    audio->LoadSound("click", "click.wav", 1.0f);
    audio->LoadMusic("theme", "theme.ogg", 1.0f);
    audio->LoadAmbientSound("wind", "wind.ogg", 1.0f);
  }
  void TearDown() override {
    engine.DeleteManager();  // entities first, as at the engine's teardown
    // The engine's pointer is cleared before the manager is destroyed, so the engine never holds a
    // dangling manager.
    engine.SetAudioManager(nullptr);
    audio.reset();
    entity_test::ScriptedEntityTest::TearDown();
  }

  // Unlike AudioTest::StreamOf there is no check: a file never loaded dereferences null.
  Stream& StreamOf(const std::string& file) { return *factory.StreamOf(file); }

  port::testing::ScopedServices services;
  port::audio::fake::Factory factory;
  std::unique_ptr<AudioManager> audio;
};

TEST_F(SoundEntityTest, SetVolumeKeepsTheEntityVolumeInRangeAndSetsTheTrack) {
  struct Case {
    float set;
    float stored;
  };
  // The entity keeps its volume in 0.001 to 0.999: 1.0 and 0.0 go to the bounds, -3 and not a
  // number take the lower one.
  const Case cases[] = {{1.0f, 0.999f}, {0.0f, 0.001f}, {0.5f, 0.5f}, {-3.0f, 0.001f}, {std::nanf(""), 0.001f}};
  for (const Case& c : cases) {
    CSoundEntity entity("click");
    entity.SetVolume(c.set);
    EXPECT_FLOAT_EQ(entity.GetVolume(), c.stored) << c.set;
    EXPECT_FLOAT_EQ(entity.GetTrack()->GetVolume(), c.stored) << c.set;
  }
  // The same value again changes nothing, not even the track.
  CSoundEntity entity("click");
  // The track is changed behind the entity; a repeated SetVolume(0.5) must not overwrite the 0.3.
  entity.SetVolume(0.5f);
  entity.GetTrack()->SetVolume(0.3f);
  entity.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(entity.GetTrack()->GetVolume(), 0.3f);

  // The sound volume counts twice: once in the entity's update, once in the
  // track's own volume.
  CSoundEntity fresh("click");
  // Half sound volume: the update sets the track to 0.5, and ApplyVolume scales by 0.5 again,
  // 0.25, which the stream receives as 0.24.
  audio->SetSoundVolume(0.5f);
  fresh.PlaySound(false);
  fresh.Update(0.0f);
  fresh.GetTrack()->ApplyVolume();
  EXPECT_EQ(StreamOf("click.wav").LastVolume(), "setVolume 0.24");
}

TEST_F(SoundEntityTest, LifecycleOfASoundEntity) {
  // The test never deletes the entity; Destroy and the entity manager's updates end it.
  CSoundEntity* entity = Kestrum::CreateSoundEntity("click");
  Stream& stream = StreamOf("click.wav");
  EXPECT_TRUE(entity->IsStopped());
  EXPECT_FALSE(entity->IsVisible());
  entity->Update(0.1f);
  EXPECT_TRUE(stream.calls.empty()) << "created stopped";

  entity->PlaySound(true);
  EXPECT_TRUE(stream.playing);
  // Finish ends the stream as if it played out; the looping entity's next Update plays it a second
  // time.
  stream.Finish();
  entity->Update(0.1f);
  EXPECT_TRUE(stream.playing) << "the entity loops the track";
  EXPECT_EQ(stream.Count("play"), 2);

  // Screen hidden and shown: paused and resumed, stopped untouched.
  stream.position = 300;
  // Stop pauses the stream where it is, at frame 300, without marking the track paused.
  entity->Stop();
  EXPECT_FALSE(stream.playing);
  EXPECT_EQ(stream.position, 300);
  EXPECT_FALSE(entity->GetTrack()->IsPaused());
  entity->Update(0.1f);
  EXPECT_FALSE(stream.playing) << "a paused entity does not loop";
  entity->Go();
  EXPECT_TRUE(stream.playing);
  EXPECT_EQ(stream.position, 300);

  // PauseSound, then the screen's Go: no resume; PlaySound resumes.
  entity->PauseSound();
  // A pause the entity asked for is not undone by the screen's Go, only by PlaySound.
  entity->Stop();
  entity->Go();
  EXPECT_FALSE(stream.playing);
  entity->PlaySound(false);
  EXPECT_TRUE(stream.playing);
  EXPECT_EQ(stream.position, 300);

  // Positions count 44100 frames a second whatever the rate.
  EXPECT_FLOAT_EQ(entity->GetDuration(), 1.0f);
  // 0.5 s at 44100 frames a second is frame 22050.
  entity->SetPosition(0.5f);
  EXPECT_EQ(stream.position, 22050);
  // Beyond the int range the nearest int, not a number the start; never an
  // out-of-range conversion (the stream holds the frame to its length).
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  // 1e30 and infinity give INT_MAX, -1e30 gives INT_MIN, not a number gives 0, and 0.25 s gives
  // 11025.
  const std::pair<float, int> extremes[] = {{1e30f, most},   {std::numeric_limits<float>::infinity(), most},
                                            {-1e30f, least}, {std::nanf(""), 0},
                                            {0.25f, 11025}};
  for (auto [seconds, frame] : extremes) {
    entity->SetPosition(seconds);
    EXPECT_EQ(stream.position, frame) << seconds;
  }
  // A stream that cannot seek ignores the position; it stays at 11025 from the last case.
  stream.seekable = false;
  entity->SetPosition(0.75f);
  EXPECT_EQ(stream.position, 11025);

  // Destruction stops the track.
  entity->Destroy();
  manager.Update(0.0f);
  manager.Update(0.0f);
  EXPECT_FALSE(stream.playing);
}

TEST_F(SoundEntityTest, ANameNotLoadedAtConstructionOrAReleasedTrackLeavesTheEntityInert) {
  // Constructed before "later" is loaded: the entity found no track and never looks again.
  CSoundEntity early("later");
  audio->LoadSound("later", "later.wav", 1.0f);
  early.PlaySound(true);
  early.Update(0.1f);
  EXPECT_TRUE(StreamOf("later.wav").calls.empty());
  // The values an entity reports while it has no track.
  EXPECT_TRUE(early.IsFadeOnPlay());
  EXPECT_TRUE(early.IsFadeOnStop());
  EXPECT_FALSE(early.IsFading());
  EXPECT_FLOAT_EQ(early.GetFadingRate(), 1.0f);
  EXPECT_FLOAT_EQ(early.GetDuration(), 0.0f);
  EXPECT_FLOAT_EQ(early.GetPosition(), 0.0f);
  EXPECT_FALSE(early.IsPlaying());

  {
    // After ReleaseTrack neither StopSound nor the destructor reaches the stream.
    CSoundEntity released("click");
    released.PlaySound(false);
    released.ReleaseTrack();
    released.StopSound();
  }
  EXPECT_TRUE(StreamOf("click.wav").playing) << "the released track is left alone";

  // An empty name and an unknown name must not fail on any call.
  CMusicEntity music("");
  CAmbientSoundEntity ambient("nothing");
  music.PlayMusic(true);
  ambient.PlayAmbientSound(true);
  EXPECT_FLOAT_EQ(ambient.GetVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music.GetFadingRate(), 1.0f);
}

TEST_F(SoundEntityTest, MusicAndAmbientEntitiesDriveTheirTrackButNotTheCurrentRecords) {
  Stream& theme = StreamOf("theme.ogg");
  Stream& wind = StreamOf("wind.ogg");
  {
    CMusicEntity music("theme");
    CAmbientSoundEntity ambient("wind");
    int ends = 0;
    music.PlayMusic(true, [&ends] { ++ends; });
    ambient.PlayAmbientSound(false);
    // The ambient entity's upper bound is 1.0, not the sound entity's 0.999.
    ambient.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(ambient.GetVolume(), 1.0f);
    EXPECT_TRUE(music.IsPlaying());
    // Ambient playing repeats; music with an end callback is set to play once.
    EXPECT_TRUE(wind.repeat);
    EXPECT_FALSE(theme.repeat) << "played once, for its callback";
    EXPECT_EQ(audio->GetCurrentMusicTrackName(), "");
    EXPECT_EQ(audio->GetCurrentAmbientSoundTrackName(), "");
    music.StopMusic(true);
    // A fading stop only arms the fade-out; the stream is still playing.
    EXPECT_TRUE(music.GetTrack()->IsFadingOut());
    theme.Finish();
    audio->Update(0.1f);
    EXPECT_EQ(ends, 0) << "a stop drops the callback";
    // Marked playing again so the destructor's stop is what the checks below see.
    theme.playing = true;
  }
  // Destroyed: stopped at once, even while fading out.
  EXPECT_FALSE(theme.playing);
  EXPECT_FALSE(wind.playing);
}

TEST_F(SoundEntityTest, ScriptsUseTheThreeClasses) {
  // Entity first, then the three audio classes.
  Bind(&BindEntity);
  Bind(&BindSoundEntity);
  Bind(&BindMusicEntity);
  Bind(&BindAmbientSoundEntity);
  Run("ends = ''\n"
      "function OnThemeEnd() ends = ends .. 'f' end\n"
      "listener = {}\n"
      "function listener:OnEnd() ends = ends .. 'm' end\n"
      "s = CreateSoundEntity('click')\n"
      "s:SetFading(true) s:SetFadeOnPlay(false) s:SetFadeOnStop(false) s:SetFadingRate(2)\n"
      "s:SetStreamResetOnPlay(true) s:SetCyclic(false) s:SetVolume(0.5)\n"
      "s:PlaySound(false)\n"
      "r = tostring(s:IsPlaying()) .. ' ' .. tostring(s:IsFading()) .. ' ' .. s:GetFadingRate() .. ' ' ..\n"
      "    tostring(s:IsFadeOnPlay()) .. ' ' .. tostring(s:IsFadeOnStop()) .. ' ' .. s:GetDuration()\n"
      "s:SetPosition(0.5) r = r .. ' ' .. s:GetPosition()\n"
      "s:StopSound() s:PauseSound() s:SetXY(1, 2) s:ReleaseTrack()\n"
      "m = CreateMusicEntity('theme')\n"
      "m:SetVolume(0.5) m:SetFadingRate(0.5)\n"
      "m:PlayMusic(false, 'OnThemeEnd')\n"
      "r = r .. ' ' .. tostring(m:IsPlaying()) .. ' ' .. tostring(m:IsFading()) .. ' ' .. m:GetFadingRate()\n"
      "a = CreateAmbientSoundEntity('wind')\n"
      "a:PlayAmbientSound(true) a:SetVolume(0.25) a:SetFadingRate(3)\n"
      "r = r .. ' ' .. a:GetVolume() .. ' ' .. a:GetFadingRate() .. ' ' .. tostring(a:IsFading()) ..\n"
      "    ' ' .. tostring(a:IsPlaying())\n"
      "a:PauseAmbientSound() a:StopAmbientSound(false)\n");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  // In order: the sound entity's playing, fading, rate 2, both fade flags false, duration 1,
  // position 0.5; the music's playing, not fading, rate 0.5; the ambient's volume 0.25, rate 3,
  // fading, playing.
  EXPECT_EQ(GlobalText("r"), "true true 2 false false 1 0.5 true false 0.5 0.25 3 true true");

  // The end calls the global function once; the method form calls the method.
  StreamOf("theme.ogg").Finish();
  audio->Update(0.1f);
  audio->Update(0.1f);
  // The method form calls listener:OnEnd, adding "m".
  Run("m:PlayMusic(false, 'OnEnd', listener)");
  StreamOf("theme.ogg").Finish();
  audio->Update(0.1f);
  // No callback given, so its end adds nothing and the total stays "fm".
  Run("m:PlayMusic(true)");
  StreamOf("theme.ogg").Finish();
  audio->Update(0.1f);
  EXPECT_EQ(GlobalText("ends"), "fm");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

// A 22050 Hz file reports half its length: seconds count 44100 frames.
TEST_F(SoundEntityTest, DurationOfAFileAtHalfRateIsHalfItsLength) {
  // A mixing factory on the manual back end replaces the fake for this test.
  port::audio::MixingFactory mixing(port::audio::ManualBackend::Make);
  services->audio = &mixing;
  // The engine lets go of the old manager before the assignment destroys it.
  engine.SetAudioManager(nullptr);
  audio = std::make_unique<AudioManager>();
  audio->OpenDevice();
  engine.SetAudioManager(audio.get());
  const std::string path = mFolder + "half.wav";
  port::testing::WriteBytes(path, port::testing::WavBytes(22050, 1, 16, port::testing::Level(22050, 1, 0.5f)));
  ASSERT_TRUE(audio->LoadSound("half", path, 1.0f));
  CSoundEntity entity("half");
  // The entity divides the 22050 frames by 44100, while the track reports the file's own second.
  EXPECT_FLOAT_EQ(entity.GetDuration(), 0.5f);
  EXPECT_FLOAT_EQ(entity.GetTrack()->GetDuration(), 1.0f);
}

}  // namespace
}  // namespace audio_test
