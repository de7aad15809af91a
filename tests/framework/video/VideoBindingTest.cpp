// The movie and video script classes through the start-up list.
#include "Kestrum/Video/CMovieEntity.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/framework/video/VideoTestSupport.h"

// Declared here so the test can hand them to Bind; once both are bound, the script can call
// CreateMovieEntity and the entity methods such as SetXY.
bool BindEntity();
bool BindMovieEntity();

namespace video_test {
namespace {

class VideoBindingTest : public entity_test::ScriptedEntityTest {
 protected:
  // The manager is deleted first, so the movie it still holds goes before the video side shuts
  // down.
  void TearDown() override {
    engine.DeleteManager();
    port::video::Shutdown();
    entity_test::ScriptedEntityTest::TearDown();
  }
  TextureHGE hge;
};

TEST_F(VideoBindingTest, AScriptPlaysAMovieAndItsEntityMethodsStayReachable) {
  const std::string clip = mFolder + "clip.ogv";
  port::testing::WriteBytes(clip, port::testing::TheoraClipBytes({}));
  Bind(&BindEntity);
  Bind(&BindMovieEntity);
  SetGlobal("clip", clip);
  // Alpha channel 300 and the odd alpha settings must raise no script error. The second PlayMovie,
  // made while the first plays, gives -1.
  Run("movie = CreateMovieEntity()\n"
      "movie:SetAlpha(true, 300)\n"
      "movie:SetAlphaSettings(-1, 256, 1000)\n"
      "movie:SetSoftEdges(true)\n"
      "movie:SetSoftSizeXY(10, 10)\n"
      "movie:SetRepeat(false)\n"
      "movie:SetUseSfxVolume(false)\n"
      "movie:SetDestroyOnEnd(false)\n"
      "movie:SetXY(5, 6)\n"
      "result = tostring(movie:PlayMovie(clip, '')) .. ' ' .. tostring(movie:PlayMovie(clip, ''))\n"
      "movie:Update(0.05)\n"
      "result = result .. ' ' .. tostring(movie:IsPlaying()) .. ' ' .. movie:GetTimePosition()\n"
      "movie:Stop()\n"
      "result = result .. ' ' .. tostring(movie:IsPaused())\n"
      "movie:StopMovie()\n"
      "result = result .. ' ' .. tostring(movie:IsPlaying())\n");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  // One Update of 0.05 decodes the first frame and puts the clock at its end, 0.1, which Lua
  // prints as a double.
  EXPECT_EQ("1 -1 true 0.10000000149012 true false", GlobalText("result"));
  // No manager update ran, so the one entity the script made is still pending.
  ASSERT_EQ(1u, manager.GetPending().size());
}

}  // namespace
}  // namespace video_test
