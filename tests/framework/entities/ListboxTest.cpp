// List boxes on the recording kernel: the mouse and the button events of each
// frame are set by the test, the lines drawn are read from the glyph quads.
#include <limits>

#include "Kestrum/Engine/CListboxEntityEx.h"
#include "hge/hgeSprite.h"
#include "resources/CResourceManager.h"
#include "resources/ResourceScriptManager.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/FontFixture.h"

bool BindEntity();
bool BindListbox();

namespace entity_test {
namespace {

using Kestrum::CListboxEntityEx;
using ZOLTFramework::CGUIEntity;
using ZOLTFramework::CListboxEntity;
using ZOLTFramework::CListboxListener;

// A kernel whose button events for the current frame the test sets.
class InputHGE : public drawtest::RecordingHGE {
 public:
  bool GetFrameInputEvent(int index, InputEvent* event) override {
    if (index < 0 || index >= static_cast<int>(events.size())) return false;
    *event = events[static_cast<size_t>(index)];
    return true;
  }
  void AddButton(int type, int key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    events.push_back(e);
  }
  std::vector<InputEvent> events;
};

class RecordingListener : public CListboxListener {
 public:
  void ListboxClicked(const std::string& name, const std::string& text) override { clicks.push_back(name + " " + text); }
  std::vector<std::string> clicks;
};

class ListboxTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    drawtest::AddTestFont(kernel);
    // The font cache looks for its files on disk, the fonts read them
    // through the kernel.
    fontFile = AddCachedFont("test.fnt");
    selectFontFile = AddCachedFont("select.fnt");
    kernel.AddFile("main.res", "Font \"Main\" { filename = \"data/Font/test.fnt\" }\n");
    resources = new ResourceScriptManager("main.res");
    engine.SetResourceManager(resources);
    engine.mHGE = &kernel;
  }
  void TearDown() override {
    engine.DeleteManager();
    engine.mHGE = nullptr;
    engine.SetResourceManager(nullptr);
    delete resources;
    Kestrum::CResourceManager::GetInstance().Clear();
    ScriptedEntityTest::TearDown();
  }

  // A joined list box of 100 × 100 centred on (200, 150) with items "a"
  // to "e" in the test font and lines 25 high.
  CListboxEntityEx* MakeListbox(CListboxListener* listener) {
    auto* listbox = new CListboxEntityEx("list", listener);
    listbox->SetFont(fontFile);
    manager.RegisterEntity(listbox);
    listbox->SetXY(200, 150);
    listbox->SetRectSize(100, 100);
    listbox->SetLineHeight(25);
    for (const char* text : {"a", "b", "c", "d", "e"}) listbox->AddItem(text, text[0]);
    manager.Update(0);
    return listbox;
  }

  std::string AddCachedFont(const std::string& name) {
    const std::string path = mFolder + name;
    std::ofstream(path) << drawtest::TestFontText();
    kernel.AddFile(path, drawtest::TestFontText());
    kernel.AddFile(mFolder + "sheet.png", "");
    return path;
  }

  // One frame with the mouse at (x, y) and the left button's press, then its
  // release.
  void Frame(float x, float y, bool press = false, bool release = false) {
    engine.mMouseX = x;
    engine.mMouseY = y;
    kernel.events.clear();
    if (press) kernel.AddButton(InputMouseDown, 1);
    if (release) kernel.AddButton(InputMouseUp, 1);
    manager.Update(0.01f);
  }
  void Click(float x, float y) {
    Frame(x, y, true);
    Frame(x, y, false, true);
  }

  // The texts drawn in order, one glyph per line.
  std::string DrawnLines() {
    manager.Render();
    return drawtest::TextOf(drawtest::TakeGlyphs(kernel));
  }

  InputHGE kernel;
  std::string fontFile, selectFontFile;
  ResourceScriptManager* resources = nullptr;
  RecordingListener listener;
};

TEST_F(ListboxTest, PressSelectsTheLineUnderTheMouseAndEveryPressIsReported) {
  CListboxEntityEx* listbox = MakeListbox(&listener);
  // The rect spans y 100..200; lines are 25 high.
  Click(200, 160);  // (160 - 100) / 25 = 2.4
  EXPECT_EQ(listbox->GetSelectedName(), "c");
  listbox->RemoveItem(4);
  listbox->RemoveItem(3);
  Click(200, 190);  // line 3: no item there, the selection stays
  EXPECT_EQ(listbox->GetSelectedName(), "c");
  EXPECT_EQ(listener.clicks, (std::vector<std::string>{"list 11111", "list 11111"}));

  // A release that was not seen keeps the button pressed.
  Frame(200, 110, true);
  Frame(200, 110);
  EXPECT_TRUE(listbox->IsLeftPressed());
  EXPECT_EQ(listbox->GetSelectedName(), "a");

  // Outside the rect, right edge excluded: nothing is pressed or hovered.
  Frame(250, 110, true);
  EXPECT_FALSE(listbox->IsHovered());
  EXPECT_EQ(listener.clicks.size(), 3u);

  // A click and the next press within one frame are two presses.
  engine.mMouseX = 200;
  engine.mMouseY = 135;
  kernel.events.clear();
  kernel.AddButton(InputMouseDown, 1);
  kernel.AddButton(InputMouseUp, 1);
  kernel.AddButton(InputMouseDown, 1);
  manager.Update(0.01f);
  EXPECT_EQ(listener.clicks.size(), 5u);
  EXPECT_TRUE(listbox->IsLeftPressed());
  EXPECT_EQ(listbox->GetSelectedName(), "b");
}

TEST_F(ListboxTest, ScrolledAndScaledListsMapClicksAndLinesTheSameWay) {
  struct Case {
    float lineHeight, scale;
    int firstVisible;
    float clickY;
    const char* lines;
    const char* selected;
  };
  const Case cases[] = {
      {30, 1, 0, 160, "abc", "c"},  // 3 < 100 / 30
      {25, 1, 0, 160, "abc", "c"},  // 4 < 4 is false
      {25, 1, 2, 110, "cde", "c"},
      {25, 2, 0, 160, "a", "b"},  // lines twice as high: (160 - 100) / 50
      // A script's first line at either end of the int range: no line fits
      // and none is chosen.
      {25, 1, std::numeric_limits<int>::min(), 110, "", ""},
      {25, 1, std::numeric_limits<int>::max(), 110, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + " " + c.selected);
    CListboxEntityEx* listbox = MakeListbox(&listener);
    listbox->SetLineHeight(c.lineHeight);
    listbox->SetScale(c.scale);
    listbox->SetRectSize(100, 100);
    listbox->SetFirstVisible(c.firstVisible);
    Click(200, c.clickY);
    EXPECT_EQ(listbox->GetSelectedName(), c.selected);
    listbox->SetSelectedPos(-1);  // ignored
    listbox->SetSelectedPos(99);  // ignored
    EXPECT_EQ(listbox->GetSelectedName(), c.selected);
    listbox->SetSelectedPos(99);
    listbox->Hide();
    listbox->Show();
    const std::string drawn = DrawnLines();
    EXPECT_EQ(drawn, c.lines);
    listbox->Destroy();
    manager.Update(0);
  }
}

// Lines of no height or a scale of 0 put a click at infinity or at NaN
// (0 / 0 on the top row): no line is chosen, nothing out of range becomes an
// int, and the press is still reported.
TEST_F(ListboxTest, LinesOfNoHeightChooseNoLine) {
  struct Case {
    float lineHeight, scale, clickY;
  };
  const Case cases[] = {{0, 1, 160}, {0, 1, 100}, {25, 0, 160}, {25, 0, 100}, {-0.0f, 1, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lineHeight << " " << c.scale << " " << c.clickY);
    CListboxEntityEx* listbox = MakeListbox(&listener);
    listbox->SetLineHeight(c.lineHeight);
    listbox->SetScale(c.scale);
    const size_t reported = listener.clicks.size();
    Click(200, c.clickY);
    EXPECT_EQ(listbox->GetSelectedName(), "");
    EXPECT_EQ(listener.clicks.size(), reported + 1);
    listbox->Destroy();
    manager.Update(0);
  }
}

// Lines far thinner than a pixel all "fit": a box draws no more of them than
// it has rows of pixels, however many items it holds.
TEST_F(ListboxTest, ABoxDrawsNoMoreLinesThanItHasRowsOfPixels) {
  CListboxEntityEx* listbox = MakeListbox(&listener);
  for (int i = 0; i < 20000; ++i) listbox->AddItem("x", i);
  const std::pair<float, std::size_t> cases[] = {{1e-6f, 100}, {0.25f, 100}, {1.0f, 99}};
  for (const auto& [lineHeight, lines] : cases) {
    SCOPED_TRACE(lineHeight);
    listbox->SetLineHeight(lineHeight);
    EXPECT_EQ(DrawnLines().size(), lines);
  }
  listbox->SetLineHeight(25);
  EXPECT_EQ(DrawnLines(), "abc");
}

TEST_F(ListboxTest, SelectedLineUsesTheSelectFontInWhiteAndTheImageUnderOrOverIt) {
  CListboxEntityEx* listbox = MakeListbox(&listener);
  listbox->SetColor("FF102030");
  listbox->SetOpacity(0.5f);
  listbox->SetSelectedPos(1);
  hgeSprite bar(0, 0, 0, 4, 4);
  listbox->SetSelectSprite(&bar);

  auto glyphs = [&] {
    manager.Render();
    return drawtest::TakeGlyphs(kernel);
  };
  // a, b (selected, white at half alpha), then the image, then c.
  auto drawn = glyphs();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].color, 0x7F102030u);
  EXPECT_EQ(drawn[1].chr, 'b');
  EXPECT_EQ(drawn[1].color, 0x7FFFFFFFu);
  EXPECT_EQ(drawn[2].color, 0x7FFFFFFFu);  // the image: selection colour white, faded
  EXPECT_EQ(drawn[3].color, 0x7F102030u);

  // Under the text: the image first, then the text with the font's own
  // colour, which is the line colour here since both fonts are one.
  listbox->SetDisplaySelectionUnderText(true);
  drawn = glyphs();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].color, 0x7FFFFFFFu);
  EXPECT_EQ(drawn[2].chr, 'b');
  EXPECT_EQ(drawn[2].color, 0x7F102030u);

  // A select font of its own: only the selected line is drawn with it.
  listbox->SetDisplaySelectionUnderText(false);
  listbox->SetSelectFont(selectFontFile);
  manager.Render();
  const TextureHandle selectSheet = kernel.quads[1].texture;
  EXPECT_NE(selectSheet, kernel.quads[0].texture);
  EXPECT_EQ(kernel.quads[3].texture, kernel.quads[0].texture);
}

TEST_F(ListboxTest, FontsListsAndListenersThatAreMissingOrGone) {
  CListboxEntityEx* listbox = MakeListbox(&listener);
  EXPECT_EQ(listbox->GetLineHeight(), 25.0f);
  listbox->SetFont(selectFontFile);  // the line height stays
  EXPECT_EQ(listbox->GetLineHeight(), 25.0f);
  listbox->AddItem("", 7);
  EXPECT_EQ(listbox->GetItemCount(), 5);
  listbox->SetSelectedPos(2);
  listbox->RemoveAllItems();
  EXPECT_EQ(listbox->GetSelectedName(), "");

  // The older list box reads its font resource; a missing one gives the
  // default line height and nothing drawn.
  auto* older = new CListboxEntity("older", nullptr);
  EXPECT_EQ(older->GetLineHeight(), 21.0f / 2 + 15);
  older->SetFont("NoSuchFont");
  EXPECT_EQ(older->GetLineHeight(), 35.0f);
  older->AddItem("x", 1);
  older->Render();
  EXPECT_TRUE(kernel.quads.empty());
  delete older;

  // A listener deleted before its list box is no longer called.
  auto* shortLived = new RecordingListener();
  CListboxEntityEx* orphan = MakeListbox(shortLived);
  delete shortLived;
  EXPECT_EQ(orphan->GetListener(), nullptr);
  orphan->SetZ(1);
  Click(200, 110);
  EXPECT_EQ(orphan->GetSelectedName(), "a");
}

TEST_F(ListboxTest, EqualLayersAndZBothKeepTheirHover) {
  CListboxEntityEx* first = MakeListbox(&listener);
  CListboxEntityEx* second = MakeListbox(&listener);
  Frame(200, 150);
  EXPECT_TRUE(first->IsHovered());
  EXPECT_TRUE(second->IsHovered());
  second->SetZ(1);  // the higher one wins; the loser drops its own hover
  Frame(200, 150);
  EXPECT_FALSE(first->IsHovered());
  EXPECT_TRUE(second->IsHovered());
}

TEST_F(ListboxTest, ScriptsFillAndReadAListBox) {
  Bind(&BindEntity);
  Bind(&BindListbox);
  Run("list = CreateListBoxEntityEx('menu', nil)\n"
      "list:SetRectSize(100, 100) list:AddItem('one', 1) list:AddItem('two', 2)\n"
      "list:SetSelectedPos(1) list:SetLineHeight(20) list:SetFont('whatever.fnt')\n"
      "name = list:GetSelectedName() height = list:GetLineHeight()");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("name"), "two");
  EXPECT_EQ(GlobalText("height"), "20");
  EXPECT_EQ(manager.GetPending().size(), 1u);
}

}  // namespace
}  // namespace entity_test
