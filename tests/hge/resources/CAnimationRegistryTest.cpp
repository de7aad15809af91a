/*
 * Tests the registry that finds where a texture sits in an atlas picture. GetAtlasFolder turns a
 * path under data/texture/scenes into that scene's atlases folder. The first HasTexture or
 * GetAtlasEntry query for a scene reads the .tai lists in that folder. Each test writes files
 * through the fixture's kernel, builds a fresh registry, and checks entries by name and then the
 * warnings in the kernel's log. The expected values fix how paths are folded, which list lines
 * count, and when the disk is read again.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/CAnimationRegistry.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using Kestrum::CAnimationRegistry;
using Kestrum::SAtlasEntry;

class CAnimationRegistryTest : public resource_test::ResourceTest {
 protected:
  // Asserts first that the name is known, so a missing entry ends this helper before any field of
  // an empty entry is compared. Each check is tagged with the name so a failing row can be told
  // apart.
  void ExpectEntry(CAnimationRegistry& registry, const std::string& name, const std::string& atlas, float x, float y,
                   float w, float h) {
    ASSERT_TRUE(registry.HasTexture(name)) << name;
    const SAtlasEntry e = registry.GetAtlasEntry(name);
    EXPECT_EQ(e.mAtlasTexture, atlas) << name;
    EXPECT_FLOAT_EQ(e.mX, x) << name;
    EXPECT_FLOAT_EQ(e.mY, y) << name;
    EXPECT_FLOAT_EQ(e.mWidth, w) << name;
    EXPECT_FLOAT_EQ(e.mHeight, h) << name;
  }
};

TEST_F(CAnimationRegistryTest, AtlasFolderOfAPath) {
  // Each pair is a path and its expected folder. Capitals in the scene name and a leading './' are
  // folded away, and anything below the scene name is dropped. Backslashes, a capitalised prefix,
  // or a path that ends at 'scenes' give an empty string. A trailing slash keeps an empty scene
  // name, which gives '//atlases/'.
  const std::pair<const char*, const char*> cases[] = {
      {"data/texture/scenes/Hall/chair.png", "data/texture/scenes/hall/atlases/"},
      {"./data/texture/scenes/hall/props/lamp.png", "data/texture/scenes/hall/atlases/"},
      {"data/texture/scenes/attic", "data/texture/scenes/attic/atlases/"},
      {"data/texture/scenes/", "data/texture/scenes//atlases/"},
      {"data\\texture\\scenes\\hall\\lamp.png", ""},
      {"Data/Texture/Scenes/hall/lamp.png", ""},
      {"data/texture/scenes", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CAnimationRegistry::GetAtlasFolder(c.first), c.second) << c.first;
}

TEST_F(CAnimationRegistryTest, ListsOfASceneAreReadOnTheFirstQuery) {
  WriteFile("data/texture/scenes/hall/atlases/a.tai",
            "header one\n"
            "data/texture/scenes/hall/ignored.png atlas9.png 0 1 2 3 4\n"  // the second header line
            "data/texture/scenes/hall/Chair.PNG atlas0.png 0 12 34 56.5 78\n"
            "\n"
            "   \t \r\n"
            "../art/data/texture/scenes/hall\\props\\lamp.png\tatlas1.png x -1.5e1 +2 3x nope extra tokens\r\n"
            "C:/Art/DATA/TEXTURE/SCENES/hall/upper.png atlas0.png 0 1 1 1 1\n"
            "data/texture/scenes/hall/short.png atlas0.png 0 1 2\n"
            "data/texture/scenes/hall/both.png atlas-a.png 0 1 1 1 1\n"
            "data/texture/scenes/hall/last.png atlas0.png 0 5 6 7 8");
  WriteFile("data/texture/scenes/hall/atlases/b.tai", "h1\nh2\ndata/texture/scenes/hall/both.png atlas-b.png 0 2 2 2 2\n");
  WriteFile("data/texture/scenes/hall/atlases/c.TAI", "h1\nh2\ndata/texture/scenes/hall/upper.png atlas-c.png 0 9 9 9 9\n");

  CAnimationRegistry registry;
  ExpectEntry(registry, "Data/Texture/Scenes/Hall/chair.png", "atlas0.png", 12, 34, 56.5f, 78);
  // The fields after the atlas name are 'x -1.5e1 +2 3x nope'. The first is not checked, -1.5e1
  // gives -15, +2 gives 2, '3x' gives its leading 3, 'nope' gives 0, and the extra tokens are
  // ignored.
  ExpectEntry(registry, "data/texture/scenes/hall/props/lamp.png", "atlas1.png", -15, 2, 3, 0);
  // both.png is listed in a.tai and b.tai, and the entry kept is the one from b.tai.
  ExpectEntry(registry, "data/texture/scenes/hall/both.png", "atlas-b.png", 2, 2, 2, 2);
  // The last line of a.tai has no line break and is still read.
  ExpectEntry(registry, "data/texture/scenes/hall/last.png", "atlas0.png", 5, 6, 7, 8);
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/hall/ignored.png")) << "two header lines";
  EXPECT_FALSE(registry.HasTexture("data\\texture\\scenes\\hall\\props\\lamp.png"));
  EXPECT_FALSE(registry.HasTexture("./data/texture/scenes/hall/props/lamp.png"));
  // upper.png appears twice: in a.tai its path has capitals before the scenes folder, and its
  // other listing is in a list named with a capital extension.
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/hall/upper.png")) << "neither the capitals nor .TAI";
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/hall/short.png"));
  const std::string list = "data/texture/scenes/hall/atlases/a.tai";
  EXPECT_EQ(kernel.log, (std::vector<std::string>{
                            "-WARNING: Atlas list " + list + ", line 7: the texture lies in no scene folder; the line is skipped.",
                            "-WARNING: Atlas list " + list + ", line 8: fewer than seven fields; the line is skipped.",
                        }));

  // An unknown name stays unknown after its entry is asked for.
  EXPECT_EQ(registry.GetAtlasEntry("data/texture/scenes/hall/none.png").mAtlasTexture, "");
  // Asking for an unknown entry returns an empty one and does not add the name.
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/hall/none.png"));

  // Read once: later changes on disk are not seen.
  WriteFile("data/texture/scenes/hall/atlases/d.tai", "h1\nh2\ndata/texture/scenes/hall/new.png n.png 0 1 1 1 1\n");
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/hall/new.png"));
}

TEST_F(CAnimationRegistryTest, MissingFolderIsLookedForAgain) {
  CAnimationRegistry registry;
  EXPECT_FALSE(registry.HasTexture("data/texture/scenes/attic/box.png"));
  // The first query found no folder. Because that result was not kept, this query looks again and
  // finds the list under differently capitalised folders.
  WriteFile("data/texture/scenes/Attic/Atlases/x.tai", "h1\nh2\ndata/texture/scenes/attic/box.png box-atlas.png 0 1 2 3 4\n");
  ExpectEntry(registry, "data/texture/scenes/attic/box.png", "box-atlas.png", 1, 2, 3, 4);
  // A path outside the scenes folder is never known.
  EXPECT_FALSE(registry.HasTexture("textures/box.png"));
}

}  // namespace
