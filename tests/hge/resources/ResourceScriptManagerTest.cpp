/*
 * Checks ResourceScriptManager against a recording kernel. The manager reads a resource script and
 * builds each named resource the first time it is asked for. The fixture puts the main script, its
 * include and every file they name into the kernel's memory, so each test starts from the same
 * parse. Results are judged by the returned objects and by the kernel's records: texture loads and
 * their mipmap flags, live textures, render targets and log lines, which show how often and how
 * each resource was made. Later tests cover group loading, freeing, reading a script again and
 * replacing it.
 */
#include <gtest/gtest.h>

#include <string>

#include "hge/DistortionMesh.h"
#include "hge/hgeAnimation.h"
#include "hge/hgeFont.h"
#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"
#include "resources/hgeStringTable.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using resource_test::ResourceTest;

const char kScript[] =
    "Include \"ui.res\"\n"
    "Texture \"tex\" { filename = \"tex.png\" mipmap = true }\n"
    "Sprite \"named\" { texture = \"tex\" rect = 1, 2, 30, 40 hotspot = 5, 6 color = 80FF0000 zorder = 0.25 "
    "blendmode = COLORADD flip = true, false }\n"
    "Sprite \"byfile\" { texture = \"file.png\" resgroup = 4 }\n"
    "Animation \"walk\" { texture = \"tex\" rect = 0, 0, 16, 16 frames = 4 fps = 8 mode = REVERSE }\n"
    "Font \"main\" { filename = \"f.fnt\" color = FF00FF00 zorder = 0.75 blendmode = COLORADD scale = 2 "
    "proportion = 0.5 tracking = 3 spacing = 1.5 rotation = 0.25 }\n"
    "Particle \"sparks\" { filename = \"p.psi\" sprite = \"spark\" }\n"
    "Particle \"lonely\" { filename = \"p.psi\" sprite = \"nothing\" }\n"
    "Distortion \"water\" { texture = \"tex\" rect = 0, 0, 60, 30 mesh = 4, 3 color = 7F123456 zorder = 0.9 }\n"
    "Target \"rt\" { size = 128, 64 zbuffer = true }\n"
    "StringTable \"extra\" { filename = \"extra.txt\" }\n";

class ResourceScriptManagerTest : public ResourceTest {
 protected:
  // The kernel's LoadTexture succeeds for any name registered here, so image files may be empty.
  // f.png is needed because f.fnt names it as its bitmap.
  ResourceScriptManagerTest() {
    kernel.AddFile("main.res", kScript);
    kernel.AddFile("ui.res", "Sprite \"spark\" { texture = \"tex\" rect = 0, 0, 8, 8 }\n");
    kernel.AddFile("tex.png", "");
    kernel.AddFile("file.png", "");
    kernel.AddFile("f.png", "");
    kernel.AddFile("f.fnt", "[HGEFONT]\nBitmap=f.png\nChar=\"A\",0,0,10,20,1,2\n");
    kernel.AddFile("p.psi", std::string(128, '\0'));
    kernel.AddFile("extra.txt", "[HGESTRINGTABLE]\nHELLO = \"world\"\n");
  }
};

TEST_F(ResourceScriptManagerTest, SpritesAreBuiltOnceOverTheirTexture) {
  ResourceScriptManager rm("main.res");
  hgeSprite* named = rm.GetSprite("named");
  ASSERT_NE(named, nullptr);
  // A second request returns the cached object, and the texture behind it was loaded only once.
  EXPECT_EQ(rm.GetSprite("named"), named);
  EXPECT_EQ(kernel.Loads("tex.png"), 1);
  // mipmaps.back() is the flag of the latest LoadTexture call, which so far is the only one, for
  // tex.png.
  EXPECT_TRUE(kernel.mipmaps.back()) << "the Texture resource's mipmap setting";
  EXPECT_EQ(named->GetTexture(), rm.GetTexture("tex"));

  float x, y, w, h;
  named->GetTextureRect(&x, &y, &w, &h);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(h, 40.0f);
  float hx, hy;
  named->GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 5.0f);
  EXPECT_FLOAT_EQ(hy, 6.0f);
  // Color and zorder are set on all four vertices, not just the first.
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(named->GetColor(v), 0x80FF0000u);
    EXPECT_FLOAT_EQ(named->GetZ(v), 0.25f);
  }
  EXPECT_EQ(named->GetBlendMode(), 3);
  bool fx, fy;
  named->GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);
  EXPECT_FALSE(fy);

  // A texture named by file is loaded once and becomes a Texture resource of
  // the sprite's group.
  hgeSprite* byFile = rm.GetSprite("byfile");
  ASSERT_NE(byFile, nullptr);
  // Loads counts LoadTexture calls by name, so a count of 1 here and again at the end shows that
  // the lookup by file name reuses the new entry.
  EXPECT_EQ(kernel.Loads("file.png"), 1);
  // The texture made from a file name is loaded without mipmaps.
  EXPECT_FALSE(kernel.mipmaps.back());
  ResDesc* added = rm.Find(RES_TEXTURE, "file.png");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->resgroup, 4);
  // New entries go to the front of their type's list, ahead of the script's 'tex'.
  EXPECT_EQ(rm.List(RES_TEXTURE).front().get(), added);
  EXPECT_EQ(rm.GetTexture("file.png"), byFile->GetTexture());
  EXPECT_EQ(kernel.Loads("file.png"), 1);
}

TEST_F(ResourceScriptManagerTest, UndefinedNamesGiveNothingAndCreateNothing) {
  ResourceScriptManager rm("main.res");
  const size_t textures = rm.List(RES_TEXTURE).size();
  EXPECT_EQ(rm.GetSprite("nope"), nullptr);
  // Names are looked up within one type: 'named' is a sprite, so it is no animation.
  EXPECT_EQ(rm.GetAnimation("named"), nullptr);
  EXPECT_EQ(rm.GetFont("nope"), nullptr);
  EXPECT_EQ(rm.GetParticleSystem("nope"), nullptr);
  EXPECT_EQ(rm.GetDistortionMesh("nope"), nullptr);
  EXPECT_EQ(rm.GetTarget("nope"), 0u);
  // Still the three script sprites, named, byfile and spark from ui.res: the failed lookups
  // entered nothing.
  EXPECT_EQ(rm.List(RES_SPRITE).size(), 3u);
  // File types try the name as a file, and enter only what loads.
  EXPECT_EQ(rm.GetTexture("missing.png"), 0u);
  EXPECT_EQ(rm.GetResource("missing.bin"), nullptr);
  EXPECT_EQ(rm.GetEffect("s.wav"), 0u) << "the sound layer is off";
  EXPECT_EQ(rm.List(RES_TEXTURE).size(), textures);
  EXPECT_EQ(rm.List(RES_RESOURCE).size(), 0u);
  // A name that is a loadable file becomes a new RES_RESOURCE entry.
  EXPECT_NE(rm.GetResource("p.psi"), nullptr);
  EXPECT_EQ(rm.List(RES_RESOURCE).size(), 1u);
}

TEST_F(ResourceScriptManagerTest, AnimationsFontsParticlesMeshesTargetsAndTables) {
  ResourceScriptManager rm("main.res");

  hgeAnimation* walk = rm.GetAnimation("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(rm.GetAnimation("walk"), walk);
  EXPECT_EQ(walk->GetFrames(), 4);
  EXPECT_EQ(walk->GetMode(), 5);
  EXPECT_EQ(walk->GetFrame(), 3) << "a reverse animation starts on its last frame";
  // The speed is the script's fps value.
  EXPECT_FLOAT_EQ(walk->GetSpeed(), 8.0f);
  EXPECT_FALSE(walk->IsPlaying());

  hgeFont* font = rm.GetFont("main");
  ASSERT_NE(font, nullptr);
  // The glyph comes from the Char line of f.fnt.
  EXPECT_NE(font->GetSprite('A'), nullptr);
  EXPECT_EQ(font->GetColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(font->z, 0.75f);
  EXPECT_EQ(font->blendMode, 3);
  EXPECT_FLOAT_EQ(font->scale, 2.0f);
  EXPECT_FLOAT_EQ(font->proportion, 0.5f);
  EXPECT_FLOAT_EQ(font->tracking, 3.0f);
  EXPECT_FLOAT_EQ(font->spacing, 1.5f);
  EXPECT_FLOAT_EQ(font->rotation, 0.25f);

  hgeParticleSystem* sparks = rm.GetParticleSystem("sparks");
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->info.sprite, rm.GetSprite("spark")) << "the Sprite resource is shared";
  hgeParticleSystem* lonely = rm.GetParticleSystem("lonely");
  ASSERT_NE(lonely, nullptr);
  // 'nothing' matches no sprite, so the system is built with a null sprite.
  EXPECT_EQ(lonely->info.sprite, nullptr);
  // A full fire, update and render cycle runs on that system; the test only needs these calls to
  // return.
  lonely->Fire();
  lonely->Update(0.1f);
  lonely->Render();

  DistortionMesh* water = rm.GetDistortionMesh("water");
  ASSERT_NE(water, nullptr);
  // mesh = 4, 3 gives four columns and three rows.
  EXPECT_EQ(water->GetCols(), 4);
  EXPECT_EQ(water->GetRows(), 3);
  EXPECT_EQ(water->GetTexture(), rm.GetTexture("tex"));
  // The script gives water no blendmode, so this is the value the mesh holds without one.
  EXPECT_EQ(water->GetBlendMode(), 2);
  // Vertex (3, 2) is the last column and the last row, so the color reached every vertex.
  EXPECT_EQ(water->GetColor(3, 2), 0x7F123456u);
  EXPECT_FLOAT_EQ(water->GetZ(1, 1), 0.9f);
  float x, y, w, h;
  water->GetTextureRect(&x, &y, &w, &h);
  EXPECT_FLOAT_EQ(w, 60.0f);

  // The kernel's CreateRenderTarget returns the count of targets made so far, so the first one is
  // 1. It records width, height and depth flag, here as {128, 64, 1}.
  EXPECT_EQ(rm.GetTarget("rt"), 1u);
  EXPECT_EQ(kernel.targets.back(), (std::vector<int>{128, 64, 1}));

  hgeStringTable* extra = rm.GetStringTable("extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_STREQ(extra->GetString("HELLO"), "world");
  // The string table is cached like the other types.
  EXPECT_EQ(rm.GetStringTable("extra"), extra);
}

// LoadGroup stops at its first failure and leaves later entries unbuilt; lookups by name still
// work afterwards.
TEST_F(ResourceScriptManagerTest, GroupLoadStopsAtTheFirstFailure) {
  kernel.AddFile("group.res",
                 "Sprite \"late\" { texture = \"tex.png\" resgroup = 1 }\n"
                 "Texture \"bad\" { filename = \"gone.png\" resgroup = 1 }\n"
                 "Texture \"good\" { filename = \"tex.png\" resgroup = 1 }\n"
                 "Texture \"other\" { filename = \"file.png\" resgroup = 2 }\n");
  ResourceScriptManager rm("group.res");
  // Lists are walked in type order, newest first: "good", then "bad" fails.
  EXPECT_FALSE(rm.LoadGroup());
  // 'good' was defined after 'bad', so it comes first in the list and was built before the
  // failure.
  EXPECT_NE(rm.Find(RES_TEXTURE, "good")->handle, 0u);
  // Textures are walked before sprites, so the stop came before 'late' was reached.
  EXPECT_EQ(rm.Find(RES_SPRITE, "late")->handle, 0u);
  // 'other' belongs to group 2, and its file.png was never loaded.
  EXPECT_EQ(kernel.Loads("file.png"), 0);
  // Asked for, the sprite is still built.
  EXPECT_NE(rm.GetSprite("late"), nullptr);

  kernel.AddFile("ok.res",
                 "Texture \"a\" { filename = \"tex.png\" resgroup = 1 }\n"
                 "Sprite \"b\" { texture = \"a\" resgroup = 1 }\n"
                 "Sprite \"c\" { texture = \"a\" resgroup = 2 }\n");
  ResourceScriptManager ok("ok.res");
  // Here b of group 1 is built, and c of group 2 is left unbuilt.
  EXPECT_TRUE(ok.LoadGroup());
  EXPECT_NE(ok.Find(RES_SPRITE, "b")->handle, 0u);
  EXPECT_EQ(ok.Find(RES_SPRITE, "c")->handle, 0u);

  // A sound of group 1 always fails here: the sound layer is off.
  kernel.AddFile("sound.res", "Sound \"click\" { filename = \"click.wav\" resgroup = 1 }\n");
  ResourceScriptManager sound("sound.res");
  EXPECT_FALSE(sound.LoadGroup());
}

// FreeAll gives back every kernel object and clears the handles but keeps the entries. LoadScript
// adds to what is already parsed, while ReplaceScript drops it first.
TEST_F(ResourceScriptManagerTest, ScriptsCanBeReadAgainAndEverythingIsGivenBack) {
  const int referencesBefore = kernel.references;
  {
    ResourceScriptManager rm("main.res");
    // Three sprites exist before the replace.
    const size_t sprites = rm.List(RES_SPRITE).size();
    rm.GetSprite("named");
    rm.GetSprite("byfile");
    rm.GetAnimation("walk");
    rm.GetFont("main");
    rm.GetParticleSystem("sparks");
    rm.GetDistortionMesh("water");
    rm.GetTarget("rt");
    rm.GetStringTable("extra");
    rm.GetResource("p.psi");
    EXPECT_FALSE(kernel.live.empty());

    rm.FreeAll();
    // The textures, the opened particle file and the render target have all been given back.
    EXPECT_TRUE(kernel.live.empty());
    EXPECT_EQ(kernel.openResources, 0);
    EXPECT_EQ(kernel.freedTargets, 1);
    // The entry stays, with its handle cleared.
    EXPECT_EQ(rm.Find(RES_SPRITE, "named")->handle, 0u);
    EXPECT_NE(rm.GetSprite("named"), nullptr) << "a freed resource is built again";

    // The include is read again by a later load: nothing is reported as
    // parsed already, and every name is now a duplicate.
    kernel.log.clear();
    rm.LoadScript("main.res");
    // Duplicate messages carry the file and the line within it.
    EXPECT_TRUE(kernel.LogContains("main.res, line 2: Resource 'tex' of the same type already has been defined."));
    EXPECT_TRUE(kernel.LogContains("ui.res, line 1: Resource 'spark' of the same type already has been defined."));
    EXPECT_FALSE(kernel.LogContains("already has been parsed"));

    rm.ReplaceScript("ui.res");
    // Replacing frees what was built again, here 'named', before the new parse.
    EXPECT_TRUE(kernel.live.empty());
    EXPECT_EQ(rm.List(RES_SPRITE).size(), 1u);
    EXPECT_EQ(rm.Find(RES_SPRITE, "named"), nullptr);
    // Backs the previous check: the sprite count really fell from three to one.
    EXPECT_NE(sprites, 1u);
    rm.GetSprite("spark");
  }
  // Leaving the scope destroys the manager, which frees the 'spark' built just before.
  EXPECT_TRUE(kernel.live.empty());
  // references is back at the value it had before the manager existed.
  EXPECT_EQ(kernel.references, referencesBefore);
}

}  // namespace
