// The video entity: the frame copy and the soft mask by table, then clips
// written by libtheora's encoder played through the video stand-in without
// workers, scripted clips for frames that never come, and the end action and
// script class from Lua.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Video/CVideoEntity.h"
#include "Kestrum/Video/VideoFrameCopy.h"
#include "Kestrum/Audio/CSoundEntity.h"
#include "ZOLTFramework/CSoundTrack.h"
#include "resources/ResourceScriptManager.h"
#include "port/audio/fake/FakeFactory.h"
#include "port/os/fake/ManualClock.h"
#include "port/testing/ScopedServices.h"
#include "port/video/fake/ScriptedClip.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/framework/video/VideoTestSupport.h"

bool BindEntity();
bool BindVideoEntity();

namespace video_test {
namespace {

using Kestrum::CopyVideoFrame;
using Kestrum::CVideoEntity;
using Kestrum::SoftEdgeMask;

std::vector<uint8_t> Frame(int width, int height, uint32_t left, uint32_t right) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = x < width / 2 ? left : right;
      std::memcpy(&bytes[(static_cast<size_t>(y) * width + x) * 4], &pixel, 4);
    }
  return bytes;
}

uint32_t At(const std::vector<uint8_t>& bytes, int width, int x, int y) {
  uint32_t pixel;
  std::memcpy(&pixel, &bytes[(static_cast<size_t>(y) * width + x) * 4], 4);
  return pixel;
}

TEST(VideoFrameCopy, PackedAlphaCentringAndOddWidths) {
  // Packed: colour left, grey right (white opaque, black clear).
  auto packed = Frame(16, 2, 0xFF102030, 0xFFFFFFFF);
  std::vector<uint8_t> out(8 * 2 * 4);
  CopyVideoFrame(packed.data(), 16, 2, true, nullptr, out.data(), 8, 2);
  EXPECT_EQ(0xFF102030u, At(out, 8, 0, 0));
  EXPECT_EQ(0xFF102030u, At(out, 8, 7, 1));
  packed = Frame(16, 2, 0xFF102030, 0xFF000000);
  CopyVideoFrame(packed.data(), 16, 2, true, nullptr, out.data(), 8, 2);
  EXPECT_EQ(0x00102030u, At(out, 8, 3, 0));

  // 800 wide in 1024: 112 clear columns on each side.
  auto wide = Frame(800, 1, 0xFF445566, 0xFF445566);
  std::vector<uint8_t> row(1024 * 4);
  CopyVideoFrame(wide.data(), 800, 1, false, nullptr, row.data(), 1024, 1);
  EXPECT_EQ(0u, At(row, 1024, 111, 0));
  EXPECT_EQ(0xFF445566u, At(row, 1024, 112, 0));
  EXPECT_EQ(0xFF445566u, At(row, 1024, 911, 0));
  EXPECT_EQ(0u, At(row, 1024, 912, 0));

  // An odd difference: 9 wide in 16 leaves one column past the picture,
  // which stays clear instead of reading the next row (ASan watches).
  auto odd = Frame(9, 3, 0xFF010203, 0xFF010203);
  const Kestrum::VideoMask mask{9, 3, std::vector<uint8_t>(9 * 3, 77)};
  std::vector<uint8_t> target(16 * 3 * 4);
  CopyVideoFrame(odd.data(), 9, 3, false, &mask, target.data(), 16, 3);
  EXPECT_EQ(0u, At(target, 16, 2, 2));
  EXPECT_EQ(0x4D010203u, At(target, 16, 3, 2));
  EXPECT_EQ(0x4D010203u, At(target, 16, 11, 2));
  EXPECT_EQ(0u, At(target, 16, 12, 2));
}

// A frame larger than the buffer, packed or not, is cut around its centre,
// every row within its own; a mask is read at its own width, and where it
// does not reach the picture is opaque (ASan watches every read and write).
TEST(VideoFrameCopy, AFrameWiderThanTheBufferOrItsMaskStaysInBounds) {
  // Columns 0..15 of the picture numbered in blue, all rows alike.
  std::vector<uint8_t> frame(16 * 5 * 4);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t pixel = 0xFF000000u | static_cast<uint32_t>(x);
      std::memcpy(&frame[(static_cast<size_t>(y) * 16 + x) * 4], &pixel, 4);
    }
  std::vector<uint8_t> out(9 * 3 * 4);
  CopyVideoFrame(frame.data(), 16, 5, false, nullptr, out.data(), 9, 3);
  // off = (9 - 16) / 2 = -3: columns 3..11 of the picture.
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(0xFF000003u, At(out, 9, 0, y));
    EXPECT_EQ(0xFF00000Bu, At(out, 9, 8, y));
  }
  // Packed: colour columns 0..7 in a buffer of 5, each with its partner's
  // alpha (white: opaque).
  std::vector<uint8_t> packed = Frame(16, 5, 0xFF102030, 0xFFFFFFFF);
  std::vector<uint8_t> narrow(5 * 3 * 4);
  CopyVideoFrame(packed.data(), 16, 5, true, nullptr, narrow.data(), 5, 3);
  EXPECT_EQ(0xFF102030u, At(narrow, 5, 0, 2));
  EXPECT_EQ(0xFF102030u, At(narrow, 5, 4, 2));

  // A mask of 4 x 2 over a 16 x 5 picture in a buffer of 20 x 5.
  const Kestrum::VideoMask small{4, 2, std::vector<uint8_t>(4 * 2, 77)};
  std::vector<uint8_t> wide(20 * 5 * 4);
  CopyVideoFrame(frame.data(), 16, 5, false, &small, wide.data(), 20, 5);
  EXPECT_EQ(0u, At(wide, 20, 1, 0));
  EXPECT_EQ(0x4D000000u, At(wide, 20, 2, 0));
  EXPECT_EQ(0x4D000003u, At(wide, 20, 5, 1));
  EXPECT_EQ(0xFF000004u, At(wide, 20, 6, 1));
  EXPECT_EQ(0xFF000000u, At(wide, 20, 2, 2));
  EXPECT_EQ(0xFF00000Fu, At(wide, 20, 17, 4));
  EXPECT_EQ(0u, At(wide, 20, 18, 4));
}

TEST(VideoSoftMask, BandsAndCorners) {
  const auto mask = SoftEdgeMask(200, 100, 20, 20);
  auto m = [&](int x, int y) { return static_cast<int>(mask.At(x, y)); };
  EXPECT_EQ(127, m(10, 50));
  EXPECT_EQ(255, m(20, 50));
  EXPECT_EQ(255, m(100, 50));
  EXPECT_EQ(0, m(0, 50));
  EXPECT_EQ(12, m(199, 50));
  EXPECT_EQ(127, m(100, 10));
  EXPECT_EQ(63, m(10, 10));    // 10 * 10 * 255 / 400
  EXPECT_EQ(63, m(190, 90));   // (200 - 190) * (100 - 90) * 255 / 400
}

TEST(VideoSoftMask, BandsWiderThanThePictureNeitherOverflowNorDivideByZero) {
  // A band product of 2^32 once wrapped to a zero divisor.
  const auto wide = SoftEdgeMask(40, 30, 65536, 65536);
  EXPECT_EQ(0, *std::max_element(wide.alpha.begin(), wide.alpha.end()));
  // Corner products past the 32-bit range on a large picture.
  const auto large = SoftEdgeMask(3000, 3000, 3000, 3000);
  EXPECT_EQ(254, large.At(2999, 2999));  // 2999 * 2999 * 255 / 3000^2
  EXPECT_EQ(63, large.At(1500, 1500));
}

class VideoEntityTest : public VideoEntityTestBase {
 protected:
  void SetUp() override {
    VideoEntityTestBase::SetUp();
    services->audio = &factory;
    audio = std::make_unique<AudioManager>();
    audio->OpenDevice();
    engine.SetAudioManager(audio.get());
  }
  void TearDown() override {
    VideoEntityTestBase::TearDown();
    engine.SetAudioManager(nullptr);
  }
  CVideoEntity* Video(const std::string& file, const std::string& sound = "", bool packed = false) {
    auto* video = new CVideoEntity(file, sound, packed, false);
    manager.RegisterEntity(video);
    return video;
  }
  uint32_t Pixel(CVideoEntity* video, int x, int y) { return hge.Texel(video->GetTexture(), x, y); }
  int Quads() {
    hge.quads.clear();
    manager.Render();
    return static_cast<int>(hge.quads.size());
  }

  port::testing::ScopedServices services;
  port::audio::fake::Factory factory;
  std::unique_ptr<AudioManager> audio;
};

TEST_F(VideoEntityTest, PlaysFromTheFirstFrameToItsEndOrLoops) {
  const std::string clip = FlatClip("five.ogv", 5);
  CVideoEntity* video = Video(clip);
  manager.Update(0.0f);  // joined
  EXPECT_TRUE(video->IsVideoPaused());
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_EQ(0, Quads());

  video->PlayVideo();
  EXPECT_TRUE(Near(ColourOfFrame(0), Pixel(video, 20, 20)));
  EXPECT_EQ(1, Quads());
  for (int frame = 1; frame < 5; ++frame) {
    video->Update(0.1f);
    EXPECT_TRUE(Near(ColourOfFrame(frame), Pixel(video, 20, 20))) << frame;
  }
  video->Update(0.1f);
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_TRUE(video->IsHidden());
  EXPECT_EQ(0, Quads());

  // Resting on the first frame, hidden; then looping past the end.
  video->StopVideo();
  EXPECT_TRUE(video->IsVideoPaused());
  EXPECT_TRUE(Near(ColourOfFrame(0), Pixel(video, 20, 20)));
  EXPECT_TRUE(video->IsHidden());
  video->SetLoop(true);
  video->PlayVideo();
  for (int i = 0; i < 7; ++i) video->Update(0.1f);
  EXPECT_TRUE(video->IsPlaying());
  // Frames 1 to 4, the end and a restart, frames 1 and 2 again.
  EXPECT_TRUE(Near(ColourOfFrame(2), Pixel(video, 20, 20)));

  video->SetOnLastFrame();
  EXPECT_TRUE(Near(ColourOfFrame(4), Pixel(video, 20, 20)));
  EXPECT_TRUE(WarningRows().empty());
}

// The last page's granule far beyond the frames, its checksum good: once a
// count of 3 frames and a clip that never ended. Every frame shows, and the
// entity ends, hidden, after the last.
TEST_F(VideoEntityTest, AClipWhoseLastPageGivesAWrongFrameCountStillEnds) {
  port::testing::TheoraClipSpec spec;
  spec.frames = 5;
  spec.pixel = [](int n, int, int) { return LumaOfFrame(n); };
  const auto bytes = port::testing::WithGranules(port::testing::TheoraClipBytes(spec), [](int page, int pages, int64_t granule) {
    return page == pages - 1 ? ((int64_t{1} << 32) + 3) << 6 : granule;
  });
  CVideoEntity* video = Video(Write("wrong-count.ogv", bytes));
  video->PlayVideo();
  EXPECT_TRUE(Near(ColourOfFrame(0), Pixel(video, 20, 20)));
  for (int frame = 1; frame < 5; ++frame) {
    video->Update(0.1f);
    EXPECT_TRUE(Near(ColourOfFrame(frame), Pixel(video, 20, 20))) << frame;
  }
  video->Update(0.1f);
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_TRUE(video->IsHidden());
}

TEST_F(VideoEntityTest, BelowTwentyFourFramesPerSecondEveryOtherUpdateMovesByBoth) {
  CVideoEntity* video = Video(FlatClip("slow.ogv", 9));
  video->PlayVideo();
  hge.fps = 12.0f;
  video->Update(0.1f);
  EXPECT_FLOAT_EQ(0.0f, video->GetTimePosition());
  video->Update(0.1f);
  EXPECT_NEAR(0.2f, video->GetTimePosition(), 1e-5);
  EXPECT_TRUE(Near(ColourOfFrame(2), Pixel(video, 20, 20)));
  hge.fps = 30.0f;
  video->Update(0.1f);
  EXPECT_NEAR(0.3f, video->GetTimePosition(), 1e-5);
}

TEST_F(VideoEntityTest, SoftEdgesAndAPowerOfTwoTexture) {
  hge.powerOfTwo = true;
  CVideoEntity* video = Video(FlatClip("soft.ogv", 2, 40, 30));
  EXPECT_EQ(64, video->GetWidth());  // the texture's real width
  EXPECT_EQ(30, video->GetHeight());
  video->SetSoftSizeXY(0, -5);  // stored as 1 and 1
  video->PlayVideo();
  // The 40 columns sit at 12..51 of 64.
  EXPECT_EQ(0u, Pixel(video, 11, 10));
  EXPECT_EQ(0u, Pixel(video, 12, 10) >> 24);
  EXPECT_EQ(255u, Pixel(video, 13, 10) >> 24);
  EXPECT_TRUE(Near(ColourOfFrame(0) & 0xFFFFFF, Pixel(video, 30, 10) & 0xFFFFFF));
  video->SetSoftEdges(false);
  video->RestartVideo();
  video->Update(0.01f);
  EXPECT_EQ(255u, Pixel(video, 12, 10) >> 24);
}

// A mask texture's alpha spread over the picture by nearest texel, read at
// the texture's source size and pitch; an unknown name leaves a row and the
// picture opaque.
TEST_F(VideoEntityTest, AMaskTexturesAlphaCoversThePictureByNearestTexel) {
  hge.powerOfTwo = true;
  const TextureHandle mask = hge.CreateTexture(3, 2);  // 4 texels a row, the last never read
  hge.powerOfTwo = false;
  const uint32_t alphas[] = {0x00, 0x40, 0x80, 0x11, 0xC0, 0xE0, 0xFF, 0x11};
  for (int i = 0; i < 8; ++i) hge.created[mask].texels[i] = alphas[i] << 24 | 0xFFFFFF;
  hge.pictures["mask.png"] = mask;
  ResourceScriptManager resources;
  engine.SetResourceManager(&resources);

  CVideoEntity* video = Video(FlatClip("masked.ogv", 2, 64, 48));
  video->SetMask("mask.png");
  video->PlayVideo();
  struct Case {
    int x, y;
    uint32_t alpha;
  } const cases[] = {{0, 0, 0x00},  {21, 23, 0x00}, {22, 0, 0x40},  {42, 23, 0x40},
                     {43, 0, 0x80}, {0, 24, 0xC0},  {30, 40, 0xE0}, {63, 47, 0xFF}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(video, c.x, c.y) >> 24, c.alpha) << c.x << ", " << c.y;
  EXPECT_TRUE(Near(ColourOfFrame(0) & 0xFFFFFF, Pixel(video, 30, 40) & 0xFFFFFF));

  video->SetMask("missing.png");
  video->RestartVideo();
  video->Update(0.01f);
  for (const Case& c : cases) EXPECT_EQ(Pixel(video, c.x, c.y) >> 24, 0xFFu) << c.x << ", " << c.y;
  const std::vector<std::string> rows = WarningRows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Can't find video mask texture: missing.png"), rows.end());
  engine.SetResourceManager(nullptr);
}

TEST_F(VideoEntityTest, SoundFollowsPlayPauseScreensAndTheEnd) {
  CVideoEntity* video = Video(FlatClip("voiced.ogv", 3), "voice.wav");
  ASSERT_NE(nullptr, video->GetSoundEntity());
  ASSERT_TRUE(audio->IsSoundLoaded("voice.wav"));
  port::audio::fake::Stream* stream = factory.StreamOf("voice.wav");
  ASSERT_NE(nullptr, stream);

  video->SetLoop(true);
  video->PlayVideo();
  EXPECT_TRUE(stream->playing);
  video->Stop();  // a screen pauses it
  EXPECT_TRUE(video->IsPaused());
  EXPECT_FALSE(stream->playing);
  EXPECT_TRUE(video->GetSoundEntity()->IsStopped());
  video->Go();
  EXPECT_TRUE(stream->playing);
  EXPECT_FALSE(video->GetSoundEntity()->IsStopped());
  EXPECT_EQ(video->GetSoundEntity()->GetParent(), video);
  EXPECT_TRUE(audio->GetSound("voice.wav")->IsLoop()) << "a looping video keeps its looping sound";

  video->SetLoop(false);
  for (int i = 0; i < 4; ++i) video->Update(0.1f);
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_FALSE(stream->playing);
  video->Go();  // after the end, Go plays the sound again
  EXPECT_TRUE(stream->playing);
  video->PauseVideo();
  EXPECT_FALSE(stream->playing);

  // A video that goes takes its sound with it.
  video->PlayVideo();
  EXPECT_TRUE(stream->playing);
  manager.Update(0.0f);  // joined
  video->Destroy();
  manager.Update(0.0f);
  EXPECT_FALSE(stream->playing);
}

TEST_F(VideoEntityTest, WithoutASoundNameEverySoundStepIsSkipped) {
  CVideoEntity* video = Video(FlatClip("silent.ogv", 3));
  EXPECT_EQ(nullptr, video->GetSoundEntity());
  video->SetLoop(true);
  video->PlayVideo();
  video->Stop();
  video->Go();
  video->RestartVideo();
  video->StopVideo();
  video->PauseVideo();
  EXPECT_TRUE(WarningRows().empty());
}

TEST_F(VideoEntityTest, AFileThatIsNoClipLeavesTheEntityInert) {
  const std::string missing = mFolder + "missing.ogv";
  const std::string audioOnly = Write("tone.ogg", port::testing::VorbisBytes(0.2f));
  for (const std::string& file : {missing, audioOnly}) {
    CVideoEntity* video = Video(file, "voice.wav");
    video->PlayVideo();
    video->Update(0.1f);
    video->SetOnFirstFrame();
    video->SetOnLastFrame();
    video->StopVideo();
    video->Seek(1.0f);
    video->SetMask("nothing");
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_FALSE(video->IsDone());
    EXPECT_EQ(0.0f, video->GetDuration());
    EXPECT_EQ(0u, video->GetTexture());
    EXPECT_FALSE(audio->IsSoundLoaded("voice.wav"));
    EXPECT_EQ(0, Quads());
  }
  EXPECT_EQ((std::vector<std::string>{"Can't open video file: " + missing, "Can't open video file: " + audioOnly}),
            WarningRows());
}

// A clip that never delivers: 300 one-millisecond waits on the manual clock,
// then the entity keeps what it showed.
TEST_F(VideoEntityTest, FramesThatNeverComeAreWaitedForThreeHundredTimes) {
  port::os::fake::ManualClock clock;
  services->clock = &clock;
  port::video::fake::ScopedScriptedClips clips;
  clips.script->width = 8;
  clips.script->height = 4;
  CVideoEntity* video = Video("scripted.ogv");
  EXPECT_EQ("scripted.ogv", clips.script->source);
  EXPECT_EQ(8, clips.script->precached);
  const uint32_t start = clock.TickMs();
  video->PlayVideo();
  EXPECT_EQ(300, clips.script->updatesToNextFrame);
  EXPECT_EQ(300u, clock.TickMs() - start);

  clips.script->pending.push_back(0xFF112233);
  video->SetOnFirstFrame();
  EXPECT_EQ(0xFF112233u, Pixel(video, 2, 2));
  EXPECT_EQ(1, clips.script->pops);
  video->SetNumPrecachedFrames(0);
  EXPECT_EQ(1, clips.script->precached);
  // More frames ahead than a video can use are refused: fetching the last
  // frame pops as many as are ahead.
  video->SetNumPrecachedFrames(2000000000);
  EXPECT_EQ(1, clips.script->precached);
  video->SetOnLastFrame();  // pops, seeks the last frame's time 300 times
  ASSERT_EQ(300u, clips.script->seeks.size());
  EXPECT_FLOAT_EQ(0.9f, clips.script->seeks.front());
  EXPECT_EQ(0xFF112233u, Pixel(video, 2, 2));

  video->DestroyVideo();
  EXPECT_FALSE(clips.script->alive);
  video->PlayVideo();
  EXPECT_FALSE(video->IsPlaying());
}

// Video entities made and destroyed while four workers decode their clips
// (the sanitizers watch the workers): nothing of them is left, and the
// workers stay.
TEST_F(VideoEntityTest, ClipsDestroyedWhileWorkersDecodeLeaveNothingBehind) {
  port::video::Settings::workers = 4;
  const std::string clip = FlatClip("busy.ogv", 20, 96, 64);
  for (int round = 0; round < 10; ++round) {
    CVideoEntity* a = Video(clip);
    CVideoEntity* b = Video(clip);
    a->PlayVideo();
    b->PlayVideo();
    a->Update(0.3f);
    a->DestroyVideo();
    b->Destroy();
    manager.Update(0.0f);
  }
  manager.Update(0.0f);  // the last round's destroyed video, joined meanwhile, goes
  EXPECT_EQ(manager.GetEntities().size(), 10u) << "the destroyed entities gone, those whose video went kept";
  EXPECT_TRUE(hge.created.empty()) << "every video's texture freed";
  ASSERT_NE(nullptr, port::video::TheoraVideoManager::getSingletonPtr());
  EXPECT_EQ(4, port::video::TheoraVideoManager::getSingletonPtr()->getNumWorkerThreads());
}

// What a rewritten clip holds: flat red frames, or colour left and white
// (opaque) right when packed.
std::vector<uint8_t> RedClip(int width, int height, bool packed = false,
                             port::testing::TheoraClipSpec::Chroma chroma = port::testing::TheoraClipSpec::Chroma::k420) {
  port::testing::TheoraClipSpec spec;
  spec.width = width;
  spec.height = height;
  spec.chroma = chroma;
  spec.pixel = [=](int, int x, int) {
    return packed && x >= width / 2 ? port::testing::Yuv{235, 128, 128} : port::testing::Yuv{81, 90, 240};
  };
  return port::testing::TheoraClipBytes(spec);
}

bool ShowsTheFirstClip(uint32_t pixel) {
  for (int n = 0; n < 5; ++n)
    if (Near(ColourOfFrame(n), pixel)) return true;
  return false;
}

// A streamed video reads its file's headers again when it loops, restarts
// or stops. Rewritten meanwhile with another picture, it
// goes on with that picture in a texture, frame buffer and mask made for
// it; a file with no picture any more leaves it on what it showed; an
// unlinked file, or a video read into memory, plays the first one on.
TEST_F(VideoEntityTest, AFileRewrittenUnderAVideoIsShownAtItsOwnSizeOrNotAtAll) {
  using Chroma = port::testing::TheoraClipSpec::Chroma;
  port::os::fake::ManualClock clock;
  services->clock = &clock;
  struct Rewrite {
    const char* what;
    std::vector<uint8_t> bytes;
    bool unlink;
    int width, height;  // of the new picture; 0: the first stays
    bool packed, inMemory;
  } const rewrites[] = {
      {"larger", RedClip(100, 75), false, 100, 75, false, false},
      {"smaller", RedClip(32, 16), false, 32, 16, false, false},
      {"larger, 4:4:4", RedClip(80, 64, false, Chroma::k444), false, 80, 64, false, false},
      {"larger, packed", RedClip(128, 96, true), false, 128, 96, true, false},
      {"audio only", port::testing::VorbisBytes(0.2f), false, 0, 0, false, false},
      {"garbage", std::vector<uint8_t>(5000, 'x'), false, 0, 0, false, false},
      {"unlinked", {}, true, 0, 0, false, false},
      {"larger, in memory", RedClip(100, 75), false, 0, 0, false, true},
  };
  enum class Path { kLoop, kRestart, kStop };
  for (const Rewrite& r : rewrites) {
    for (Path path : {Path::kLoop, Path::kRestart, Path::kStop}) {
      SCOPED_TRACE(::testing::Message() << r.what << ", path " << static_cast<int>(path));
      port::testing::TheoraClipSpec first;
      first.frames = 5;
      first.pixel = [&](int n, int x, int) {
        return r.packed && x >= 32 ? port::testing::Yuv{235, 128, 128} : LumaOfFrame(n);
      };
      const std::string file = Write("rewritten.ogv", port::testing::TheoraClipBytes(first));
      auto* video = new CVideoEntity(file, "", r.packed, r.inMemory);
      manager.RegisterEntity(video);
      video->SetSoftSizeXY(4, 4);
      video->PlayVideo();
      ASSERT_EQ(r.packed ? 32 : 64, video->GetWidth());

      if (r.unlink) {
        std::remove(file.c_str());
      } else {
        port::testing::WriteBytes(file, r.bytes);
      }
      switch (path) {
        case Path::kLoop:
          video->SetLoop(true);
          for (int i = 0; i < 5; ++i) video->Update(0.1f);
          break;
        case Path::kRestart: video->RestartVideo(); break;
        case Path::kStop: video->StopVideo(); break;
      }
      video->Update(0.1f);

      const int width = r.width ? r.width : 64;
      const int height = r.width ? r.height : 48;
      const int shown = r.packed ? width / 2 : width;
      ASSERT_EQ(shown, video->GetWidth());
      ASSERT_EQ(height, video->GetHeight());
      EXPECT_EQ(shown, hge.GetTextureWidth(video->GetTexture(), true));
      EXPECT_EQ(height, hge.GetTextureHeight(video->GetTexture(), true));
      const uint32_t centre = Pixel(video, shown / 2, height / 2);
      if (r.width) {
        EXPECT_TRUE(Near(0xFFFF0000, centre));
        // The soft edges of the new picture: clear first column, 255 / 4 in the last.
        if (!r.packed) {
          EXPECT_EQ(0u, Pixel(video, 0, height / 2) >> 24);
          EXPECT_EQ(63u, Pixel(video, shown - 1, height / 2) >> 24);
        }
      } else {
        EXPECT_TRUE(ShowsTheFirstClip(centre)) << std::hex << centre;
      }
      video->Destroy();
      manager.Update(0.0f);
    }
  }
}

// Whichever call brings a frame of another size (the first frame, an
// update, a seek, the last frame), the texture, buffer and mask are made
// for it first: each frame fills its texture edge to edge, the soft edges
// of its own size.
TEST_F(VideoEntityTest, EveryCallThatBringsAFrameFitsTheEntityToItsSize) {
  port::os::fake::ManualClock clock;
  services->clock = &clock;
  port::video::fake::ScopedScriptedClips clips;
  port::video::fake::ClipScript& script = *clips.script;
  script.width = 8;
  script.height = 4;
  CVideoEntity* video = Video("scripted.ogv");
  video->SetSoftSizeXY(2, 1);
  struct Step {
    const char* call;
    int width, height;
    uint32_t colour;
  } const steps[] = {
      {"PlayVideo", 40, 30, 0xFF102030},  {"Update", 12, 6, 0xFF203040},  {"Seek", 100, 2, 0xFF304050},
      {"SetOnLastFrame", 3, 50, 0xFF405060}, {"SetOnFirstFrame", 64, 48, 0xFF506070},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.call);
    script.width = step.width;
    script.height = step.height;
    script.pending.push_back(step.colour);
    const std::string call = step.call;
    if (call == "PlayVideo") video->PlayVideo();
    if (call == "Update") video->Update(0.1f);
    if (call == "Seek") {
      video->Seek(0.0f);
      video->Update(0.1f);
    }
    if (call == "SetOnLastFrame") video->SetOnLastFrame();
    if (call == "SetOnFirstFrame") video->SetOnFirstFrame();
    ASSERT_EQ(step.width, video->GetWidth());
    ASSERT_EQ(step.height, video->GetHeight());
    const int y = step.height / 2;
    EXPECT_EQ(step.colour & 0xFFFFFF, Pixel(video, 0, y) & 0xFFFFFF);
    EXPECT_EQ(step.colour & 0xFFFFFF, Pixel(video, step.width - 1, y) & 0xFFFFFF);
    EXPECT_EQ(0u, Pixel(video, 0, y) >> 24);
    EXPECT_EQ(127u, Pixel(video, step.width - 1, y) >> 24);  // (w - x) * 255 / 2
  }
}

// The same with workers decoding: the frames of the new size come from
// another thread, and the entity fits them as they come.
TEST_F(VideoEntityTest, AFileRewrittenUnderALoopingVideoWhileWorkersDecodeIt) {
  port::video::Settings::workers = 4;
  const std::string file = FlatClip("rewritten.ogv", 5);
  CVideoEntity* video = Video(file);
  video->SetLoop(true);
  video->PlayVideo();
  port::testing::WriteBytes(file, RedClip(100, 75));
  // Waited for, never timed: the workers deliver the frames within
  // milliseconds; the bound only ends a run that would never see them.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (video->GetWidth() != 100 && std::chrono::steady_clock::now() < giveUp) {
    video->Update(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(100, video->GetWidth());
  ASSERT_EQ(75, video->GetHeight());
  EXPECT_TRUE(Near(0xFFFF0000, Pixel(video, 50, 37)));
}

class VideoScriptTest : public entity_test::ScriptedEntityTest {
 protected:
  void SetUp() override {
    entity_test::ScriptedEntityTest::SetUp();
    port::video::Settings::workers = 0;
  }
  void TearDown() override {
    engine.DeleteManager();
    port::video::Shutdown();
    port::video::Settings::workers = port::video::Settings::kUnset;
    entity_test::ScriptedEntityTest::TearDown();
  }
  TextureHGE hge;
};

TEST_F(VideoScriptTest, EndActionsAreCalledOnceAsFunctionOrMethod) {
  port::testing::TheoraClipSpec spec;
  spec.frames = 3;
  const std::string clip = mFolder + "clip.ogv";
  port::testing::WriteBytes(clip, port::testing::TheoraClipBytes(spec));
  Bind(&BindEntity);
  Bind(&BindVideoEntity);
  SetGlobal("clip", clip);
  Run("ended, methodEnded = 0, 0\n"
      "function OnVideoEnd() ended = ended + 1 end\n"
      "watcher = { count = 0 }\n"
      "function watcher:Done() self.count = self.count + 1 end\n"
      "a = CreateStreamVideoEntity(clip, '', false)\n"
      "b = CreateVideoEntity(clip, '', false)\n"
      "a:SetEndAction('OnVideoEnd')\n"
      "b:SetEndAction('Done', watcher)\n"
      "before = tostring(a:IsPaused()) .. ' ' .. tostring(a:IsPlaying())\n"
      "a:PlayVideo() b:PlayVideo()\n"
      "for i = 1, 6 do a:Update(0.1) b:Update(0.1) end\n"
      "result = before .. ' ' .. ended .. ' ' .. watcher.count .. ' ' .. tostring(a:IsPlaying()) .. ' ' ..\n"
      "         tostring(a:IsDone()) .. ' ' .. a:GetDuration()\n"
      "a:DestroyVideo() a:Destroy()\n");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ("true false 1 1 false true 0.30000001192093", GlobalText("result"));
}

}  // namespace
}  // namespace video_test
