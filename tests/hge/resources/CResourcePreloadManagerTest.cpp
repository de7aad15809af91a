/*
 * Tests the preloader that loads scene textures ahead of need. Frame rates come from an FpsKernel
 * whose GetFps value the test sets before each Update. Update counts the load delay down and
 * records frame samples that IsFpsSteady judges over a window. PreloadTextures records a folder
 * and its files, LoadOneTexture loads one pinned texture into the cache per step, and each
 * OnSceneChanged ages the folders and purges those past the distance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/CResourceManager.h"
#include "resources/CResourcePreloadManager.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using Kestrum::CResourceManager;
using Kestrum::CResourcePreloadManager;

// Frame rates come from the test.
class FpsKernel : public resource_test::ResourceKernel {
 public:
  float GetFps() override { return fps; }
  float fps = 0;
};

class PreloadTest : public resource_test::ResourceTest {};

TEST_F(PreloadTest, SwitchedOffWithItsDefaults) {
  // By default the preloader is switched off, finds no files in a folder, and has a distance of 4
  // and a load delay of 3.
  EXPECT_FALSE(Kestrum::IsPreloadManagerEnabled());
  CResourcePreloadManager preloader;
  EXPECT_TRUE(preloader.ParseFolder("data/texture/scenes/hall").empty());
  EXPECT_EQ(preloader.GetDistanceToPurge(), 4u);
  EXPECT_FLOAT_EQ(preloader.GetLoadDelay(), 3.0f);
  // A distance of 0 is raised to 1.
  preloader.SetDistanceToPurge(0);
  EXPECT_EQ(preloader.GetDistanceToPurge(), 1u);
}

TEST_F(PreloadTest, SteadyFrameRateNeedsAFullWindowAboveTheThreshold) {
  struct FpsCase {
    const char* what;
    std::vector<float> samples;  // oldest first
    bool steady;
  };
  // Averages and newest samples: 44.09 with newest 45.9 is not steady, 41.5 with newest 46 is
  // steady, and 40 with newest 50 is not. The 13-sample row is judged only on its last ten, all at
  // 60.
  const FpsCase cases[] = {
      {"ten at 50", std::vector<float>(10, 50.0f), true},
      {"average 44, newest 45", {43, 43, 43, 43, 44, 44, 44, 45, 46, 45.9f}, false},
      {"average 40", {30, 50, 30, 50, 30, 50, 30, 50, 30, 50}, false},
      {"nine samples", std::vector<float>(9, 60.0f), false},
      {"average 41, newest 46", {41, 41, 41, 41, 41, 41, 41, 41, 41, 46}, true},
      {"an older window slides out", {0, 0, 0, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}, true},
  };
  for (const FpsCase& c : cases) {
    FpsKernel fps;
    CResourcePreloadManager preloader;
    preloader.SetThreadResourceLoadDelay(1e9f);  // keeps Update from testing
    for (float s : c.samples) {
      fps.fps = s;
      preloader.Update(0.016f);
    }
    EXPECT_EQ(preloader.IsFpsSteady(), c.steady) << c.what;
    if (c.steady) {
      EXPECT_FALSE(preloader.IsFpsSteady()) << c.what << ": a pass starts a new window";
    }
  }
  FpsKernel fps;
  CResourcePreloadManager unbuffered;
  // With no buffer, the check passes at once.
  unbuffered.SetFPSBufferSize(0);
  EXPECT_TRUE(unbuffered.IsFpsSteady());
}

TEST_F(PreloadTest, LoadDelayCountsDownToZero) {
  FpsKernel fps;
  fps.fps = 60;
  CResourcePreloadManager preloader;
  preloader.SetThreadResourceLoadDelay(0.05f);
  // 0.05 minus 0.02 leaves 0.03. The next step of 0.1 would go below zero and stops at 0.
  preloader.Update(0.02f);
  EXPECT_NEAR(preloader.GetLoadDelay(), 0.03f, 1e-6);
  preloader.Update(0.1f);
  EXPECT_FLOAT_EQ(preloader.GetLoadDelay(), 0.0f);
}

TEST_F(PreloadTest, FoldersAgeAndArePurgedPastTheDistance) {
  WriteFile("data/texture/scenes/hall/a.png", "");
  WriteFile("data/texture/scenes/hall/b.png", "");
  WriteFile("data/texture/scenes/attic/c.png", "");
  CResourceManager cache;
  CResourcePreloadManager preloader(&cache);
  preloader.SetDistanceToPurge(2);

  // The folder name is kept in lower case with backslashes. A folder with an empty file list is
  // never added.
  preloader.PreloadTextures("Data/Texture/Scenes/Hall", {"data/texture/scenes/hall/a.png", "data/texture/scenes/hall/b.png"});
  preloader.PreloadTextures("data/texture/scenes/attic", {});  // nothing for an empty list
  ASSERT_EQ(preloader.GetFolders().size(), 1u);
  EXPECT_EQ(preloader.GetFolders()[0].mName, "data\\texture\\scenes\\hall");

  // The worker's steps: one texture a step, pinned in the cache.
  EXPECT_TRUE(preloader.LoadOneTexture());
  EXPECT_TRUE(preloader.LoadOneTexture());
  // The third step finds nothing left to load.
  EXPECT_FALSE(preloader.LoadOneTexture());
  EXPECT_EQ(kernel.Loads("data/texture/scenes/hall/a.png"), 1);
  const TextureHandle a = cache.GetTexture("data/texture/scenes/hall/a.png").Get();
  const TextureHandle b = cache.GetTexture("data/texture/scenes/hall/b.png").Get();
  EXPECT_EQ(kernel.live.count(a), 1u) << "the pin keeps it without handles";

  // Two scene changes age the hall folder to 2. Naming it again sets the age back to 0 and keeps
  // its two files, and the new list is ignored.
  preloader.OnSceneChanged();
  preloader.OnSceneChanged();
  preloader.PreloadTextures("data/texture/scenes/hall", {"other.png"});  // known: only made young again
  EXPECT_EQ(preloader.GetFolders()[0].mAge, 0);
  EXPECT_EQ(preloader.GetFolders()[0].mFiles.size(), 2u);

  // Ages 1 and 2 are not past the distance of 2, so the folder and its pinned a stay.
  preloader.OnSceneChanged();
  preloader.OnSceneChanged();
  EXPECT_EQ(preloader.GetFolders().size(), 1u);
  EXPECT_EQ(kernel.live.count(a), 1u);
  {
    // A texture a scene still holds outlives the purge.
    Kestrum::TexturePtr held = cache.GetTexture("data/texture/scenes/hall/b.png");
    // A third change takes the age to 3. The purge drops the pins, which frees a, while b stays
    // because held still holds it.
    preloader.OnSceneChanged();
    EXPECT_TRUE(preloader.GetFolders().empty()) << "age 3 is past the distance 2";
    EXPECT_EQ(kernel.live.count(a), 0u);
    EXPECT_EQ(kernel.live.count(b), 1u);
  }
  // held leaving the block drops b's last reference.
  EXPECT_EQ(kernel.live.count(b), 0u);
}

}  // namespace
