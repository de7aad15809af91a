// Animations for scripts: colour texts, the factories over named textures,
// atlas entries and blank textures, cloning, and the frame operations.
#include <luabind/luabind.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Engine/CAnimation.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"
#include "tests/hge/graphics/GraphicsFixture.h"

// Registered in SetUp as the only script registrar, so the script manager that Run uses binds just
// the animation functions.
bool BindAnimation();

namespace {

using graphics_test::Device;
using Kestrum::CAnimation;
using Kestrum::CResourceManager;

// Atlas textures stay cached, pinned, until released.
const char kAtlas[] = "data/texture/scenes/animtest/atlas.png";
// The atlas named by the list.tai that UnknownNamesAreReportedAndTheScriptGoesOn writes; its PNG
// is never written, and TearDown releases it like kAtlas.
const char kMissingAtlas[] = "data/texture/scenes/badatlas/missing.png";

TEST(ParseColorString, HexadecimalOrDecimal) {
  // Hexadecimal needs a lowercase "0x" and valid digits only ("0X10", "0x1Z" give 0) and keeps the
  // low 32 bits ("0x123456789" gives 0x23456789); decimal skips leading spaces, stops at junk ("
  // 42xyz" gives 42) and wraps ("4294967297" is 2^32 + 1, giving 1; "-1" gives 0xFFFFFFFF).
  const std::pair<const char*, uint32_t> cases[] = {
      {"0xff00ff00", 0xFF00FF00}, {"0xFF00FF00", 0xFF00FF00}, {"0x1", 1},          {"0xFF", 0xFF},
      {"0x123456789", 0x23456789}, {"16777215", 0x00FFFFFF},  {"4278190335", 0xFF0000FF},
      {"  42xyz", 42},             {"0X10", 0},               {"", 0},             {"0x", 0},
      {"0xZZ", 0},                 {"0x1Z", 0},               {"-1", 0xFFFFFFFF}, {"4294967297", 1},
      {"99999999999999999999999", 0},  // past any number: no colour
  };
  for (const auto& c : cases) EXPECT_EQ(Kestrum::ParseColorString(c.first), c.second) << c.first;
}

class AnimationScriptTest : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
    GameLog::Instance().SetFolder(folder);
    // Both singletons are dropped before the registrar is added, so the script manager built on
    // the next Instance() call sees only BindAnimation.
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    ScriptRegistrars::Instance().Add(&BindAnimation);
  }
  void TearDown() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    // The cache outlives this kernel: nothing of it may stay behind.
    CResourceManager::GetInstance().ReleaseTexture(kAtlas);
    CResourceManager::GetInstance().ReleaseTexture(kMissingAtlas);
  }

  void WritePng(const std::string& name, int width, int height) {
    // Creates the folders up to the last '/', e.g. "data/texture/scenes/animtest/" for the atlas;
    // a bare file name gives an empty suffix and just the test folder.
    port::os::paths::CreateFolders(folder + name.substr(0, name.find_last_of('/') + 1));
    const std::vector<uint8_t> png =
        port::testing::PngBytes(width, height, std::vector<uint32_t>(size_t(width * height), 0xFF808080));
    std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Written files are only seen by the engine's lookups once the cached folder listings are
    // dropped.
    port::os::paths::ForgetListings();
  }
  void WriteText(const std::string& name, const std::string& text) {
    port::os::paths::CreateFolders(folder + name.substr(0, name.find_last_of('/') + 1));
    std::ofstream(folder + name, std::ios::binary) << text;
    port::os::paths::ForgetListings();
  }

  void Run(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }
  lua_State* State() { return Kestrum::CScriptManager::Instance().GetState(); }
  // Reads a Lua global as text: lua_tostring also converts numbers, a nil or other non-convertible
  // value gives "(nil)", and the pop leaves the stack as it was found.
  std::string Text(const char* name) {
    lua_getglobal(State(), name);
    const char* text = lua_tostring(State(), -1);
    std::string result = text ? text : "(nil)";
    lua_pop(State(), 1);
    return result;
  }
  CAnimation* Animation(const char* name) {
    // The tests own what this returns and delete it themselves at their end.
    return luabind::object_cast<CAnimation*>(luabind::globals(State())[name]);
  }
  // Formats the texture rectangle as "x,y wxh", e.g. "3.5,2 99x40".
  static std::string Rect(const hgeSprite& sprite) {
    float x, y, w, h;
    sprite.GetTextureRect(&x, &y, &w, &h);
    std::ostringstream out;
    out << x << "," << y << " " << w << "x" << h;
    return out.str();
  }
  // The texts of the game log's rows of one level.
  std::vector<std::string> RowTexts(const std::string& level) const {
    std::ifstream in(folder + "Log.html");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string log = buffer.str();
    // Each row's level label ends with this markup; the row text runs from there to the next
    // "\t</FONT></TD>".
    const std::string head = level + ":</FONT>\n\t\t</STRONG></FONT>";
    std::vector<std::string> rows;
    // Searching on from just past the head counts each row once.
    for (auto at = log.find(head); at != std::string::npos; at = log.find(head, at)) {
      at += head.size();
      rows.push_back(log.substr(at, log.find("\t</FONT></TD>", at) - at));
    }
    return rows;
  }
  // How many rows of the level contain the text.
  int Rows(const std::string& level, const std::string& part) const {
    int count = 0;
    // An empty part is found in every row, so Rows(level, "") counts all rows of that level.
    for (const std::string& row : RowTexts(level)) count += row.find(part) != std::string::npos;
    return count;
  }
};

TEST_F(AnimationScriptTest, ColoursGoInAsTextsAndComeOutAsHexadecimal) {
  // Traced: '0x7f' gives 0x0000007F; index -1 sets all four vertices to 0x80, so s3 is 4 × 128 =
  // 512; index 7 reads 0 and index 4 changes nothing, leaving s4 at 0x00000080; the hot spot 4,2
  // is half of 8x4.
  Run("a = CreateEmptyAnimation(8, 4)"
      "a:SetColor('0x7f') s1 = a:GetColorStr()"
      "a:SetVertexColor('0xFF00FF00', 2) c = a:GetColor(0) .. ' ' .. a:GetColor(2)"
      "SetSpriteColor(a, '4278190335') s2 = GetSpriteColorStr(a) .. ' ' .. a:GetColor(3)"
      "a:SetVertexColor('0x80', -1) s3 = a:GetColor(0) + a:GetColor(1) + a:GetColor(2) + a:GetColor(3)"
      "bad = a:GetColor(7) a:SetVertexColor('0x1', 4) s4 = a:GetColorStr()"
      "size = a:GetWidth() .. 'x' .. a:GetHeight() .. ' ' .. a:GetHotX() .. ',' .. a:GetHotY() .. ' ' .. a:GetFrames()");
  EXPECT_EQ(Text("s1"), "0x0000007F");
  EXPECT_EQ(Text("c"), "127 4278255360");
  EXPECT_EQ(Text("s2"), "0xFF0000FF 4278190335");
  EXPECT_EQ(Text("s3"), "512");
  EXPECT_EQ(Text("bad"), "0");
  EXPECT_EQ(Text("s4"), "0x00000080");
  EXPECT_EQ(Text("size"), "8x4 4,2 1");
  EXPECT_EQ(Rows("Error", ""), 0);
  delete Animation("a");
}

TEST_F(AnimationScriptTest, NamedTexturesAtlasEntriesAndClones) {
  WritePng("data/pic.png", 256, 128);
  WritePng("data/texture/scenes/animtest/atlas.png", 64, 48);
  // The two header lines are skipped; the entry's last four fields give x 3.5, y 2 and a size of
  // 99.7 by 40.2, which comes out as 99x40 with its hot spot at half, 49.5,20.
  WriteText("data/texture/scenes/animtest/atlases/list.tai",
            "header\nheader\n"
            "data/texture/scenes/animtest/door.png data/texture/scenes/animtest/atlas.png 0 3.5 2 99.7 40.2\n");
  Run("pic = CreateAnimationByTextureName('data/pic.png')"
      "door = CreateAnimationByTextureName('data/texture/scenes/animtest/door.png')"
      "whole = CloneAnimation(door) whole:SetColor('0x80FFFFFF')"
      "function describe(a) return a:GetWidth() .. 'x' .. a:GetHeight() .. ' ' .. a:GetHotX() .. ',' .. a:GetHotY()"
      "  .. ' ' .. a:GetFrames() .. ' ' .. a:GetSpeed() .. ' ' .. a:GetColorStr() end "
      "p, d, w = describe(pic), describe(door), describe(whole)");
  EXPECT_EQ(Text("p"), "256x128 128,64 1 0 0xFFFFFFFF");
  EXPECT_EQ(Text("d"), "99x40 49.5,20 1 0 0xFFFFFFFF");
  EXPECT_EQ(Text("w"), "64x48 32,24 1 0 0x80FFFFFF");
  CAnimation* door = Animation("door");
  CAnimation* whole = Animation("whole");
  EXPECT_EQ(Rect(*door), "3.5,2 99x40");
  // The clone of an atlas entry shares the door's texture but covers the whole 64x48 atlas instead
  // of the entry's rectangle.
  EXPECT_EQ(door->GetTexture(), whole->GetTexture());
  EXPECT_EQ(Rect(*whole), "0,0 64x48");

  // A clone keeps the texture loaded after its source is gone.
  CAnimation* pic = Animation("pic");
  Run("pic2 = CloneAnimation(pic)");
  CAnimation* pic2 = Animation("pic2");
  delete pic;
  EXPECT_EQ(kernel->GetTextureWidth(pic2->GetTexture(), true), 256);
  // Copies count too.
  CAnimation copy(*pic2);
  delete pic2;
  EXPECT_EQ(kernel->GetTextureWidth(copy.GetTexture(), true), 256);

  // Scrolling wraps around the texture.
  copy.SetTextureRect(5, 0, 20, 10);
  // Traced: x 5 − 10 = −5 wraps by the texture width 256 to 251; y 0 + 130 wraps by the height 128
  // to 2.
  Kestrum::ChangeTextureRect(copy, -10, 130);
  EXPECT_EQ(Rect(copy), "251,2 20x10");
  delete door;
  delete whole;
}

TEST_F(AnimationScriptTest, FramesSpeedAndModes) {
  WritePng("data/strip.png", 80, 10);
  // SetFrames(4) after SetFrame(2) keeps frame 2; SetMode(1) moves the frame to 3, and with speed
  // 0 the Update(100) below leaves it there.
  Run("a = CreateAnimationByTextureName('data/strip.png') a:SetTextureRect(0, 0, 10, 10) a:SetFrames(8)"
      "a:SetFrame(2) a:SetFrames(4) f = a:GetFrame() .. ' ' .. a:GetFrames()"
      "a:SetSpeed(0) speed = a:GetSpeed() a:Play()"
      "a:SetMode(1) m = a:GetMode() .. ' ' .. a:GetFrame()");
  EXPECT_EQ(Text("f"), "2 4");
  CAnimation* a = Animation("a");
  // The frame moves the quad over the texture, not the rectangle.
  EXPECT_EQ(Rect(*a), "0,0 10x10");
  // Frame 3 of 10-pixel frames starts at pixel 30 of the 80-wide strip, so the quad's left u times
  // 80 is 30.
  EXPECT_FLOAT_EQ(a->GetQuad().v[0].tx * 80, 30);  // frame 3
  EXPECT_EQ(Text("speed"), "0");
  EXPECT_EQ(Text("m"), "1 3");
  a->Update(100.0f);
  EXPECT_EQ(a->GetFrame(), 3);
  delete a;
}

// Names that lead nowhere give a Warning row and an animation that draws
// nothing; a missing source gives nil.
TEST_F(AnimationScriptTest, UnknownNamesAreReportedAndTheScriptGoesOn) {
  // The entry names ghost.png inside missing.png, whose file is never written, so b still takes
  // its width 3 from the entry but has no texture.
  WriteText("data/texture/scenes/badatlas/atlases/list.tai",
            "h\nh\ndata/texture/scenes/badatlas/ghost.png data/texture/scenes/badatlas/missing.png 0 1 2 3 4\n");
  Run("a = CreateAnimationByTextureName('data/nothing.png')"
      "b = CreateAnimationByTextureName('data/texture/scenes/badatlas/ghost.png')"
      "c = CloneAnimation(nil) a:SetFrame(3) a:ChangeTextureRect(5, 5) b:SetFrame(1)"
      "seen = a:GetWidth() .. ' ' .. b:GetWidth() .. ' ' .. tostring(c)");
  // a has width 0, b width 3, and CloneAnimation(nil) yields nil after a Warning row.
  EXPECT_EQ(Text("seen"), "0 3 nil");
  EXPECT_EQ(Rect(*Animation("a")), "0,0 0x0");  // scrolled over no texture: left as it was
  EXPECT_EQ(Rows("Warning", "nothing.png"), 1);
  EXPECT_EQ(Rows("Warning", "missing.png"), 1);
  EXPECT_EQ(Rows("Warning", "CloneAnimation"), 1);
  // The texture loader names the missing files too.
  const int loaderErrors = Rows("Error", "");
  // Every Error row so far comes from the texture loader; a nil name then adds exactly one more.
  EXPECT_EQ(loaderErrors, Rows("Error", "TextureLoad"));
  Run("CreateAnimationByTextureName(nil)");
  EXPECT_EQ(Rows("Error", ""), loaderErrors + 1);
  delete Animation("a");
  delete Animation("b");

  // An empty animation larger than any picture the engine loads gets no
  // texture (which would hold gigabytes).
  Run("huge = CreateEmptyAnimation(16385, 4) vast = CreateEmptyAnimation(16384, 16384)");
  EXPECT_EQ(Animation("huge")->GetTexture(), 0u);
  EXPECT_EQ(Animation("vast")->GetTexture(), 0u);
  EXPECT_EQ(Rows("Warning", "CreateEmptyAnimation"), 2);
  delete Animation("huge");
  delete Animation("vast");
}

}  // namespace
