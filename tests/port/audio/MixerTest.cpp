// The mixing audio library on the manual back end: exact frame counts, no
// clock. Fixture files are written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "port/audio/Audio.h"
#include "port/audio/Backend.h"
#include "port/audio/MixingFactory.h"
#include "port/testing/AudioFixtures.h"
#include "port/testing/Headless.h"
#include "port/testing/TheoraFixtures.h"
#include "port/testing/LogCapture.h"

namespace {

using namespace port::audio;
using port::testing::Level;
using port::testing::WavBytes;
using port::testing::WriteBytes;

// Each test gets a mixing factory over the manual back end and one device from it. output is that
// device's back end. Its Pump(n) mixes exactly n output frames on demand and returns them as
// interleaved left and right floats.
class MixerTest : public ::testing::Test {
 protected:
  MixerTest() : factory(ManualBackend::Make) {
    device = factory.OpenDevice("", "global=false");
    output = ManualBackendOf(device);
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder + name;
    WriteBytes(path, bytes);
    return path;
  }

  // Returns null when the file gives no sample source. streaming chooses between reading while
  // playing and decoding the whole file first.
  OutputStreamPtr Open(const std::string& path, bool streaming) {
    SampleSourcePtr source = factory.OpenSampleSource(path, 0);
    return source ? factory.OpenSound(device, source, streaming) : nullptr;
  }

  // Left channel of the next frames.
  std::vector<float> PumpLeft(int frames) {
    // Pump returns two floats per frame, left first, so the left channel sits at the even indices.
    std::vector<float> mix = output->Pump(frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = mix[2 * i];
    return left;
  }

  static int CountEqual(const std::vector<float>& v, float value) {
    int n = 0;
    // A tolerance of 1e-6 lets converted samples compare equal to their nominal level.
    for (float x : v) n += std::fabs(x - value) < 1e-6f;
    return n;
  }

  // Each test gets a fresh temporary folder, which keeps written files apart.
  std::string folder = port::testing::MakeTempFolder("mix");
  MixingFactory factory;
  DevicePtr device;
  ManualBackend* output = nullptr;
};

// Play, stop, reset and the natural end, for a stream decoded whole and for
// one read while it plays.
TEST_F(MixerTest, PlayStopResetAndNaturalEnd) {
  // The file has 1000 frames at 0.5. The test pumps 100 silent frames before play and 400 while
  // playing, then 50 while stopped. After that, 600 frames are left at 0.5, followed by 100 of
  // silence once the stream ends, which rewinds it to 0.
  const std::string path = Write("half.wav", WavBytes(44100, 1, 16, Level(1000, 1, 0.5f)));
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streamed" : "decoded");
    OutputStreamPtr stream = Open(path, streaming);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), 1000);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(CountEqual(PumpLeft(100), 0.0f), 100) << "silent before play";

    stream->play();
    EXPECT_TRUE(stream->isPlaying()) << "playing at once";
    EXPECT_EQ(CountEqual(PumpLeft(400), 0.5f), 400);
    EXPECT_EQ(stream->getPosition(), 400);

    stream->stop();
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(CountEqual(PumpLeft(50), 0.0f), 50);
    EXPECT_EQ(stream->getPosition(), 400) << "stop keeps the position";

    stream->play();
    stream->play();  // no retrigger
    EXPECT_EQ(stream->getPosition(), 400);
    std::vector<float> rest = PumpLeft(700);
    EXPECT_EQ(CountEqual({rest.begin(), rest.begin() + 600}, 0.5f), 600);
    EXPECT_EQ(CountEqual({rest.begin() + 600, rest.end()}, 0.0f), 100);
    EXPECT_FALSE(stream->isPlaying()) << "ends by itself";
    EXPECT_EQ(stream->getPosition(), 0) << "and is rewound";

    // Reset rewinds without changing whether the stream plays. This holds while playing, and after
    // a stop with the position set to 990.
    stream->play();
    PumpLeft(300);
    stream->reset();
    EXPECT_TRUE(stream->isPlaying()) << "reset leaves playing as it is";
    EXPECT_EQ(stream->getPosition(), 0);
    stream->stop();
    stream->setPosition(990);
    stream->reset();
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getPosition(), 0);
  }
}

TEST_F(MixerTest, RepeatLoopsWithoutAGap) {
  std::vector<float> ramp(1000);
  // Steps of 1/1024 below 0.5 survive 16-bit samples exactly, so the loop can compare with !=.
  for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<float>(i % 500) / 1024.0f;
  const std::string path = Write("ramp.wav", WavBytes(44100, 1, 16, ramp));
  for (bool streaming : {false, true}) {
    OutputStreamPtr stream = Open(path, streaming);
    stream->setRepeat(true);
    stream->play();
    const std::vector<float> left = PumpLeft(2500);
    int wrong = 0;
    for (int i = 0; i < 2500; ++i) wrong += left[i] != ramp[i % 1000];
    EXPECT_EQ(wrong, 0) << (streaming ? "streamed" : "decoded");
    EXPECT_TRUE(stream->isPlaying());
    // 2500 frames are two and a half loops of 1000, ending at position 500.
    EXPECT_EQ(stream->getPosition(), 500);
  }
}

TEST_F(MixerTest, VolumesScaleAndTheSumIsClamped) {
  const std::string path = Write("loud.wav", WavBytes(44100, 2, 16, Level(1000, 2, 0.75f)));
  OutputStreamPtr a = Open(path, false), b = Open(path, true);
  a->setVolume(0.5f);
  a->play();
  // Volume scales the sample: 0.75 times 0.5 is 0.375.
  EXPECT_EQ(CountEqual(PumpLeft(10), 0.375f), 10);
  a->setVolume(1.0f);
  b->play();
  EXPECT_EQ(CountEqual(PumpLeft(10), 1.0f), 10) << "0.75 + 0.75 clamps to 1";
  // A negative volume reads back as 0 and silences a, leaving b's 0.75.
  a->setVolume(-3.0f);
  EXPECT_EQ(a->getVolume(), 0.0f);
  EXPECT_EQ(CountEqual(PumpLeft(10), 0.75f), 10);
  // Not a number is silence, and the rest of the mix plays on.
  a->setVolume(std::nanf(""));
  EXPECT_EQ(a->getVolume(), 0.0f);
  EXPECT_EQ(CountEqual(PumpLeft(10), 0.75f), 10);
}

// A float file plays at its own level decoded whole as well as streamed;
// samples of a damaged one that are not numbers play as silence, and the
// other streams of the mix are kept.
TEST_F(MixerTest, FloatFilesPlayAtTheirLevelAndNotNumbersAsSilence) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::string damaged =
      Write("damaged.wav", WavBytes(44100, 1, 32, {0.5f, std::nanf(""), inf, -inf, 0.25f}));
  const std::string quiet = Write("quiet.wav", WavBytes(44100, 1, 16, Level(5, 1, 0.125f)));
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streamed" : "decoded whole");
    OutputStreamPtr a = Open(damaged, streaming), b = Open(quiet, false);
    ASSERT_TRUE(a && b);
    a->play();
    b->play();
    // The quiet file adds 0.125 to each frame. 0.5 gives 0.625, NaN and both infinities give 0.125
    // alone, and 0.25 gives 0.375.
    EXPECT_EQ(PumpLeft(5), (std::vector<float>{0.625f, 0.125f, 0.125f, 0.125f, 0.375f}));
  }
}

// Samples of a damaged float file far past full scale, decoded whole, play at
// full scale of their own sign.
TEST_F(MixerTest, FloatSamplesPastFullScalePlayAtFullScale) {
  const std::vector<float> samples = {1e30f, -1e30f, 3e38f, -3e38f, 0x1p31f, -0x1p31f, 0x1p63f, -0x1p63f};
  OutputStreamPtr sound = Open(Write("loud.wav", WavBytes(44100, 1, 32, samples)), false);
  ASSERT_TRUE(sound);
  sound->play();
  const std::vector<float> left = PumpLeft(static_cast<int>(samples.size()));
  for (size_t i = 0; i < samples.size(); ++i) {
    // Positive samples clamp to 32767/32768, and negative ones clamp to -1.
    EXPECT_EQ(left[i], samples[i] > 0 ? 32767.0f / 32768.0f : -1.0f) << samples[i];
  }
}

// Other rates are read at their own speed, linearly between frames; mono
// plays on both sides, stereo keeps its sides.
TEST_F(MixerTest, RatesAndChannels) {
  std::vector<float> stereo;
  // Left alternates between 0 and 0.5, while right stays at -0.25.
  for (int i = 0; i < 22050; ++i) {
    stereo.push_back(i % 2 ? 0.5f : 0.0f);
    stereo.push_back(-0.25f);
  }
  const std::string path = Write("s22.wav", WavBytes(22050, 2, 16, stereo));
  for (bool streaming : {false, true}) {
    OutputStreamPtr stream = Open(path, streaming);
    stream->play();
    // At 22050 Hz each source frame spans two output frames. Left therefore reads 0, 0.25, 0.5,
    // 0.25, 0, 0.25, with the midpoints interpolated, and right stays at -0.25.
    std::vector<float> mix = output->Pump(6);
    EXPECT_EQ(mix, (std::vector<float>{0.0f, -0.25f, 0.25f, -0.25f, 0.5f, -0.25f, 0.25f, -0.25f,
                                       0.0f, -0.25f, 0.25f, -0.25f}));
    // One second of source at half the output rate ends after 44100 output frames.
    output->Pump(44100 - 6);
    EXPECT_EQ(stream->getPosition(), 0) << "a second of a 22050 Hz file took 44100 frames";
    EXPECT_FALSE(stream->isPlaying());
  }

  const std::string mono = Write("m8.wav", WavBytes(48000, 1, 8, Level(48000, 1, 0.5f)));
  OutputStreamPtr stream = Open(mono, false);
  stream->play();
  std::vector<float> mix = output->Pump(44100);
  // The mono sample is written to both sides.
  EXPECT_EQ(mix[0], 0.5f);
  EXPECT_EQ(mix[1], 0.5f);
  EXPECT_FALSE(stream->isPlaying()) << "a second at 48000 Hz, in 44100 output frames";
}

TEST_F(MixerTest, OggVorbisLengthIsExactAndItPlaysToItsEnd) {
  // Ogg Vorbis is lossy, so the peak is only checked to within 0.05 of 0.5. The length and the end
  // are exact: the stream is still playing after frames - 1 and stopped after one more.
  const int frames = 30000;
  const std::string path = Write(
      "tone.ogg", port::testing::OggVorbisBytes(44100, 2, port::testing::Sine(frames, 2, 44100, 440, 0.5f)));
  for (bool streaming : {false, true}) {
    OutputStreamPtr stream = Open(path, streaming);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), frames);
    stream->play();
    std::vector<float> left = PumpLeft(frames - 1);
    float peak = 0.0f;
    for (float v : left) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_TRUE(stream->isPlaying());
    PumpLeft(1);
    EXPECT_FALSE(stream->isPlaying());
    // Seeking still works on a stream that has ended.
    stream->setPosition(frames - 100);
    EXPECT_EQ(stream->getPosition(), frames - 100);
  }
}

// A sound decoded whole lets go of its file; the same source still serves a
// stream afterwards, and one whose file changed meanwhile ends at once.
TEST_F(MixerTest, ASourceDecodedWholeStillServesAStreamLater) {
  const int frames = 20000;
  const std::string path = Write(
      "tone.ogg", port::testing::OggVorbisBytes(44100, 1, port::testing::Sine(frames, 1, 44100, 440, 0.5f)));
  SampleSourcePtr source = factory.OpenSampleSource(path, 0);
  ASSERT_TRUE(source);
  // Both sounds come from one source, and each plays all 20000 frames.
  OutputStreamPtr decoded = factory.OpenSound(device, source, false);
  OutputStreamPtr streamed = factory.OpenSound(device, source, true);
  ASSERT_TRUE(decoded && streamed);
  for (const OutputStreamPtr& stream : {decoded, streamed}) {
    stream->play();
    std::vector<float> left = PumpLeft(frames - 1);
    float peak = 0.0f;
    for (float v : left) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    PumpLeft(1);
    EXPECT_FALSE(stream->isPlaying());
  }

  // This source is decoded once, then its file is rewritten at half length before the streamed
  // sound opens. That stream plays silence and ends.
  SampleSourcePtr changing = factory.OpenSampleSource(path, 0);
  ASSERT_TRUE(changing);
  ASSERT_TRUE(factory.OpenSound(device, changing, false));
  Write("tone.ogg", port::testing::OggVorbisBytes(44100, 1, port::testing::Sine(frames / 2, 1, 44100, 440, 0.5f)));
  OutputStreamPtr late = factory.OpenSound(device, changing, true);
  ASSERT_TRUE(late);
  late->play();
  EXPECT_EQ(CountEqual(PumpLeft(1000), 0.0f), 1000) << "a changed file plays nothing";
  // Pumping the full original length gives the stream time to finish.
  output->Pump(frames);
  EXPECT_FALSE(late->isPlaying());
}

// Damaged files: no source, or a stream that plays what can be decoded and
// ends where the data ends; never a hang. A cut Ogg Vorbis file leaves its
// length unknown to the decoder until the data runs out.
TEST_F(MixerTest, BadFilesGiveNoSourceOrEndWhereTheDataEnds) {
  // The capture counts the warnings logged by the five rejected opens that follow.
  port::testing::LogCapture log;
  std::vector<uint8_t> wav = WavBytes(44100, 1, 16, Level(4000, 1, 0.5f));
  std::vector<uint8_t> rate0 = wav;
  // Bytes 24 to 27 are the sample-rate field of a canonical WAV header, so zeroing them gives a
  // rate of zero.
  rate0[24] = rate0[25] = rate0[26] = rate0[27] = 0;
  // Six seconds, cut inside its last page: the decoder reads whole pages.
  const std::vector<uint8_t> ogg =
      port::testing::OggVorbisBytes(44100, 1, port::testing::Sine(6 * 44100, 1, 44100, 440, 0.5f));
  // wholePages grows until the next prefix would cover the whole file, so it stops at every page
  // but the last. Half of the remaining bytes are then added, so the file ends inside its last
  // page. For example, with a 1000-byte prefix of a 1200-byte file, the bytes up to 1100 are kept.
  int wholePages = 1;
  while (port::testing::FirstPages(ogg, wholePages + 1).size() < ogg.size()) ++wholePages;
  std::vector<uint8_t> cutOgg = port::testing::FirstPages(ogg, wholePages);
  cutOgg.insert(cutOgg.end(), ogg.begin() + static_cast<ptrdiff_t>(cutOgg.size()),
                ogg.begin() + static_cast<ptrdiff_t>((cutOgg.size() + ogg.size()) / 2));

  EXPECT_FALSE(factory.OpenSampleSource(folder + "missing.wav", 0));
  EXPECT_FALSE(factory.OpenSampleSource(Write("empty.wav", {}), 0));
  EXPECT_FALSE(factory.OpenSampleSource(Write("text.wav", {'h', 'e', 'l', 'l', 'o', '\n'}), 0));
  // The 44 header bytes alone, with no samples.
  EXPECT_FALSE(factory.OpenSampleSource(Write("header.wav", {wav.begin(), wav.begin() + 44}), 0));
  EXPECT_FALSE(factory.OpenSampleSource(Write("rate0.wav", rate0), 0));
  EXPECT_GE(log.Count("Warning: audio:"), 5);

  struct Cut {
    std::string path;
    // In cut.wav the 2000 data bytes are exactly 1000 frames of 16-bit mono. The cut Ogg Vorbis
    // file plays at least one second and less than all six.
    int fewest, most;  // frames that play
  } const cuts[] = {
      {Write("cut.wav", {wav.begin(), wav.begin() + 44 + 2000}), 1000, 1000},
      {Write("cut.ogg", cutOgg), 44100, 6 * 44100 - 1},
  };
  for (const Cut& cut : cuts) {
    for (bool streaming : {false, true}) {
      SCOPED_TRACE(cut.path + (streaming ? ", streamed" : ", decoded whole"));
      SampleSourcePtr source = factory.OpenSampleSource(cut.path, 0);
      ASSERT_TRUE(source);
      OutputStreamPtr stream = factory.OpenSound(device, source, streaming);
      ASSERT_TRUE(stream);
      stream->play();
      int played = 0;
      // The seven-second cap ends the loop even if the stream never stops.
      while (stream->isPlaying() && played < 7 * 44100) {
        const std::vector<float> left = PumpLeft(100);
        // In the chunk where the stream stopped, silent frames are not counted as played.
        played += 100 - (stream->isPlaying() ? 0 : CountEqual(left, 0.0f));
      }
      EXPECT_GE(played, cut.fewest);
      EXPECT_LE(played, cut.most);
      EXPECT_FALSE(stream->isPlaying());
      EXPECT_GE(stream->getLength(), cut.fewest) << "the length is what was read";
      EXPECT_LE(stream->getLength(), cut.most);

      // With repeat on, the stream is still playing after seven seconds, which is longer than
      // either file. Turning repeat off lets it end.
      stream->setRepeat(true);
      stream->play();
      output->Pump(7 * 44100);
      EXPECT_TRUE(stream->isPlaying()) << "repeats";
      stream->setRepeat(false);
      output->Pump(7 * 44100);
      EXPECT_FALSE(stream->isPlaying());
    }
  }
}

TEST_F(MixerTest, AStreamHoldsItsDeviceAndLeavesTheMixWhenReleased) {
  const std::string path = Write("half.wav", WavBytes(44100, 1, 16, Level(1000, 1, 0.5f)));
  OutputStreamPtr stream = Open(path, false);
  stream->setRepeat(true);
  stream->play();
  EXPECT_EQ(CountEqual(PumpLeft(10), 0.5f), 10);
  // Releasing the last pointer takes the stream out of the mix at once.
  stream.reset();
  EXPECT_EQ(CountEqual(PumpLeft(10), 0.0f), 10);

  std::weak_ptr<IDevice> weak = device;
  stream = Open(path, true);
  // The stream keeps its device alive after the test's own pointer is dropped; only releasing the
  // stream lets the device go.
  device.reset();
  EXPECT_FALSE(weak.expired());
  stream.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
