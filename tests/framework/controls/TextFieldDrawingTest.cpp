// What text fields draw, on the recording kernel with the test font (most
// glyphs 10 wide, the font 21 high): a centred label, or the typed text with
// its cursor bar; scaled and faded through the shared font, which is left as
// it was.
#include <fstream>

#include "Kestrum/Engine/CTextField.h"
#include "hge/hgeFont.h"
#include "resources/CResourceManager.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/FontFixture.h"

bool BindEntity();
bool BindGUIControl();
bool BindTextField();

namespace control_test {
namespace {

class TextFieldDrawingTest : public entity_test::ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    // The font cache looks for the file on disk, the font reads it through
    // the kernel.
    font = mFolder + "field.fnt";
    std::ofstream(font) << drawtest::TestFontText();
    kernel.AddFile(font, drawtest::TestFontText());
    kernel.AddFile(mFolder + "sheet.png", "");
    field = Kestrum::CreateTextField();
    field->SetRect(0, 0, 200, 30);
    field->SetXY(300, 300);  // the rectangle is centred there: 200..400, 285..315
    field->SetAttribute("Font name", font);
  }
  void TearDown() override {
    engine.DeleteManager();
    Kestrum::CResourceManager::GetInstance().Clear();
    ScriptedEntityTest::TearDown();
  }

  hgeFont* Font() { return Kestrum::CResourceManager::GetInstance().GetFont(font).Get(); }
  std::vector<drawtest::DrawnGlyph> Draw() {
    kernel.quads.clear();
    field->Render();
    return drawtest::TakeGlyphs(kernel);
  }

  drawtest::RecordingHGE kernel;
  std::string font;
  Kestrum::CTextField* field = nullptr;
};

TEST_F(TextFieldDrawingTest, ALabelIsCentredAndTypedTextShowsItsCursorAfterIt) {
  struct Case {
    bool editable;
    const char* text;
    float cursorTime;  // the cursor shows for the first 0.6 s of 1.2
    float scale;
    const char* drawn;
    float x, y;  // the first glyph's top-left corner; the font is 21 high
  } const cases[] = {
      {false, "50%%", 0, 1, "50%", 285, 289.5f},
      {false, "%s%n", 0, 1, "%s%n", 280, 289.5f},
      {true, "ab", 0.01f, 1, "ab|", 290, 289.5f},
      {true, "ab", 0.61f, 1, "ab", 290, 289.5f},  // the bar does not move the text
      {true, "abc", 0.01f, 1, "abc|", 285, 289.5f},
      {true, "", 0.01f, 1, "|", 300, 289.5f},
      // Glyphs twice as large; the typed text's width counts the scale twice.
      {false, "50%%", 0, 2, "50%", 270, 279},
      {true, "ab", 0.01f, 2, "ab|", 260, 279},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.editable ? " typed" : " label") + " at scale " + std::to_string(c.scale));
    field->SetText(c.text);
    field->SetEditable(c.editable);
    field->SetScale(c.scale);
    if (c.editable) field->Type(0, c.cursorTime - field->GetCursorTime());  // nothing typed: the clock only
    const auto glyphs = Draw();
    EXPECT_EQ(drawtest::TextOf(glyphs), c.drawn);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs[0].x, c.x);
    EXPECT_FLOAT_EQ(glyphs[0].y, c.y);
    if (glyphs.size() > 1) {
      EXPECT_FLOAT_EQ(glyphs[1].x - glyphs[0].x, 10 * c.scale);
    }
  }
}

TEST_F(TextFieldDrawingTest, FadesAndTracksThroughTheSharedFontAndPutsItBack) {
  hgeFont* shared = Font();
  ASSERT_NE(shared, nullptr);
  shared->SetColor(0xFF102030);
  shared->SetScale(1.5f);
  shared->tracking = 1;
  field->SetText("ab");
  field->SetOpacity(0.5f);
  field->SetTracking(4);
  const auto glyphs = Draw();
  ASSERT_EQ(drawtest::TextOf(glyphs), "ab");
  EXPECT_EQ(glyphs[0].color, 0x7F102030u);
  EXPECT_FLOAT_EQ(glyphs[1].x - glyphs[0].x, (10 + 4) * 1.5f);
  EXPECT_EQ(shared->GetColor(), 0xFF102030u);
  EXPECT_EQ(shared->GetScale(), 1.5f);
  EXPECT_EQ(shared->tracking, 1.0f);
}

// Drawing needs the font the "Font name" attribute names; without one (or
// with a number there) the field draws nothing and the game goes on.
TEST_F(TextFieldDrawingTest, FieldsWithoutAFontDrawNothing) {
  field->SetText("50%% %s%n");
  ASSERT_FALSE(Draw().empty());
  const std::vector<std::string> errors = ErrorRows();
  for (auto bind : {&BindEntity, &BindGUIControl, &BindTextField}) Bind(bind);
  SetGlobal("field", field);
  for (const char* font : {"field:SetAttribute('Font name', 'no/such.fnt')", "field:SetAttribute('Font name', 12)"}) {
    SCOPED_TRACE(font);
    Run(font);
    EXPECT_TRUE(Draw().empty());
  }
  Kestrum::CTextField bare;
  bare.SetText("50%%");
  kernel.quads.clear();
  bare.Render();
  EXPECT_TRUE(kernel.quads.empty());
  EXPECT_EQ(ErrorRows(), errors);
}

}  // namespace
}  // namespace control_test
