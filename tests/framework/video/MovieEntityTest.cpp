// The movie entity: pixel steps by table, then whole movies written by
// libtheora's encoder, read back from the texture they are drawn into.
#include <cstdio>
#include <memory>

#include "Kestrum/Video/CMovieEntity.h"
#include "hge/hgeSprite.h"
#include "tests/framework/video/VideoTestSupport.h"

namespace video_test {
namespace {

using ZOLTFramework::ApplyChromaKey;
using ZOLTFramework::ApplySoftEdges;
using ZOLTFramework::CMovieEntity;
using ZOLTFramework::IMovieSound;
using ZOLTFramework::MovieTextureSide;
using ZOLTFramework::SChromaKey;

TEST(MoviePixels, ChromaKey) {
  // m = (P + Q) / 2, excess = K - m; defaults 50, 10, 200.
  struct Row {
    uint32_t in;
    int channel;
    uint32_t out;
  } rows[] = {
      {0xFF0A3D0A, 1, 0xC20A0A0A},  // excess 51: alpha 255 - 61
      {0xFF00C800, 1, 0x2D000000},  // excess 200: 45
      {0xFF00C900, 1, 0x00000000},  // above full: clear
      {0xFF103010, 1, 0xFF101010},  // below the threshold: key colour out, opaque
      {0xFF40FF40, 1, 0x36404040},  // excess 191: 255 - 201
      {0xFF808080, 1, 0xFF808080},  // nothing dominates
      {0xFF00FFFF, 1, 0xFF00FFFF},  // green only ties blue
      {0xFF0000C8, 2, 0x2D000000},  // blue key
      {0xFFC80000, 0, 0x2D000000},  // red key
  };
  for (const Row& r : rows) {
    SChromaKey key;
    key.channel = r.channel;
    EXPECT_EQ(r.out, ApplyChromaKey(r.in, key)) << std::hex << r.in;
  }
}

TEST(MoviePixels, SoftEdgesOfA400By300Picture) {
  struct Row {
    int x, y;
    uint32_t alphaIn, alphaOut;
  } rows[] = {
      {0, 100, 255, 0},     {10, 100, 255, 127}, {19, 100, 255, 255},  // 242 rounds up past 240
      {399, 100, 255, 12},  {200, 0, 255, 0},    {200, 299, 255, 12},  {5, 5, 255, 15},
      {395, 295, 255, 15},  {200, 150, 245, 255},                      // a keyed alpha past 240
      {200, 150, 200, 200}, {5, 5, 250, 15},                           // corners keep their value
  };
  for (const Row& r : rows) {
    const uint32_t out = ApplySoftEdges(r.alphaIn << 24 | 0x123456, r.x, r.y, 400, 300, 20, 20);
    EXPECT_EQ(r.alphaOut, out >> 24) << r.x << "," << r.y;
    EXPECT_EQ(0x123456u, out & 0xFFFFFF);
  }
  // Bands of no width fade nothing and divide by nothing.
  EXPECT_EQ(0xFF000000u, ApplySoftEdges(0xFF000000, 0, 0, 400, 300, 0, -5));
}

TEST(MoviePixels, SoftEdgesWiderThanThePictureNeitherOverflowNorDivideByZero) {
  struct Row {
    int x, y, width, height, fx, fy;
    uint32_t alphaOut;
  } rows[] = {
      {10, 10, 400, 300, 65536, 65536, 0},       // the band product is 2^32
      {200, 150, 400, 300, 46341, 46341, 0},     // just past the 32-bit range
      {2999, 2999, 3000, 3000, 3000, 3000, 254},  // 2999 * 2999 * 255 in the corner
      {10, 150, 400, 300, -2147483647 - 1, 20, 255},  // a negative band fades nothing
  };
  for (const Row& r : rows) {
    const uint32_t out = ApplySoftEdges(0xFF123456, r.x, r.y, r.width, r.height, r.fx, r.fy);
    EXPECT_EQ(r.alphaOut, out >> 24) << r.fx << "," << r.fy;
  }
}

TEST(MoviePixels, TextureSides) {
  EXPECT_EQ(800, MovieTextureSide(800, 0));
  EXPECT_EQ(466, MovieTextureSide(465, 0));
  EXPECT_EQ(38, MovieTextureSide(37, 3));
  EXPECT_EQ(60, MovieTextureSide(60, 2));
}

// A sound whose position the test moves.
class FakeSound : public IMovieSound {
 public:
  struct State {
    int position = 0;
    int length = 44100;
    bool playing = false;
    float volume = -1;
    std::vector<std::string> calls;
  };
  explicit FakeSound(std::shared_ptr<State> state) : keep(state), s(*state) {}
  int GetSampleRate() const override { return 44100; }
  int GetChannelCount() const override { return 2; }
  void Play() override {
    s.playing = true;
    s.calls.push_back("play");
  }
  void Stop() override {
    s.playing = false;
    s.calls.push_back("stop");
  }
  void Reset() override {
    s.position = 0;
    s.calls.push_back("reset");
  }
  bool IsPlaying() override { return s.playing; }
  int GetPosition() override { return s.position; }
  int GetLength() override { return s.length; }
  void SetVolume(float volume) override { s.volume = volume; }
  std::shared_ptr<State> keep;  // the test may end before the movie does
  State& s;
};

class MovieEntityTest : public VideoEntityTestBase {
 protected:
  void TearDown() override {
    ZOLTFramework::SetMovieSoundOpener({});
    VideoEntityTestBase::TearDown();
  }
  CMovieEntity* Movie() {
    auto* movie = new CMovieEntity();
    manager.RegisterEntity(movie);
    return movie;
  }
  uint32_t Pixel(CMovieEntity* movie, int x, int y) { return hge.Texel(movie->GetTexture(), x, y); }
};

TEST_F(MovieEntityTest, StartsOnTheTheoraStreamAndRefusesWhatHasNone) {
  const std::string good = FlatClip("good.ogv", 3);
  port::testing::TheoraClipSpec withAudio;
  withAudio.withVorbis = true;
  withAudio.pixel = [](int n, int, int) { return LumaOfFrame(n + 4); };
  const std::string both = Write("both.ogv", port::testing::TheoraClipBytes(withAudio));
  const std::string vorbis = Write("tone.ogg", port::testing::VorbisBytes(0.2f));
  const std::string cut = Write("cut.ogv", port::testing::FirstPages(port::testing::TheoraClipBytes({}), 1));
  const std::string empty = Write("empty.ogv", {});

  CMovieEntity* movie = Movie();
  EXPECT_EQ(1, movie->PlayMovie(good, ""));
  EXPECT_EQ(-1, movie->PlayMovie(good, ""));
  ASSERT_NE(0u, movie->GetTexture());
  movie->StopMovie();
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_EQ(nullptr, movie->GetSprite());

  EXPECT_EQ(1, movie->PlayMovie(both, ""));
  movie->Update(0.05f);
  EXPECT_TRUE(Near(ColourOfFrame(4), Pixel(movie, 10, 10)));
  movie->StopMovie();

  const std::string missing = mFolder + "missing.ogv";
  for (const std::string& file : {missing, vorbis, cut, empty}) {
    EXPECT_EQ(0, movie->PlayMovie(file, "")) << file;
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(0u, movie->GetTexture());
    EXPECT_EQ(0.0f, movie->GetTimePosition());
  }
  EXPECT_EQ((std::vector<std::string>{"Can't open movie file: " + missing,
                                      "Can't find theora stream in file: " + vorbis,
                                      "Can't find theora stream in file: " + cut,
                                      "Can't find theora stream in file: " + empty}),
            WarningRows());
}

// Each frame is decoded once the clock passes the end time of the one
// before: frame k shows from k / fps on, and the clock stays between frames.
TEST_F(MovieEntityTest, FramesFollowTheClockAndTheEndDependsOnTheSettings) {
  const std::string clip = FlatClip("five.ogv", 5);
  struct Case {
    const char* name;
    bool repeat, destroyOnEnd;
  } cases[] = {{"destroy on end", false, true}, {"keep the last frame", false, false}, {"repeat", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hge.powerOfTwo = true;
    CMovieEntity* movie = Movie();
    movie->SetRepeat(c.repeat);
    movie->SetDestroyOnEnd(c.destroyOnEnd);
    ASSERT_EQ(1, movie->PlayMovie(clip, ""));
    // The padding of a 64x48 picture in a 64x64 texture stays clear.
    EXPECT_EQ(0u, Pixel(movie, 3, 60));
    for (int frame = 0; frame < 5; ++frame) {
      movie->Update(frame == 0 ? 0.05f : 0.1f);
      EXPECT_TRUE(Near(ColourOfFrame(frame), Pixel(movie, 20, 20))) << frame;
      EXPECT_FLOAT_EQ(0.1f * (frame + 1), movie->GetTimePosition());
    }
    EXPECT_EQ(0u, Pixel(movie, 3, 60));
    movie->Update(0.1f);  // no packet left: the end
    if (c.repeat) {
      EXPECT_TRUE(movie->IsPlaying());
      movie->Update(0.05f);
      EXPECT_TRUE(Near(ColourOfFrame(0), Pixel(movie, 20, 20)));
    } else if (c.destroyOnEnd) {
      EXPECT_FALSE(movie->IsPlaying());
      EXPECT_EQ(0u, movie->GetTexture());
      EXPECT_EQ(nullptr, movie->GetSprite());
    } else {
      EXPECT_FALSE(movie->IsPlaying());
      ASSERT_NE(0u, movie->GetTexture());
      EXPECT_TRUE(Near(ColourOfFrame(4), Pixel(movie, 20, 20)));
      // A new movie lets the held one go first.
      EXPECT_EQ(1, movie->PlayMovie(clip, ""));
      movie->StopMovie();
      EXPECT_EQ(0u, movie->GetTexture());
    }
    movie->Destroy();
    manager.Update(0.0f);
  }
  EXPECT_TRUE(WarningRows().empty());
}

// An odd picture at an odd place in its coded frame, keyed on green and with
// soft edges: the texture holds the picture itself, from its top-left.
TEST_F(MovieEntityTest, KeyingAndSoftEdgesOnAnOffsetPicture) {
  port::testing::TheoraClipSpec spec;
  spec.width = 37;
  spec.height = 21;
  spec.offsetX = 3;
  spec.offsetY = 5;
  spec.frames = 1;
  // Green left, red right.
  spec.pixel = [](int, int x, int) {
    return x < 18 ? port::testing::Yuv{145, 54, 34} : port::testing::Yuv{81, 90, 240};
  };
  const std::string clip = Write("keyed.ogv", port::testing::TheoraClipBytes(spec));
  CMovieEntity* movie = Movie();
  movie->SetAlpha(true, 1);
  movie->SetSoftEdges(true);
  movie->SetSoftSizeXY(4, 0);
  movie->SetDestroyOnEnd(false);
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  EXPECT_EQ(38, hge.GetTextureWidth(movie->GetTexture(), true));
  EXPECT_EQ(22, hge.GetTextureHeight(movie->GetTexture(), true));
  movie->Update(0.1f);
  const uint32_t green = Pixel(movie, 8, 10);
  EXPECT_EQ(0u, green >> 24) << std::hex << green;  // keyed out
  EXPECT_TRUE(Near(0x00000000, green, 3)) << "the key colour is taken out";
  EXPECT_TRUE(Near(0xFFFF0000, Pixel(movie, 30, 10)));
  // Soft edges on the red side: the last column keeps 255 / 4 = 63.
  EXPECT_EQ(63u, Pixel(movie, 36, 10) >> 24);
  EXPECT_EQ(127u, Pixel(movie, 35, 10) >> 24);
  // A channel past blue is blue: the red half stays, the green half too.
  movie->StopMovie();
  movie->SetAlpha(true, 5);
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  movie->Update(0.05f);
  EXPECT_EQ(255u, Pixel(movie, 8, 10) >> 24);
  EXPECT_EQ(255u, Pixel(movie, 30, 10) >> 24);
  // The channel is a byte: 256 + 1 is green again.
  movie->StopMovie();
  movie->SetAlpha(true, 256 + 1);
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  movie->Update(0.05f);
  EXPECT_EQ(0u, Pixel(movie, 8, 10) >> 24);
  EXPECT_EQ(255u, Pixel(movie, 30, 10) >> 24);
}

// Flat colours come back at the picture's own place in its coded frame,
// whatever the chroma layout. The encoder repeats the picture's border into
// the padding, so a wrong offset shows as a colour edge moved; a wrong
// subsampling gives one half the chroma of the other. The first frame is
// split left and right, the second top and bottom.
TEST_F(MovieEntityTest, PicturesAreReadAtTheirOffsetInEveryChromaLayout) {
  using Chroma = port::testing::TheoraClipSpec::Chroma;
  struct Case {
    int width, height, offsetX, offsetY;
    Chroma chroma;
  } const cases[] = {
      {37, 21, 3, 5, Chroma::k420},
      {33, 19, 7, 1, Chroma::k422},
      {30, 17, 5, 6, Chroma::k444},
  };
  const port::testing::Yuv red{81, 90, 240};
  const port::testing::Yuv blue{41, 240, 110};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "+" << c.offsetX << "+" << c.offsetY);
    auto colourAt = [&](int frame, int x, int y) {
      return (frame == 0 ? x < c.width / 2 : y < c.height / 2) ? red : blue;
    };
    port::testing::TheoraClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.offsetX = c.offsetX;
    spec.offsetY = c.offsetY;
    spec.chroma = c.chroma;
    spec.frames = 2;
    spec.pixel = colourAt;
    const std::string clip = Write("picture.ogv", port::testing::TheoraClipBytes(spec));
    CMovieEntity* movie = Movie();
    movie->SetDestroyOnEnd(false);
    ASSERT_EQ(1, movie->PlayMovie(clip, ""));
    for (int frame = 0; frame < 2; ++frame) {
      movie->Update(frame == 0 ? 0.05f : 0.1f);
      // Either side of the colour edge, a little away from where the chroma
      // of both sides mixes: read from the wrong place, the edge moves. The
      // codec's loss beside an edge stays far below the step from red to
      // blue; away from it, within +-2.
      for (int y : {0, 2, c.height / 2 - 3, c.height / 2 + 2, c.height - 1}) {
        for (int x : {0, 2, c.width / 2 - 3, c.width / 2 + 2, c.width - 3, c.width - 1}) {
          const port::testing::Yuv colour = colourAt(frame, x, y);
          const bool nearTheEdge = frame == 0 ? std::abs(x - c.width / 2) <= 3 : std::abs(y - c.height / 2) <= 3;
          EXPECT_TRUE(Near(port::video::YCbCrToBgrx(colour.y, colour.cb, colour.cr), Pixel(movie, x, y),
                           nearTheEdge ? 40 : 2))
              << "frame " << frame << " at " << x << "," << y;
        }
      }
    }
    movie->Destroy();
    manager.Update(0.0f);
  }
  EXPECT_TRUE(WarningRows().empty());
}

TEST_F(MovieEntityTest, AFailedLockIsReportedAndPlayingGoesOn) {
  const std::string clip = FlatClip("locked.ogv", 3);
  CMovieEntity* movie = Movie();
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  hge.failLock = true;
  movie->Update(0.05f);
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_EQ(std::vector<std::string>{"Theora: Can't lock texture"}, WarningRows());
  hge.failLock = false;
  movie->Update(0.1f);
  EXPECT_TRUE(Near(ColourOfFrame(1), Pixel(movie, 20, 20)));
}

// With a sound the clock is the sound's position; a sound that ends first
// ends the movie, the rest of the frames decoded at once.
TEST_F(MovieEntityTest, TheSoundDrivesTheClockAndEndsTheMovie) {
  auto state = std::make_shared<FakeSound::State>();
  FakeSound::State& sound = *state;
  std::vector<std::string> opened;
  ZOLTFramework::SetMovieSoundOpener([&](const std::string& file) {
    opened.push_back(file);
    return std::make_unique<FakeSound>(state);
  });
  const std::string clip = FlatClip("sound.ogv", 5);
  CMovieEntity* movie = Movie();
  movie->SetDestroyOnEnd(false);
  ASSERT_EQ(1, movie->PlayMovie(clip, "voice.ogg"));
  EXPECT_EQ(std::vector<std::string>{"voice.ogg"}, opened);
  EXPECT_TRUE(sound.playing);
  EXPECT_FLOAT_EQ(1.0f, sound.volume);
  movie->SetUseSfxVolume(false);
  EXPECT_FLOAT_EQ(0.8f, sound.volume);

  movie->Update(1.0f);  // the frame clock alone would be at the end
  EXPECT_FLOAT_EQ(0.0f, movie->GetTimePosition());
  sound.position = 44100 * 25 / 100;  // 0.25 s
  movie->Update(0.0f);
  EXPECT_TRUE(Near(ColourOfFrame(2), Pixel(movie, 20, 20)));

  // Paused and resumed: the sound with it.
  movie->Stop();
  EXPECT_TRUE(movie->IsPaused());
  EXPECT_FALSE(sound.playing);
  movie->Go();
  EXPECT_FALSE(movie->IsPaused());
  EXPECT_TRUE(sound.playing);

  sound.length = 44100 * 3 / 10;
  sound.playing = false;  // the sound ended at 0.3 s
  movie->Update(0.0f);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_TRUE(Near(ColourOfFrame(4), Pixel(movie, 20, 20)));
  EXPECT_EQ("stop", sound.calls.back());
}

// A sound file that gives no sound leaves the movie silent on its own
// frame clock.
TEST_F(MovieEntityTest, ASoundThatCannotBeOpenedLeavesTheFrameClock) {
  ZOLTFramework::SetMovieSoundOpener([](const std::string&) { return std::unique_ptr<IMovieSound>(); });
  const std::string clip = FlatClip("silent.ogv", 5);
  CMovieEntity* movie = Movie();
  ASSERT_EQ(1, movie->PlayMovie(clip, "missing.ogg"));
  movie->Update(0.25f);
  EXPECT_TRUE(Near(ColourOfFrame(2), Pixel(movie, 20, 20)));
  EXPECT_FLOAT_EQ(0.3f, movie->GetTimePosition());
}

// A repeating movie whose file was emptied under it while it played cannot
// start again: it ends, says so, and the entity takes the next movie.
TEST_F(MovieEntityTest, ARepeatThatFindsNoMovieAnyMoreEndsTheMovie) {
  const std::string clip = FlatClip("emptied.ogv", 3);
  CMovieEntity* movie = Movie();
  movie->SetRepeat(true);
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  movie->Update(0.05f);
  port::testing::WriteBytes(clip, {});
  for (int frame = 0; frame < 5; ++frame) movie->Update(0.1f);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_EQ(0u, movie->GetTexture());
  EXPECT_EQ(std::vector<std::string>{"Can't find theora stream in file: " + clip}, WarningRows());

  EXPECT_EQ(1, movie->PlayMovie(FlatClip("next.ogv", 3), ""));
  movie->Update(0.05f);
  EXPECT_TRUE(Near(ColourOfFrame(0), Pixel(movie, 20, 20)));
}

// A repeating movie reads its file again at each repeat. Rewritten meanwhile
// with another picture, it goes on with that picture in a texture and
// sprite made for it; a file with no picture any more ends it, as at the
// start; an unlinked file, still open, plays the first one on.
TEST_F(MovieEntityTest, ARepeatShowsTheRewrittenFileAtItsOwnSizeOrEnds) {
  using Chroma = port::testing::TheoraClipSpec::Chroma;
  auto red = [](int width, int height, int offsetX, int offsetY, Chroma chroma) {
    port::testing::TheoraClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.offsetX = offsetX;
    spec.offsetY = offsetY;
    spec.chroma = chroma;
    spec.pixel = [](int, int, int) { return port::testing::Yuv{81, 90, 240}; };
    return port::testing::TheoraClipBytes(spec);
  };
  struct Rewrite {
    const char* what;
    std::vector<uint8_t> bytes;
    bool unlink;
    int width, height, offsetX, offsetY;  // of the new picture; 0: none
  } const rewrites[] = {
      {"larger, offset", red(100, 75, 3, 5, Chroma::k420), false, 100, 75, 3, 5},
      {"smaller", red(32, 16, 0, 0, Chroma::k420), false, 32, 16, 0, 0},
      {"larger, 4:4:4", red(80, 64, 0, 0, Chroma::k444), false, 80, 64, 0, 0},
      {"same size, 4:2:2", red(64, 48, 0, 0, Chroma::k422), false, 64, 48, 0, 0},
      {"audio only", port::testing::VorbisBytes(0.2f), false, 0, 0, 0, 0},
      {"garbage", std::vector<uint8_t>(5000, 'x'), false, 0, 0, 0, 0},
      {"unlinked", {}, true, 64, 48, 0, 0},
  };
  for (const Rewrite& r : rewrites) {
    SCOPED_TRACE(r.what);
    const size_t warnings = WarningRows().size();
    // A file of its own: the log counts a row that comes again soon instead of writing it.
    const std::string file = FlatClip(std::string(r.what) + ".ogv", 5);
    CMovieEntity* movie = Movie();
    movie->SetRepeat(true);
    movie->SetSoftEdges(true);
    movie->SetSoftSizeXY(4, 4);
    ASSERT_EQ(1, movie->PlayMovie(file, ""));
    movie->Update(0.05f);
    if (r.unlink) {
      std::remove(file.c_str());
    } else {
      port::testing::WriteBytes(file, r.bytes);
    }
    for (int frame = 0; frame < 5; ++frame) movie->Update(0.1f);  // the last four, then the end
    movie->Update(0.05f);
    if (!r.width) {
      EXPECT_FALSE(movie->IsPlaying());
      EXPECT_EQ(0u, movie->GetTexture());
      const std::vector<std::string> rows = WarningRows();
      ASSERT_EQ(warnings + 1, rows.size());
      EXPECT_EQ("Can't find theora stream in file: " + file, rows.back());
    } else {
      ASSERT_TRUE(movie->IsPlaying());
      const int sideX = MovieTextureSide(r.width, r.offsetX);
      const int sideY = MovieTextureSide(r.height, r.offsetY);
      EXPECT_EQ(sideX, hge.GetTextureWidth(movie->GetTexture(), true));
      EXPECT_EQ(sideY, hge.GetTextureHeight(movie->GetTexture(), true));
      ASSERT_NE(nullptr, movie->GetSprite());
      EXPECT_EQ(static_cast<float>(sideX), movie->GetSprite()->GetWidth());
      EXPECT_EQ(static_cast<float>(sideY), movie->GetSprite()->GetHeight());
      const uint32_t colour = r.unlink ? ColourOfFrame(0) : 0xFFFF0000;
      EXPECT_TRUE(Near(colour, Pixel(movie, r.width / 2, r.height / 2)));
      // The soft edges of the new picture: clear first column, 255 / 4 in the last.
      EXPECT_EQ(0u, Pixel(movie, 0, r.height / 2) >> 24);
      EXPECT_EQ(63u, Pixel(movie, r.width - 1, r.height / 2) >> 24);
      EXPECT_EQ(warnings, WarningRows().size());
    }
    movie->Destroy();
    manager.Update(0.0f);
  }
}

// A header may claim any picture: one beyond what the file's bytes can hold
// is refused before a decoder, buffer or texture is made for it, at the
// start and at a repeat that finds the file rewritten so.
TEST_F(MovieEntityTest, APictureBeyondWhatTheFileCanHoldIsRefused) {
  const auto real = port::testing::TheoraClipBytes({});
  const auto huge = port::testing::WithClaimedPicture(real, 2048, 2048);
  const std::string tooLarge = "2048 x 2048 pixels in a file of " + std::to_string(huge.size()) +
                               " bytes: a film may have at most 16384 a side, 67108864 in all and 512 for each "
                               "byte of its file";
  const std::string claimed = Write("claimed.ogv", huge);
  CMovieEntity* movie = Movie();
  EXPECT_EQ(0, movie->PlayMovie(claimed, ""));
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_EQ(0u, movie->GetTexture());
  EXPECT_EQ(std::vector<std::string>{"Can't play movie file: " + claimed + ": its picture of " + tooLarge},
            WarningRows());

  const std::string rewritten = Write("rewritten.ogv", real);
  movie->SetRepeat(true);
  ASSERT_EQ(1, movie->PlayMovie(rewritten, ""));
  movie->Update(0.05f);
  port::testing::WriteBytes(rewritten, huge);
  for (int frame = 0; frame < 6; ++frame) movie->Update(0.1f);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_EQ(0u, movie->GetTexture());
  const std::vector<std::string> rows = WarningRows();
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("Can't play movie file: " + rewritten + ": its picture of " + tooLarge, rows.back());
}

TEST_F(MovieEntityTest, DrawsItsSpriteCentredWithTheScreenOpacity) {
  const std::string clip = FlatClip("drawn.ogv", 2, 40, 30);
  auto* parent = new entity_test::RecordingEntity("screen", log);
  manager.RegisterEntity(parent);
  parent->SetOpacity(0.5f);
  CMovieEntity* movie = Movie();
  movie->AttachTo(parent);
  movie->SetXY(100, 50);
  movie->Render();
  EXPECT_TRUE(hge.quads.empty());  // nothing before a movie
  ASSERT_EQ(1, movie->PlayMovie(clip, ""));
  movie->Render();
  ASSERT_EQ(1u, hge.quads.size());
  const TexturedQuad& q = hge.quads[0];
  EXPECT_EQ(movie->GetTexture(), q.texture);
  EXPECT_EQ(0x7FFFFFFFu, q.v[0].color);
  EXPECT_FLOAT_EQ(80.0f, q.v[0].x);
  EXPECT_FLOAT_EQ(35.0f, q.v[0].y);
  EXPECT_FLOAT_EQ(120.0f, q.v[2].x);
  EXPECT_FLOAT_EQ(65.0f, q.v[2].y);
}

}  // namespace
}  // namespace video_test
