// The audio manager over the real audio library, mixed by the manual back
// end: files written by the test, exact frame counts.
#include "port/audio/MixingFactory.h"
#include "port/testing/AudioFixtures.h"
#include "tests/framework/audio/AudioTestSupport.h"

namespace audio_test {
namespace {

using port::audio::ManualBackend;
using port::testing::Level;

// Unlike AudioTest, this fixture holds its manager by value, over a mixing factory whose manual
// back end is captured when the mixer asks for one.
class MixedAudioTest : public ::testing::Test {
 protected:
  MixedAudioTest()
      : mixing([this](port::audio::Mixer& mixer) {
          // The back end goes back to the mixer, which owns it; only a raw pointer is kept, so
          // output is valid only while the mixer keeps that back end.
          auto backend = std::make_unique<ManualBackend>(mixer);
          output = backend.get();
          return backend;
        }) {
    // The services must point at the mixing factory before OpenDevice, or the device would open on
    // whatever audio factory was installed before.
    services->audio = &mixing;
    GameLog::Instance().SetFolder(folder);
    manager.OpenDevice();
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    port::testing::WriteBytes(folder + name, bytes);
    return folder + name;
  }

  // The left channel of the next frame after the given number of frames.
  float LeftAfter(int frames) {
    // Pump(0) is skipped; the frame read is always a fresh one, and element 0 of the pumped
    // samples is the left channel.
    if (frames > 0) output->Pump(frames);
    return output->Pump(1)[0];
  }

  port::testing::ScopedServices services;
  // Declared before mixing, so its nullptr initialiser runs first and cannot wipe out a pointer
  // the back end callback has already stored.
  ManualBackend* output = nullptr;
  port::audio::MixingFactory mixing;
  std::string folder = port::testing::MakeTempFolder("mixed");
  AudioManager manager;
};

TEST_F(MixedAudioTest, SoundsAndMusicPlayAtTheirVolumes) {
  // 22050 frames at 22050 Hz and 44100 stereo frames at 44100 Hz: both files last exactly one
  // second.
  const std::string wav = Write("click.wav", port::testing::WavBytes(22050, 1, 16, Level(22050, 1, 0.5f)));
  const std::string ogg = Write(
      "theme.ogg", port::testing::OggVorbisBytes(44100, 2, port::testing::Sine(44100, 2, 44100, 220, 0.5f)));
  ASSERT_TRUE(manager.LoadSound("click", wav, 1.0f));
  ASSERT_TRUE(manager.LoadMusic("theme", ogg, 1.0f));
  ZOLTFramework::CSoundTrack* click = manager.GetSound("click");
  EXPECT_FLOAT_EQ(click->GetDuration(), 1.0f);
  EXPECT_FLOAT_EQ(manager.GetMusic("theme")->GetDuration(), 1.0f);

  manager.PlaySound("click", false);
  // The 0.5 level scaled by the track's stream volume of 0.99 at full sound volume.
  EXPECT_FLOAT_EQ(LeftAfter(0), 0.5f * 0.99f);
  manager.SetSoundVolume(0.5f);
  manager.Update(0.0f);
  // The new sound volume reaches the stream only through Update; 0.5 gives a stream volume of
  // 0.49.
  EXPECT_FLOAT_EQ(LeftAfter(0), 0.5f * 0.49f);
  // Two output frames at 44100 Hz have been pumped, which is one source frame at 22050 Hz, so the
  // position is 1/22050 s.
  EXPECT_FLOAT_EQ(click->GetPosition(), 1.0f / 22050);
  output->Pump(44100);
  EXPECT_FALSE(click->GetStream()->isPlaying()) << "a second of 22050 Hz sound ended";

  manager.PlayMusic("theme", false);
  // Three seconds of output against one second of music.
  output->Pump(44100 * 3);
  EXPECT_TRUE(manager.GetMusic("theme")->GetStream()->isPlaying()) << "music without a callback repeats";
}

// The music ends inside a frame longer than what is left of it: its end is
// still reported, once, with or without fading.
TEST_F(MixedAudioTest, MusicEndIsReportedOnceAcrossALongFrame) {
  const std::string wav = Write("short.wav", port::testing::WavBytes(44100, 2, 16, Level(44100, 2, 0.25f)));
  for (bool fade : {true, false}) {
    // Each pass starts with no tracks, so the second load of "m" is a fresh track.
    manager.ReleaseAllTracks();
    ASSERT_TRUE(manager.LoadMusic("m", wav, 1.0f));
    int ends = 0;
    manager.PlayMusic("m", fade, [&ends] { ++ends; });
    // Half a second in, the one-second file is still playing, so no end is reported.
    output->Pump(22050);
    manager.Update(0.5f);
    EXPECT_EQ(ends, 0);
    output->Pump(44100);  // a two-second frame: the music ends and rewinds
    EXPECT_EQ(manager.GetMusic("m")->GetStream()->getPosition(), 0);
    manager.Update(1.0f);
    EXPECT_EQ(ends, 1) << (fade ? "fading" : "not fading");
    // Three more seconds would cross the end again if the music repeated.
    for (int i = 0; i < 3; ++i) {
      output->Pump(44100);
      manager.Update(1.0f);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LeftAfter(0), 0.0f) << "played once";
  }
}

TEST_F(MixedAudioTest, DamagedFilesWriteARowAndLeaveNoTrack) {
  std::vector<uint8_t> rate0 = port::testing::WavBytes(44100, 1, 16, Level(100, 1, 0.5f));
  // Bytes 24 to 27 of a canonical WAV header hold the sample rate, set here to zero.
  rate0[24] = rate0[25] = rate0[26] = rate0[27] = 0;
  // A missing file, an empty one, a file that is not audio, and a WAV with a zero rate.
  const std::string files[] = {folder + "missing.ogg", Write("empty.ogg", {}),
                               Write("notes.ogg", {'n', 'o', 't', 'e', 's'}), Write("rate0.wav", rate0)};
  for (const std::string& file : files) {
    EXPECT_FALSE(manager.LoadMusic("m", file, 1.0f)) << file;
  }
  // Each failed load writes its own Warning row.
  EXPECT_EQ(GameLogRows(folder, "Warning").size(), 4u);
  // Playing the name that never loaded leaves no current music and a silent output.
  manager.PlayMusic("m", true);
  manager.Update(1.0f);
  EXPECT_EQ(manager.GetCurrentMusicTrackName(), "");
  EXPECT_EQ(LeftAfter(100), 0.0f);
}

}  // namespace
}  // namespace audio_test
