/*
 * Tests the resource script reader. ResourceScriptManager reads main.res from the kernel's files,
 * follows Include lines, and stores one descriptor per resource type and name. It logs each
 * problem as 'script, line N: message' and then reads on. The fixture filters the kernel's own
 * load failures out of the log, and Desc finds a descriptor and casts it to its class. Case tables
 * pair a script with its exact log lines, then check which resources were still defined.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using resource_test::ResourceTest;
using Lines = std::vector<std::string>;

class RScriptParseTest : public ResourceTest {
 protected:
  // The script's diagnostics: the log without the kernel's own load failures.
  Lines Diagnostics() const {
    Lines out;
    for (const std::string& line : kernel.log)
      if (line.compare(0, 21, "Can't load resource: ") != 0) out.push_back(line);
    return out;
  }
  template <class T>
  T* Desc(ResourceScriptManager& rm, int type, const std::string& name) {
    // Returns null when the name is absent or the descriptor is of another class.
    return dynamic_cast<T*>(rm.Find(type, name));
  }
};

struct ParseCase {
  const char* what;
  std::map<std::string, std::string> files;  // "main.res" is read
  Lines diagnostics;
};

// Each case's script reads with exactly these log lines; what it defines is
// checked below by name.
TEST_F(RScriptParseTest, ReportsEachFaultAndReadsOn) {
  const ParseCase cases[] = {
      {"comments only", {{"main.res", "; nothing here\n\n   ; nor here\n"}}, {}},
      {"duplicate name",
       {{"main.res",
         "Sprite \"s\" { zorder = 0.1 }\n"
         "Sprite \"s\" { zorder = 0.9 }\n"
         "Texture \"s\" { filename = \"s.png\" }\n"}},
       {"main.res, line 2: Resource 's' of the same type already has been defined."}},
      {"missing brace",
       {{"main.res",
         "Sprite \"a\" { zorder = 0.1\n"
         "Sprite \"b\" { rect = 1, 2, 3, 4 }\n"}},
       {"main.res, line 2: '}' missed, 'Sprite' encountered."}},
      {"unsupported parameters",
       {{"main.res",
         "Sprite \"a\" {\n"
         "  bogus = 5\n"
         "  zorder = 0.25\n"
         "  frames = 3\n"
         "}\n"
         "Sprite \"b\" { zorder = 0.75 bogus = 1 }\n"
         "Sprite \"c\" { zorder = 0.5 }\n"}},
       {"main.res, line 2: Unsupported resource parameter 'bogus'.",
        "main.res, line 4: Unsupported resource parameter 'frames'.",
        "main.res, line 6: Unsupported resource parameter 'bogus'."}},
      {"undefined base",
       {{"main.res", "Sprite \"b\" : \"nope\" { zorder = 0.3 }\n"}},
       {"main.res, line 1: Base resource 'nope' is not defined."}},
      {"missing and repeated includes",
       {{"main.res",
         "Include \"ui.res\"\n"
         "Include \"missing.res\"\n"
         "Include \"ui.res\"\n"},
        {"ui.res", "Sprite \"x\" { zorder = 0.2 }\nInclude \"main.res\"\n"}},
       {"ui.res, line 2: Script 'main.res' already has been parsed.",
        "main.res, line 2: Script 'missing.res' not found.",
        "main.res, line 3: Script 'ui.res' already has been parsed."}},
      {"syntax faults",
       {{"main.res",
         "foo \"x\" { zorder = 1 }\n"
         "Sprite \"s\" \"t\" { }\n"
         "Sprite \"u\" { blendmode = LOOP, ALPHAADD }\n"}},
       {"main.res, line 1: Unrecognized resource specificator 'foo'.",
        "main.res, line 2: Illegal resource syntax, 't' found; '{' expected.",
        "main.res, line 3: Unsupported value 'LOOP'."}},
      {"cut off", {{"main.res", "Sprite \"s\" { rect = 1, 2"}}, {"main.res, line 1: '}' missed, '<EOF>' encountered."}},
  };
  for (const ParseCase& c : cases) {
    // Replacing the files and clearing the log gives each case a fresh start within one fixture.
    kernel.files = c.files;
    kernel.log.clear();
    ResourceScriptManager rm("main.res");
    EXPECT_EQ(Diagnostics(), c.diagnostics) << c.what;
    // No case leaves a descriptor listed under RES_SCRIPT.
    EXPECT_TRUE(rm.List(RES_SCRIPT).empty()) << c.what;

    const std::string what = c.what;
    if (what == "comments only") {
      for (int type = 0; type < RESTYPES; ++type) EXPECT_TRUE(rm.List(type).empty());
    } else if (what == "duplicate name") {
      ASSERT_EQ(rm.List(RES_SPRITE).size(), 1u);
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "s")->z, 0.1f);
      EXPECT_NE(rm.Find(RES_TEXTURE, "s"), nullptr) << "a Texture may share a Sprite's name";
    } else if (what == "missing brace") {
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "a")->z, 0.1f);
      // 'b' is still read although 'a' was never closed, and its w of 3 comes from rect = 1, 2, 3,
      // 4.
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "b")->w, 3.0f);
    } else if (what == "unsupported parameters") {
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "a")->z, 0.25f);
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "b")->z, 0.75f);
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "c")->z, 0.5f);
    } else if (what == "undefined base") {
      // The missing base is logged, but the block is still read.
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "b")->z, 0.3f);
    } else if (what == "missing and repeated includes") {
      EXPECT_EQ(rm.List(RES_SPRITE).size(), 1u);
      EXPECT_NE(rm.Find(RES_SPRITE, "x"), nullptr);
    } else if (what == "syntax faults") {
      // 's' has a second string where '{' should be and is not defined at all.
      EXPECT_EQ(rm.Find(RES_SPRITE, "s"), nullptr);
      EXPECT_EQ(Desc<RSprite>(rm, RES_SPRITE, "u")->blend, 0) << "ALPHAADD applied after the bad value";
    } else if (what == "cut off") {
      // Cut off after 'rect = 1, 2', the sprite keeps the values read so far, so ty is 2.
      EXPECT_FLOAT_EQ(Desc<RSprite>(rm, RES_SPRITE, "s")->ty, 2.0f);
    }
  }
}

TEST_F(RScriptParseTest, MissingTopLevelScriptIsLoggedByName) {
  // A missing top-level script is logged with its name as given and no line number.
  ResourceScriptManager rm("data\\Resource\\main.res");
  EXPECT_EQ(Diagnostics(), Lines{"Script 'data\\Resource\\main.res' not found."});
}

TEST_F(RScriptParseTest, FlagListsChangeTheCurrentBits) {
  // Each flag sets or clears one bit over a starting value instead of replacing the whole value.
  // COLORADD alone gives 3, ZWRITE alone on a Font gives 6, and ALPHAADD, NOZWRITE, COLORMUL take
  // 'off' to 0. For animations, REVERSE gives 5, FORWARD, NOLOOP, PINGPONG gives 2, and a value
  // that is not a mode leaves 4.
  kernel.AddFile("main.res",
                 "Sprite \"all\" { blendmode = COLORADD, ALPHABLEND, ZWRITE }\n"
                 "Sprite \"add\" { blendmode = COLORADD }\n"
                 "Sprite \"off\" { blendmode = ALPHAADD, NOZWRITE, COLORMUL }\n"
                 "Font \"f\" { blendmode = ZWRITE }\n"
                 "Distortion \"d\" { blendmode = COLORADD }\n"
                 "Animation \"rev\" { mode = REVERSE }\n"
                 "Animation \"once\" { mode = FORWARD, NOLOOP, PINGPONG }\n"
                 "Animation \"bad\" { mode = ZWRITE }\n");
  ResourceScriptManager rm("main.res");
  EXPECT_EQ(Desc<RSprite>(rm, RES_SPRITE, "all")->blend, 7);
  EXPECT_EQ(Desc<RSprite>(rm, RES_SPRITE, "add")->blend, 3);
  EXPECT_EQ(Desc<RSprite>(rm, RES_SPRITE, "off")->blend, 0);
  EXPECT_EQ(Desc<RFont>(rm, RES_FONT, "f")->blend, 6);
  EXPECT_EQ(Desc<RDistort>(rm, RES_DISTORT, "d")->blend, 3);
  EXPECT_EQ(Desc<RAnimation>(rm, RES_ANIMATION, "rev")->mode, 5);
  EXPECT_EQ(Desc<RAnimation>(rm, RES_ANIMATION, "once")->mode, 2);
  EXPECT_EQ(Desc<RAnimation>(rm, RES_ANIMATION, "bad")->mode, 4);
  EXPECT_EQ(Diagnostics(), Lines{"main.res, line 8: Unsupported value 'ZWRITE'."});
}

TEST_F(RScriptParseTest, ReadsEveryParameterOfEveryType) {
  // One block for each resource type with the parameters it accepts. 'flip = true, false' sets
  // only flipX, colours read as hex, and an Animation with no mode keeps 4.
  kernel.AddFile("main.res",
                 "Resource \"r\" { filename = \"r.bin\" resgroup = 2 }\n"
                 "Texture \"t\" { filename = \"t.png\" mipmap = true resgroup = 1 }\n"
                 "Sound \"s\" { filename = \"s.wav\" }\n"
                 "Music \"m\" { filename = \"m.mod\" amplify = 80 }\n"
                 "Stream \"st\" { filename = \"st.ogg\" }\n"
                 "Target \"tg\" { size = 128, 64 zbuffer = TRUE }\n"
                 "Sprite \"sp\" { texture = \"t\" rect = 1, 2, 3.5, 4 hotspot = 5, 6 color = 80FF0000 zorder = 0.1 "
                 "flip = true, false resgroup = 3 }\n"
                 "Animation \"an\" { texture = \"t\" frames = 8 fps = 24.5 rect = 0, 0, 16, 16 }\n"
                 "Font \"f\" { filename = \"f.fnt\" mipmap = true color = FF00FF00 zorder = 0.2 scale = 2 "
                 "proportion = 0.5 rotation = 0.25 tracking = 3 spacing = 1.5 }\n"
                 "Particle \"p\" { filename = \"p.psi\" sprite = \"sp\" }\n"
                 "Distortion \"d\" { texture = \"t\" rect = 0, 0, 64, 32 mesh = 8, 4 color = 7F123456 zorder = 0.9 }\n"
                 "StringTable \"tab\" { filename = \"extra.txt\" }\n");
  ResourceScriptManager rm("main.res");
  // The streamed first line is evaluated only when the check fails, when the list has a line to
  // show.
  EXPECT_TRUE(Diagnostics().empty()) << Diagnostics()[0];

  auto* r = Desc<RResource>(rm, RES_RESOURCE, "r");
  EXPECT_EQ(r->filename, "r.bin");
  EXPECT_EQ(r->resgroup, 2);
  auto* t = Desc<RTexture>(rm, RES_TEXTURE, "t");
  EXPECT_TRUE(t->mipmap);
  EXPECT_EQ(t->resgroup, 1);
  EXPECT_EQ(Desc<RMusic>(rm, RES_MUSIC, "m")->amplify, 80);
  auto* tg = Desc<RTarget>(rm, RES_TARGET, "tg");
  EXPECT_EQ(tg->width, 128);
  EXPECT_EQ(tg->height, 64);
  EXPECT_TRUE(tg->zbuffer);
  auto* sp = Desc<RSprite>(rm, RES_SPRITE, "sp");
  EXPECT_EQ(sp->texture, "t");
  EXPECT_FLOAT_EQ(sp->w, 3.5f);
  EXPECT_FLOAT_EQ(sp->hoty, 6.0f);
  EXPECT_EQ(sp->color, 0x80FF0000u);
  EXPECT_TRUE(sp->flipX);
  EXPECT_FALSE(sp->flipY);
  EXPECT_EQ(sp->resgroup, 3);
  auto* an = Desc<RAnimation>(rm, RES_ANIMATION, "an");
  EXPECT_EQ(an->frames, 8);
  EXPECT_FLOAT_EQ(an->fps, 24.5f);
  EXPECT_EQ(an->mode, 4);
  auto* f = Desc<RFont>(rm, RES_FONT, "f");
  EXPECT_EQ(f->color, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(f->scale, 2.0f);
  EXPECT_FLOAT_EQ(f->proportion, 0.5f);
  EXPECT_FLOAT_EQ(f->rotation, 0.25f);
  EXPECT_FLOAT_EQ(f->tracking, 3.0f);
  EXPECT_FLOAT_EQ(f->spacing, 1.5f);
  EXPECT_EQ(Desc<RParticle>(rm, RES_PARTICLE, "p")->spritename, "sp");
  auto* d = Desc<RDistort>(rm, RES_DISTORT, "d");
  EXPECT_EQ(d->cols, 8);
  EXPECT_EQ(d->rows, 4);
  EXPECT_EQ(d->color, 0x7F123456u);
  EXPECT_EQ(Desc<RStringTable>(rm, RES_STRTABLE, "tab")->filename, "extra.txt");
}

TEST_F(RScriptParseTest, BaseGivesEveryFieldAndTheBlockOverridesWhatItStates) {
  // B copies every field of A except its name. B's rect replaces A's, and B's ZWRITE adds to the
  // bits inherited from A, giving 7. D takes frames and mode from C and adds its own fps.
  kernel.AddFile("main.res",
                 "Sprite \"A\" { texture = \"t.png\" rect = 1, 2, 3, 4 hotspot = 5, 6 blendmode = COLORADD "
                 "color = 80FF0000 zorder = 0.1 flip = true, true resgroup = 1 }\n"
                 "Sprite \"B\" : \"A\" { rect = 10, 20, 30, 40 blendmode = ZWRITE }\n"
                 "Animation \"C\" { frames = 4 mode = REVERSE }\n"
                 "Animation \"D\" : \"C\" { fps = 5 }\n");
  ResourceScriptManager rm("main.res");
  auto* b = Desc<RSprite>(rm, RES_SPRITE, "B");
  EXPECT_EQ(b->name, "B");
  EXPECT_EQ(b->texture, "t.png");
  EXPECT_FLOAT_EQ(b->tx, 10.0f);
  EXPECT_FLOAT_EQ(b->h, 40.0f);
  EXPECT_FLOAT_EQ(b->hotx, 5.0f);
  EXPECT_EQ(b->blend, 7) << "flags change the base's bits";
  EXPECT_EQ(b->color, 0x80FF0000u);
  EXPECT_FLOAT_EQ(b->z, 0.1f);
  EXPECT_TRUE(b->flipX && b->flipY);
  EXPECT_EQ(b->resgroup, 1);
  auto* d = Desc<RAnimation>(rm, RES_ANIMATION, "D");
  EXPECT_EQ(d->frames, 4);
  EXPECT_EQ(d->mode, 5);
  EXPECT_FLOAT_EQ(d->fps, 5.0f);
}

TEST_F(RScriptParseTest, OverLongNamesAreCutAndStillFound) {
  const std::string longName(300, 'q');
  kernel.AddFile("main.res", "Sprite \"" + longName + "\" { texture = \"" + longName + "\" }\n");
  ResourceScriptManager rm("main.res");
  ASSERT_EQ(rm.List(RES_SPRITE).size(), 1u);
  // kMaxResourceNameLength caps both the resource name and the texture value, yet Find with the
  // full 300-character name still returns the sprite.
  EXPECT_EQ(rm.List(RES_SPRITE).front()->name.size(), kMaxResourceNameLength);
  EXPECT_EQ(Desc<RSprite>(rm, RES_SPRITE, longName)->texture.size(), kMaxResourceNameLength);
}

}  // namespace
