// Movies on screens stop while the window is out of focus and go on when it
// comes back; a movie without a parent, or under a paused one, is left alone.
#include <memory>

#include "Kestrum/Video/CMovieEntity.h"
#include "ZOLTFramework/EntityManager.h"
#include "port/testing/TheoraFixtures.h"
#include "port/video/VideoManager.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using ZOLTFramework::CEntity;
using ZOLTFramework::CMovieEntity;

// Stands in for a movie's sound, keeping its play state in an int shared with the test's sounds
// vector, so the test can read whether each movie's sound plays without reaching into the movie.
// Play writes 1 and Stop writes 0; the rest report fixed values (44100 Hz, one channel, length of
// one second at that rate).
class CountingSound : public ZOLTFramework::IMovieSound {
 public:
  explicit CountingSound(std::shared_ptr<int> playing) : mPlaying(std::move(playing)) {}
  int GetSampleRate() const override { return 44100; }
  int GetChannelCount() const override { return 1; }
  void Play() override { *mPlaying = 1; }
  void Stop() override { *mPlaying = 0; }
  void Reset() override {}
  bool IsPlaying() override { return *mPlaying != 0; }
  int GetPosition() override { return 0; }
  int GetLength() override { return 44100; }
  void SetVolume(float) override {}

 private:
  // Shared ownership lets the test keep reading the flag however the movie handles the sound
  // object it was given.
  std::shared_ptr<int> mPlaying;
};

TEST_F(EngineTest, FocusLossStopsMoviesOnScreensAndFocusGainResumesThem) {
  ShapeDisplay(1920, 1080, 1920, 1040, true);
  ShipIni("[SYSTEM]\nWindowed=1\n");
  const std::string clip = port::testing::MakeTempFolder("movie") + "clip.ogv";
  port::testing::WriteBytes(clip, port::testing::TheoraClipBytes({}));
  std::vector<std::shared_ptr<int>> sounds;
  // The opener runs once for each PlayMovie in the loop below, so sounds[0], sounds[1] and
  // sounds[2] belong to onScreen, onPausedScreen and alone, in that order; the checks below rely
  // on it.
  ZOLTFramework::SetMovieSoundOpener([&](const std::string&) {
    sounds.push_back(std::make_shared<int>(0));
    return std::make_unique<CountingSound>(sounds.back());
  });
  {
    TestApp app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    EntityManager& manager = *app.GetEntityManager();
    auto* screen = new CEntity();
    auto* pausedScreen = new CEntity();
    manager.RegisterEntity(screen);
    manager.RegisterEntity(pausedScreen);
    // Stopped before any movie is attached, so the movie under it starts out under a paused
    // parent.
    pausedScreen->Stop();
    CMovieEntity* onScreen = ZOLTFramework::CreateMovieEntity();
    CMovieEntity* onPausedScreen = ZOLTFramework::CreateMovieEntity();
    CMovieEntity* alone = ZOLTFramework::CreateMovieEntity();
    onScreen->AttachTo(screen);
    onPausedScreen->AttachTo(pausedScreen);
    for (CMovieEntity* movie : {onScreen, onPausedScreen, alone}) ASSERT_EQ(1, movie->PlayMovie(clip, "s.wav"));
    manager.Update(0.0f);  // the new entities join

    // Only the movie on the running screen is paused and its sound stopped; the sounds under the
    // paused screen and of the parentless movie stay at 1.
    app.FocusLost();
    EXPECT_TRUE(onScreen->IsPaused());
    EXPECT_EQ(0, *sounds[0]);
    EXPECT_EQ(1, *sounds[1]);
    EXPECT_EQ(1, *sounds[2]);
    EXPECT_FALSE(alone->IsPaused());

    app.FocusGain();
    EXPECT_FALSE(onScreen->IsPaused());
    EXPECT_EQ(1, *sounds[0]);
    EXPECT_TRUE(onPausedScreen->IsPaused());  // its screen's pause, untouched
  }
  // Cleared because the lambda captures this test's sounds vector by reference, which is gone once
  // the test returns.
  ZOLTFramework::SetMovieSoundOpener({});
  port::video::Shutdown();
}

}  // namespace
}  // namespace engine_test
