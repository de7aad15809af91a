// The video stand-in on clips written by libtheora's encoder: colours,
// picture offsets and chroma layouts, frame timing, seeking, worker threads
// against synchronous decoding, and files it must refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "port/testing/Headless.h"
#include "port/services.h"
#include "port/testing/TheoraFixtures.h"
#include "port/video/Colour.h"
#include "port/video/DataSource.h"
#include "port/video/PictureLimits.h"
#include "port/video/StreamDecoder.h"
#include "port/video/VideoManager.h"

namespace {

using namespace port::video;
using port::testing::TheoraClipSpec;
using port::testing::Yuv;

uint32_t PixelAt(const TheoraVideoFrame& frame, int x, int y) {
  uint32_t pixel;
  std::memcpy(&pixel, frame.getBuffer() + (static_cast<size_t>(y) * frame.getWidth() + x) * 4, 4);
  return pixel;
}

// Each channel within the codec's loss.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int e = static_cast<int>(expected >> shift & 0xFF);
    const int a = static_cast<int>(actual >> shift & 0xFF);
    if (std::abs(e - a) > tolerance) {
      std::ostringstream text;
      text << std::hex << "expected 0x" << expected << ", got 0x" << actual;
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

uint32_t Bgrx(Yuv c) { return YCbCrToBgrx(c.y, c.cb, c.cr); }

// Frame n is flat with luma 20 + 5n: the frame shown tells its number.
Yuv LumaOfFrame(int n) { return {static_cast<uint8_t>(20 + 5 * n), 128, 128}; }

class VideoClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port::testing::UseHeadlessDefaults();
    folder_ = port::testing::MakeTempFolder("video");
    savedWorkers_ = Settings::workers;
  }
  void TearDown() override { Settings::workers = savedWorkers_; }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    port::testing::WriteBytes(folder_ + name, bytes);
    return folder_ + name;
  }

  static TheoraVideoClip* Open(TheoraVideoManager& manager, const std::string& path, int precached = 8) {
    return manager.createVideoClip(new TheoraFileDataSource(path), kOutputModeBgrx, precached, false);
  }

  std::string folder_;
  int savedWorkers_ = Settings::kUnset;
};

TEST(VideoColour, IntegerFormulaAndClamps) {
  struct Case {
    int y, cb, cr;
    uint32_t bgrx;
  } cases[] = {
      {16, 128, 128, 0xFF000000}, {235, 128, 128, 0xFFFFFFFF}, {81, 90, 240, 0xFFFF0000},
      {0, 128, 128, 0xFF000000},  {255, 128, 128, 0xFFFFFFFF}, {145, 54, 34, 0xFF00FF01},
      {41, 240, 110, 0xFF0000FF}, {126, 128, 128, 0xFF808080},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bgrx, YCbCrToBgrx(c.y, c.cb, c.cr)) << c.y << " " << c.cb << " " << c.cr;
}

// Flat colours come back at the picture's own size and place, whatever the
// chroma layout. The encoder repeats the picture's border into the padding,
// so a wrong offset shows as a colour edge moved; a wrong subsampling gives
// one half the chroma of the other. The first frame is split left and right,
// the second top and bottom.
TEST_F(VideoClipTest, PicturesComeBackAtTheirSizeOffsetAndChromaLayout) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  struct Case {
    int width, height, offsetX, offsetY;
    TheoraClipSpec::Chroma chroma;
  } cases[] = {
      {64, 48, 0, 0, TheoraClipSpec::Chroma::k420},  {37, 21, 3, 5, TheoraClipSpec::Chroma::k420},
      {60, 40, 2, 4, TheoraClipSpec::Chroma::k420},  {33, 19, 7, 1, TheoraClipSpec::Chroma::k422},
      {30, 17, 5, 6, TheoraClipSpec::Chroma::k444},
  };
  const Yuv red{81, 90, 240};
  const Yuv blue{41, 240, 110};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "+" << c.offsetX << "+" << c.offsetY);
    auto colourAt = [&](int frame, int x, int y) {
      return (frame == 0 ? x < c.width / 2 : y < c.height / 2) ? red : blue;
    };
    TheoraClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.offsetX = c.offsetX;
    spec.offsetY = c.offsetY;
    spec.chroma = c.chroma;
    spec.frames = 2;
    spec.pixel = colourAt;
    TheoraVideoClip* clip = Open(manager, Write("pic.ogv", port::testing::TheoraClipBytes(spec)));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(c.width, clip->getWidth());
    EXPECT_EQ(c.height, clip->getHeight());
    for (int number = 0; number < 2; ++number) {
      if (number > 0) clip->update(0.1f);
      TheoraVideoFrame* frame = clip->getNextFrame();
      ASSERT_NE(nullptr, frame);
      ASSERT_EQ(number, frame->getFrameNumber());
      ASSERT_EQ(c.width, frame->getWidth());
      ASSERT_EQ(c.height, frame->getHeight());
      // Either side of the colour edge, a little away from where the chroma
      // of both sides mixes: read from the wrong place, the edge moves. The
      // codec's loss beside an edge stays far below the step from red to
      // blue; away from it, within +-2.
      for (int y : {0, 2, c.height / 2 - 3, c.height / 2 + 2, c.height - 1}) {
        for (int x : {0, 2, c.width / 2 - 3, c.width / 2 + 2, c.width - 3, c.width - 1}) {
          const bool nearTheEdge = number == 0 ? std::abs(x - c.width / 2) <= 3 : std::abs(y - c.height / 2) <= 3;
          EXPECT_TRUE(Near(Bgrx(colourAt(number, x, y)), PixelAt(*frame, x, y), nearTheEdge ? 40 : 2))
              << "frame " << number << " at " << x << "," << y;
        }
      }
      clip->popFrame();
    }
    manager.destroyVideoClip(clip);
  }
}

TEST_F(VideoClipTest, FramesAppearAtTheirTimesAndTheClipEndsAtItsDuration) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  TheoraClipSpec spec;
  spec.frames = 5;
  spec.pixel = [](int n, int, int) { return LumaOfFrame(n); };
  TheoraVideoClip* clip = Open(manager, Write("timing.ogv", port::testing::TheoraClipBytes(spec)));
  ASSERT_NE(nullptr, clip);
  EXPECT_EQ(5, clip->getNumFrames());
  EXPECT_FLOAT_EQ(10.0f, clip->getFPS());
  EXPECT_FLOAT_EQ(0.5f, clip->getDuration());

  // Frame k is shown from k / fps on: at 0.05 s frame 0 is still the one.
  std::vector<int64_t> shown;
  for (float step : {0.0f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f}) {
    clip->update(step);
    EXPECT_FALSE(clip->isDone()) << clip->getTimePosition();
    if (TheoraVideoFrame* frame = clip->getNextFrame()) {
      shown.push_back(frame->getFrameNumber());
      EXPECT_TRUE(Near(Bgrx(LumaOfFrame(static_cast<int>(frame->getFrameNumber()))), PixelAt(*frame, 5, 5)));
      clip->popFrame();
    }
  }
  EXPECT_EQ((std::vector<int64_t>{0, 1, 2, 3, 4}), shown);
  clip->update(0.1f);
  EXPECT_TRUE(clip->isDone());
  EXPECT_FLOAT_EQ(0.5f, clip->getTimePosition());  // held at the duration
  EXPECT_EQ(nullptr, clip->getNextFrame());

  // A long frame skips to the newest frame due; a paused clip's clock stands.
  clip->restart();
  EXPECT_FALSE(clip->isDone());
  EXPECT_FLOAT_EQ(0.0f, clip->getTimePosition());
  clip->update(0.35f);
  ASSERT_NE(nullptr, clip->getNextFrame());
  EXPECT_EQ(3, clip->getNextFrame()->getFrameNumber());
  clip->pause();
  clip->update(1.0f);
  EXPECT_FLOAT_EQ(0.35f, clip->getTimePosition());
  clip->play();
  clip->setPlaybackSpeed(2.0f);
  clip->update(0.05f);
  EXPECT_NEAR(0.45f, clip->getTimePosition(), 1e-5);
  manager.destroyVideoClip(clip);
}

// Keyframes every 8 frames: a seek decodes from the keyframe before the
// target, so the frame shown is the target's own picture, not a delta on
// the wrong reference.
TEST_F(VideoClipTest, SeekShowsTheTargetFrameAndRestartTheFirst) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  TheoraClipSpec spec;
  spec.frames = 40;
  spec.keyframeInterval = 8;
  spec.withVorbis = true;
  spec.pixel = [](int n, int x, int y) {
    Yuv c = LumaOfFrame(n);
    c.cb = static_cast<uint8_t>(x < 32 ? 100 : 150);
    return c;
  };
  TheoraVideoClip* clip = Open(manager, Write("seek.ogv", port::testing::TheoraClipBytes(spec)));
  ASSERT_NE(nullptr, clip);
  ASSERT_EQ(40, clip->getNumFrames());
  clip->pause();
  struct Case {
    float seconds;
    int frame;
  } cases[] = {{1.65f, 16}, {0.05f, 0}, {3.9f, 39}, {2.35f, 23}, {0.8f, 8}, {0.7f, 7}, {9.0f, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    clip->seek(c.seconds);
    EXPECT_EQ(c.seconds >= clip->getDuration(), clip->isDone());
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(c.frame, frame->getFrameNumber());
    EXPECT_TRUE(Near(YCbCrToBgrx(20 + 5 * c.frame, 100, 128), PixelAt(*frame, 4, 20)));
    EXPECT_TRUE(Near(YCbCrToBgrx(20 + 5 * c.frame, 150, 128), PixelAt(*frame, 60, 20)));
  }
  clip->restart();
  EXPECT_TRUE(clip->isPaused());
  ASSERT_NE(nullptr, clip->getNextFrame());
  EXPECT_EQ(0, clip->getNextFrame()->getFrameNumber());
  EXPECT_TRUE(Near(Bgrx({20, 100, 128}), PixelAt(*clip->getNextFrame(), 4, 20)));
  manager.destroyVideoClip(clip);
}

// The same frames, byte for byte, whether four workers decode or the clip
// decodes inside its own calls; from a file and from memory alike.
TEST_F(VideoClipTest, WorkerThreadsGiveTheSameFramesAsSynchronousDecoding) {
  TheoraClipSpec spec;
  spec.width = 96;
  spec.height = 64;
  spec.frames = 24;
  spec.fpsNumerator = 25;
  spec.keyframeInterval = 10;
  spec.pixel = [](int n, int x, int y) {
    return Yuv{static_cast<uint8_t>(16 + (x * 3 + y + n * 7) % 200), static_cast<uint8_t>(64 + (y * 2 + n) % 128),
               static_cast<uint8_t>(64 + (x + n * 3) % 128)};
  };
  const std::string path = Write("pattern.ogv", port::testing::TheoraClipBytes(spec));

  auto collect = [&](int workers, bool inMemory) {
    Settings::workers = workers;
    TheoraVideoManager manager(workers);
    EXPECT_EQ(workers, manager.getNumWorkerThreads());
    TheoraDataSource* source = inMemory ? static_cast<TheoraDataSource*>(new TheoraMemoryFileDataSource(path))
                                        : new TheoraFileDataSource(path);
    TheoraVideoClip* clip = manager.createVideoClip(source, kOutputModeBgrx, 4, false);
    EXPECT_NE(nullptr, clip);
    std::vector<std::vector<unsigned char>> frames;
    if (!clip) return frames;
    for (int n = 0; n < spec.frames; ++n) {
      TheoraVideoFrame* frame = nullptr;
      // Each frame is waited for, never timed: the workers deliver it.
      while ((frame = clip->getNextFrame()) == nullptr) std::this_thread::yield();
      EXPECT_EQ(n, frame->getFrameNumber());
      frames.emplace_back(frame->getBuffer(), frame->getBuffer() + frame->getWidth() * frame->getHeight() * 4);
      clip->popFrame();
      clip->update(1.0f / 25);
    }
    while (!clip->isDone()) std::this_thread::yield();
    manager.destroyVideoClip(clip);
    return frames;
  };
  const auto synchronous = collect(0, false);
  ASSERT_EQ(24u, synchronous.size());
  EXPECT_EQ(synchronous, collect(4, false));
  EXPECT_EQ(synchronous, collect(4, true));
}

// Clips destroyed, restarted and sought while workers decode them: no worker
// outlives its clip (the sanitizers watch), and the workers left decode a
// new clip's frames as they should.
TEST_F(VideoClipTest, ClipsDestroyedWhileWorkersDecodeThemLeaveWorkingWorkers) {
  TheoraClipSpec spec;
  spec.width = 160;
  spec.height = 120;
  spec.frames = 30;
  spec.keyframeInterval = 5;
  spec.pixel = [](int n, int x, int y) { return Yuv{static_cast<uint8_t>(16 + (x + y + n) % 200), 120, 130}; };
  const std::string path = Write("busy.ogv", port::testing::TheoraClipBytes(spec));
  Settings::workers = Settings::kUnset;
  TheoraVideoManager manager(4);
  for (int round = 0; round < 20; ++round) {
    std::vector<TheoraVideoClip*> clips;
    for (int i = 0; i < 3; ++i) clips.push_back(Open(manager, path, 16));
    for (TheoraVideoClip* clip : clips) {
      ASSERT_NE(nullptr, clip);
      clip->update(0.3f);
      if (round % 2) clip->seek(1.5f);
      if (round % 3 == 0) clip->restart();
      clip->getNextFrame();
    }
    if (round == 10) manager.setNumWorkerThreads(2);
    for (TheoraVideoClip* clip : clips) manager.destroyVideoClip(clip);
  }
  EXPECT_EQ(manager.getNumWorkerThreads(), 2);
  TheoraVideoClip* clip = Open(manager, path, 16);
  ASSERT_NE(nullptr, clip);
  TheoraVideoFrame* frame = nullptr;
  while ((frame = clip->getNextFrame()) == nullptr) std::this_thread::yield();
  EXPECT_EQ(0, frame->getFrameNumber());
  EXPECT_TRUE(Near(Bgrx(spec.pixel(0, 7, 5)), PixelAt(*frame, 7, 5), 6));
  manager.destroyVideoClip(clip);
}

// A restart reads the file's headers again. Rewritten meanwhile with another
// picture, the clip tells the size of the frames it now gives; with no
// picture any more it is done and keeps the size it had. A seek to the
// start goes on from the headers read first: its frames keep their size.
TEST_F(VideoClipTest, AFileRewrittenUnderTheClipGivesFramesOfTheSizeItTells) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  TheoraClipSpec red;
  red.width = 100;
  red.height = 75;
  red.chroma = TheoraClipSpec::Chroma::k444;
  red.pixel = [](int, int, int) { return Yuv{81, 90, 240}; };
  const auto larger = port::testing::TheoraClipBytes(red);
  const auto audio = port::testing::VorbisBytes(0.2f);
  struct Case {
    const char* what;
    const std::vector<uint8_t>& bytes;
    bool restart;
    int width, height;  // 0: whatever the clip tells
  } const cases[] = {
      {"restart, larger", larger, true, 100, 75},
      {"restart, audio only", audio, true, 64, 48},
      {"seek to the start, larger", larger, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("rewritten.ogv", port::testing::TheoraClipBytes({}));
    TheoraVideoClip* clip = Open(manager, path);
    ASSERT_NE(nullptr, clip);
    port::testing::WriteBytes(path, c.bytes);
    if (c.restart) {
      clip->restart();
    } else {
      clip->seek(0.0f);
    }
    if (c.width) {
      EXPECT_EQ(c.width, clip->getWidth());
      EXPECT_EQ(c.height, clip->getHeight());
    }
    for (int n = 0; n < 5 && !clip->isDone(); ++n) {
      clip->update(n == 0 ? 0.0f : 0.1f);
      if (TheoraVideoFrame* frame = clip->getNextFrame()) {
        ASSERT_EQ(clip->getWidth(), frame->getWidth());
        ASSERT_EQ(clip->getHeight(), frame->getHeight());
        if (c.width == 100) {
          EXPECT_TRUE(Near(0xFFFF0000, PixelAt(*frame, 99, 74)));
        }
        clip->popFrame();
      }
    }
    EXPECT_EQ(&c.bytes == &audio, clip->isDone());
    manager.destroyVideoClip(clip);
  }
}

TEST_F(VideoClipTest, MissingEmptyTruncatedAndAudioOnlyFilesMakeNoClip) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  const auto good = port::testing::TheoraClipBytes({});
  const std::string cases[] = {
      folder_ + "missing.ogv",
      Write("empty.ogv", {}),
      Write("headers_cut.ogv", port::testing::FirstPages(good, 1)),
      Write("setup_cut.ogv", [&] {
        auto bytes = port::testing::FirstPages(good, 2);
        bytes.resize(port::testing::FirstPages(good, 1).size() + 40);
        return bytes;
      }()),
      Write("vorbis.ogg", port::testing::VorbisBytes(0.3f)),
      Write("text.ogv", {'n', 'o', 't', ' ', 'o', 'g', 'g'}),
  };
  for (const std::string& path : cases) {
    EXPECT_EQ(nullptr, Open(manager, path)) << path;
    EXPECT_EQ(nullptr, manager.createVideoClip(new TheoraMemoryFileDataSource(path))) << path;
  }
  // Another output mode or a power-of-two stride is not served.
  const std::string path = Write("good.ogv", good);
  EXPECT_EQ(nullptr, manager.createVideoClip(new TheoraFileDataSource(path), 2, 8, false));
  EXPECT_EQ(nullptr, manager.createVideoClip(new TheoraFileDataSource(path), kOutputModeBgrx, 8, true));
}

TEST(FilmPictureLimits, SidesPixelsAndTheFilesLength) {
  struct Case {
    uint64_t width, height, length;
    bool fits;
  } const cases[] = {
      {320, 240, 106483, true},        {8192, 8192, 106483, false},   // a small film's header claiming 8192 x 8192
      {8192, 8192, 131072, true},      {8192, 8192, 131071, false},   // 512 pixels for each byte
      {16384, 4096, 1u << 30, true},   {16384, 4112, 1u << 30, false},  // 2^26 pixels in all
      {16400, 16, 1u << 30, false},    {16, 16400, 1u << 30, false},   // a side
      {0, 16, 4096, false},
  };
  for (const Case& c : cases) {
    const std::string problem = FilmPictureProblem(c.width, c.height, c.length);
    EXPECT_EQ(c.fits, problem.empty()) << c.width << " x " << c.height << " in " << c.length << ": " << problem;
  }
}

// A header claiming a picture beyond what the file can hold makes no clip,
// and a file rewritten so under a clip ends it at its restart, told once.
TEST_F(VideoClipTest, APictureBeyondWhatTheFileCanHoldMakesNoClip) {
  Settings::workers = 0;
  TheoraVideoManager manager(0);
  std::vector<std::string> told;
  const port::LogSink saved = port::CurrentLogSink();
  port::SetLogSink([&](const std::string& line) { told.push_back(line); });
  const auto real = port::testing::TheoraClipBytes({});
  const auto huge = port::testing::WithClaimedPicture(real, 2048, 2048);
  const std::string claimed = Write("claimed.ogv", huge);
  EXPECT_EQ(nullptr, Open(manager, claimed));
  EXPECT_EQ(nullptr, manager.createVideoClip(new TheoraMemoryFileDataSource(claimed)));
  const std::string rewritten = Write("rewritten.ogv", real);
  TheoraVideoClip* clip = Open(manager, rewritten);
  ASSERT_NE(nullptr, clip);
  port::testing::WriteBytes(rewritten, huge);
  for (int n = 0; n < 3; ++n) {
    clip->restart();
    EXPECT_TRUE(clip->isDone());
    EXPECT_EQ(64, clip->getWidth());
  }
  manager.destroyVideoClip(clip);
  port::SetLogSink(saved);
  const std::string why = ": its picture of 2048 x 2048 pixels in a file of " + std::to_string(huge.size()) +
                          " bytes: a film may have at most 16384 a side, 67108864 in all and 512 for each byte of "
                          "its file";
  EXPECT_EQ((std::vector<std::string>{"Warning: Can't play video file: " + claimed + why,
                                      "Warning: Can't play video file: " + claimed + why,
                                      "Warning: Can't play video file: " + rewritten + why}),
            told);
}

// A file that stops inside its frames plays what it has and ends.
TEST_F(VideoClipTest, AFileCutInsideItsFramesPlaysToWhereItStops) {
  for (int workers : {0, 2}) {
    Settings::workers = workers;
    TheoraVideoManager manager(workers);
    TheoraClipSpec spec;
    spec.frames = 30;
    spec.pixel = [](int n, int x, int y) { return Yuv{static_cast<uint8_t>(16 + (x * y + n * 13) % 200), 100, 150}; };
    auto bytes = port::testing::TheoraClipBytes(spec);
    bytes.resize(bytes.size() * 2 / 3);
    TheoraVideoClip* clip = Open(manager, Write("cut.ogv", bytes));
    ASSERT_NE(nullptr, clip);
    EXPECT_LT(clip->getNumFrames(), 30);
    for (int i = 0; i < 100 && !clip->isDone(); ++i) {
      clip->update(0.1f);
      while (!clip->isDone() && !clip->getNextFrame()) std::this_thread::yield();
      clip->popFrame();
    }
    EXPECT_TRUE(clip->isDone());
    manager.destroyVideoClip(clip);
  }
}

// Pages damaged where no checksum tells: a last granule far beyond the
// frames (a count past the int range, once cut to 3 or below 0), or no
// granules at all (count unknown). Every frame still plays at its time and
// the clip is done after the last one.
TEST_F(VideoClipTest, DamagedGranulesNeitherCutTheClipShortNorKeepItFromEnding) {
  TheoraClipSpec spec;
  spec.frames = 12;
  spec.keyframeInterval = 64;  // granule shift 6
  spec.pixel = [](int n, int, int) { return LumaOfFrame(n); };
  const std::vector<uint8_t> good = port::testing::TheoraClipBytes(spec);
  constexpr int64_t kUnset = -1;
  const int most = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int64_t lastGranule;  // kUnset: every data page's granule unset
    int frames;
    double duration;
  } const cases[] = {
      {"count 2^32 + 3", ((int64_t{1} << 32) + 3) << 6, most, 429496729.9},
      {"count 2^31 + 10", ((int64_t{1} << 31) + 10) << 6, most, 214748365.8},
      {"count 2^56", int64_t{1} << 62, most, 7.2057594e15},
      {"no granules", kUnset, 0, 0.0},
  };
  for (int workers : {0, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << workers << " workers");
      Settings::workers = workers;
      TheoraVideoManager manager(workers);
      const auto bytes = port::testing::WithGranules(good, [&](int page, int pages, int64_t granule) {
        if (c.lastGranule == kUnset) return granule > 0 ? kUnset : granule;
        return page == pages - 1 ? c.lastGranule : granule;
      });
      TheoraVideoClip* clip = Open(manager, Write("damaged.ogv", bytes));
      ASSERT_NE(nullptr, clip);
      EXPECT_EQ(c.frames, clip->getNumFrames());
      EXPECT_NEAR(c.duration, clip->getDuration(), c.duration * 1e-6);

      std::vector<int64_t> shown;
      for (int step = 0; step < 40 && !clip->isDone(); ++step) {
        clip->update(step == 0 ? 0.0f : 0.1f);
        TheoraVideoFrame* frame = clip->getNextFrame();
        for (int wait = 0; workers > 0 && !frame && !clip->isDone() && wait < 1000; ++wait) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          frame = clip->getNextFrame();
        }
        if (frame) {
          shown.push_back(frame->getFrameNumber());
          clip->popFrame();
        }
      }
      EXPECT_EQ((std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), shown);
      EXPECT_TRUE(clip->isDone());
      EXPECT_NEAR(1.2, clip->getTimePosition(), 1e-5);  // held at the end of the last frame
      manager.destroyVideoClip(clip);
    }
  }
}

// A stream whose data packets do not decode (an input the fuzz target
// found, kept with its regressions): until a packet decodes there is no
// picture to convert, so no frame comes out, from the start or after a
// rewind.
TEST(StreamDecoderTest, FramesBeforeTheFirstPictureAreLeftOut) {
  std::ifstream file(TEST_SOURCE_DIR "/fuzz/regressions/fuzz_theora_stream/first-data-packet-fails-to-decode.ogv",
                     std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  TheoraMemoryFileDataSource source(std::move(bytes), "damaged.ogv");
  StreamDecoder decoder(source);
  ASSERT_TRUE(decoder.open());
  EXPECT_EQ(nullptr, decoder.decodeNext());
  ASSERT_TRUE(decoder.rewind());
  EXPECT_EQ(nullptr, decoder.decodeNext());
}

TEST_F(VideoClipTest, TheManagerIsOneAndShutdownEndsIt) {
  Settings::workers = 0;
  EXPECT_EQ(nullptr, TheoraVideoManager::getSingletonPtr());
  auto* manager = new TheoraVideoManager(4);
  EXPECT_EQ(manager, TheoraVideoManager::getSingletonPtr());
  EXPECT_EQ(0, manager->getNumWorkerThreads());  // the setting wins
  manager->setNumWorkerThreads(3);
  EXPECT_EQ(0, manager->getNumWorkerThreads());
  // A clip still alive goes with the manager.
  ASSERT_NE(nullptr, Open(*manager, Write("left.ogv", port::testing::TheoraClipBytes({}))));
  Shutdown();
  EXPECT_EQ(nullptr, TheoraVideoManager::getSingletonPtr());

  Settings::workers = Settings::kUnset;
  TheoraVideoManager threaded(2);
  EXPECT_EQ(2, threaded.getNumWorkerThreads());
  threaded.setNumWorkerThreads(40);
  EXPECT_EQ(16, threaded.getNumWorkerThreads());
  threaded.setNumWorkerThreads(0);
  EXPECT_EQ(0, threaded.getNumWorkerThreads());
}

}  // namespace
