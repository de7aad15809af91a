// Typing into text fields through key events of the kernel's input queue:
// accepted character sets, the length limit, Backspace, Enter and Escape,
// and the blinking cursor.
#include "Kestrum/Engine/CTextField.h"
#include "port/os/CodePage.h"
#include "port/testing/SdlEventFeed.h"
#include "tests/framework/controls/ControlTestSupport.h"

namespace control_test {
namespace {

using Kestrum::CTextField;

class TextFieldTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Run("entered = 0 function Entered() entered = entered + 1 end "
        "field = CreateTextField() field:SetRect(0, 0, 200, 30) field:SetXY(300, 300) field:SetAction('Entered')"
        "field:SetEditable(true)");
    Frame();
    field = Global<CTextField*>("field");
  }
  // One byte typed a frame, as the kernel reports typed characters.
  void Type(const std::string& bytes) {
    for (unsigned char c : bytes) {
      const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      Key(c >= 'a' && c <= 'z' ? c - 32 : alphanumeric ? c : 0, c);
      Frame();
    }
  }

  CTextField* field = nullptr;
};

TEST_F(TextFieldTest, TypedCharactersAreKeptByTheAcceptedSets) {
  struct Case {
    const char* setup;
    std::string typed, expected;
  } const cases[] = {
      {"", "A7 \xE4", "A7 "},
      {"field:SetAcceptsEuropeanCharacters(true)", "A7 \xE4\xC5\xE9", "A7 \xE4\xC5"},
      {"field:SetAcceptsSeparatorCharacters(false)", "a b.c(d)", "abcd"},
      {"", "()-[]_ .!%?/\x80\xA8", "()-[]_ ."},
      // Cyrillic covers 0xC0 to 0xFF, the European letters among them; YO is not in it.
      {"field:SetAcceptsCyrillicCharacters(true)", "\xC0\xFF\xE4\xA8\xB8", "\xC0\xFF\xE4"},
  };
  for (const Case& c : cases) {
    Run("field:SetText('') field:SetAcceptsEuropeanCharacters(false) field:SetAcceptsCyrillicCharacters(false)"
        "field:SetAcceptsSeparatorCharacters(true)" + std::string(" ") + c.setup);
    Type(c.typed);
    EXPECT_EQ(field->GetText(), c.expected) << c.setup << " " << c.typed;
  }
  Run("seen = tostring(field:GetAcceptsSeparatorCharacters()) .. tostring(field:GetAcceptsEuropeanCharacters())"
      "  .. tostring(field:GetAcceptsCyrillicCharacters())");
  EXPECT_EQ(Text("seen"), "truefalsetrue");
}

TEST_F(TextFieldTest, LengthLimitBackspaceEnterAndEscape) {
  Run("field:SetText('abc') field:SetMaxLength(3)");
  Type("d");
  EXPECT_EQ(field->GetText(), "abc");
  Key(vk::Backspace, 8);
  Frame();
  EXPECT_EQ(field->GetText(), "ab");
  Type("xy");
  EXPECT_EQ(field->GetText(), "abx");

  // A script may set a longer text; typing then adds nothing.
  Run("field:SetText('longer') field:SetMaxLength(0)");
  Type("z");
  EXPECT_EQ(field->GetText(), "longer");
  Run("field:SetMaxLength(-1)");
  Type("z");
  EXPECT_EQ(field->GetText(), "longerz");

  Key(vk::Escape, 27);
  Frame();
  Key(vk::Enter, 13);
  Frame();
  Run("seen = field:GetText() .. ' ' .. entered .. ' ' .. field:GetMaxLength()");
  EXPECT_EQ(Text("seen"), "longerz 1 -1");

  // Backspace empties the text and then does nothing.
  Run("field:SetText('ab')");
  for (int i = 0; i < 3; ++i) {
    Key(vk::Backspace, 8);
    Frame();
  }
  EXPECT_EQ(field->GetText(), "");

  // A click runs no action; a field that is not editable takes nothing.
  MoveTo(300, 300);
  Press();
  Frame();
  Release();
  Frame();
  Run("field:SetEditable(false)");
  Type("q");
  Key(vk::Enter, 13);
  Frame();
  Run("seen = field:GetText() .. ' ' .. entered .. ' ' .. tostring(field:IsEditable())");
  EXPECT_EQ(Text("seen"), " 1 false");
}

// Every character typed in one frame (a slow frame, a fast typist), from
// SDL's own events: ASCII with its key, other letters as a keysym-typing
// tool or an input method sends them (after a keymap change, or with no key
// press at all), converted to the code page on the way.
TEST_F(TextFieldTest, EveryCharacterOfAFrameIsTypedInOrder) {
  using Feed = port::testing::SdlEventFeed;
  Feed feed;
  ASSERT_TRUE(feed.Ready());
  services->events = &feed.Source();
  port::os::SetCodePage(port::os::CodePage::Windows1252);
  Run("field:SetAcceptsCyrillicCharacters(true)");  // every byte from 0xC0 up, as the players' screen has it
  const auto typeInOneFrame = [&feed](const std::string& utf8) {
    bool keymapChange = false;
    for (std::size_t i = 0; i < utf8.size();) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        const bool upper = c >= 'A' && c <= 'Z';
        const int key = upper ? c + 32 : c;
        feed.Key(true, key, {upper, false});
        if (c >= 0x20) feed.Text(std::string(1, static_cast<char>(c)));
        feed.Key(false, key);
        ++i;
        continue;
      }
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      keymapChange = !keymapChange;
      if (keymapChange) feed.Key(true, 'q');
      feed.KeymapChanged();
      feed.Text(utf8.substr(i, length));
      if (keymapChange) feed.Key(false, 'q');
      i += length;
    }
  };
  const std::pair<std::string, std::string> cases[] = {
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"Zo\xC3\xAB Jos\xC3\xA9 Fran\xC3\xA7ois \xC3\x85ngstr\xC3\xB6m", "Zo\xEB Jos\xE9 Fran\xE7ois \xC5ngstr\xF6m"},
      {"Max [2]_(a).-", "Max [2]_(a).-"},
      {"abc\bd", "abd"},  // a correction among them
  };
  for (const auto& [typed, expected] : cases) {
    Run("field:SetText('')");
    typeInOneFrame(typed);
    Frame();
    EXPECT_EQ(field->GetText(), expected) << typed;
  }
}

// The cursor shows for the first 0.6 s of every 1.2 s and restarts visible
// at each change; Escape restarts nothing.
TEST_F(TextFieldTest, TheCursorBlinks) {
  CTextField alone;
  alone.SetEditable(true);
  EXPECT_FALSE(alone.IsCursorVisible());
  alone.Type('a', 5.0f);
  EXPECT_FLOAT_EQ(alone.GetCursorTime(), 0.01f);
  const std::pair<float, bool> steps[] = {{0.575f, true}, {0.02f, false}, {0.58f, false}, {0.02f, true}, {0.6f, false}};
  for (const auto& step : steps) {
    alone.Type(0, step.first);
    EXPECT_EQ(alone.IsCursorVisible(), step.second) << alone.GetCursorTime();
  }
  alone.Type(27, 0.0f);
  EXPECT_FALSE(alone.IsCursorVisible());
  alone.Type(8, 0.0f);
  EXPECT_TRUE(alone.IsCursorVisible());
  EXPECT_EQ(alone.GetText(), "");
}

}  // namespace
}  // namespace control_test
