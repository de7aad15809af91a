// The console's creation, output lines and drawing, typed commands and their
// history, completion and command files, on a recording kernel.
#include <deque>
#include <limits>

#include "port/os/fake/StringClipboard.h"
#include "port/testing/ScopedServices.h"
#include "tests/framework/console/ConsoleTestSupport.h"
#include "tests/hge/draw/FontFixture.h"

namespace console_test {
namespace {

using Lines = std::vector<std::string>;

// A recording kernel whose input comes from a queue: each call hands back the oldest event and
// removes it, and returns false once the queue is empty, which is where the console's update stops
// reading.
class QueueHGE : public drawtest::RecordingHGE {
 public:
  bool PopInputEvent(InputEvent* event) override {
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    return true;
  }
  // Events a test sets up for the console to read; they are taken only while the console is shown.
  std::deque<InputEvent> queue;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // Members are built in declaration order (hge, then font, then world), so hge exists when the
  // font is made from it and the font exists when world takes its pointer. The empty
  // RegisterConsoleCommands gives console creation a script function to call.
  ConsoleTest() : font(MakeFont(hge)), world(font.get()) {
    world.Lua("function RegisterConsoleCommands() end");
  }

  // Takes the kernel by reference because it runs in the initializer list, where hge is already
  // built but the fixture body has not run.
  static std::unique_ptr<hgeFont> MakeFont(QueueHGE& hge) {
    return std::make_unique<hgeFont>(drawtest::AddTestFont(hge));
  }
  // Copies the console's output into a vector so it compares with Lines; the newest line is first.
  Lines Output(const CConsole& console) const {
    return Lines(console.GetOutputLines().begin(), console.GetOutputLines().end());
  }

  QueueHGE hge;
  std::unique_ptr<hgeFont> font;
  ConsoleWorld world;
};

// Instance is called twice, yet the registration function runs once and the repeated 'help' is
// kept once. The console starts hidden, paused, drawn in front (z 10000, layer 100) and waiting in
// the manager's pending list.
TEST_F(ConsoleTest, IsMadeOnceHiddenAndPausedAndGivenToTheScripts) {
  world.Lua(
      "registered = 0 "
      "function RegisterConsoleCommands() registered = registered + 1 "
      "  Console:RegisterCommand('help') Console:RegisterCommand('help') end");
  CConsole* console = CConsole::Instance();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(CConsole::Instance(), console);
  EXPECT_EQ(world.Eval("registered"), "1");
  EXPECT_EQ(console->GetCommands(), Lines{"help"});
  EXPECT_EQ(console->GetName(), "app_console");
  EXPECT_EQ(console->GetZ(), 10000.0f);
  EXPECT_EQ(console->GetLayer(), 100.0f);
  EXPECT_TRUE(console->IsPaused());
  EXPECT_FALSE(console->IsVisible());
  EXPECT_EQ(world.Manager().GetPending(), std::vector<ZOLTFramework::CEntity*>{console});
  // After an update the console has joined the manager, but a hidden console is not put in the
  // render list.
  world.Manager().Update(0);
  EXPECT_FALSE(console->IsInRenderList());

  world.Lua("Console:Log('from a script') Console:Log(5) Console:SetHeight(120)");
  // Log also takes a number, printed as "5"; the later line comes first.
  EXPECT_EQ(Output(*console), (Lines{"5", "from a script"}));
  EXPECT_EQ(console->GetHeight(), 120);
  EXPECT_EQ(world.Eval("Console:IsVisible()"), "false");
  EXPECT_EQ(world.Eval("Console:ElapsedTime()"), "0");

  // A script error is printed and brings the console up.
  world.Lua("error('boom')");
  EXPECT_TRUE(console->IsVisible());
  EXPECT_FALSE(console->IsPaused());
  EXPECT_NE(console->GetOutputLines().front().find("boom"), std::string::npos);

  // Gone with the entity manager: neither the error report nor the scripts
  // can reach it any more.
  world.StopEngine();
  // Current only reports the console and does not make one, so after teardown it is null and the
  // scripts' Console global is gone.
  EXPECT_EQ(CConsole::Current(), nullptr);
  EXPECT_EQ(world.Eval("Console"), "nil");
  world.Lua("error('after the console')");
  // Both script errors reach the game log, including the one raised when no console exists.
  EXPECT_EQ(world.ErrorRows().size(), 2u);
}

// With no entity manager no console can be made. The printed line and the error wait and are
// handed to the console made after StartEngine. The error, being later, is the front line, and it
// still brings the console up.
TEST_F(ConsoleTest, LinesFromBeforeTheEntityManagerWaitForTheConsole) {
  world.StopEngine();
  EXPECT_EQ(CConsole::Instance(), nullptr);
  Kestrum::ConsolePrint("printed early");
  world.Lua("error('failed early')");
  world.StartEngine();
  CConsole* console = CConsole::Instance();
  ASSERT_NE(console, nullptr);
  const Lines lines = Output(*console);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines.front().find("failed early"), std::string::npos);
  EXPECT_EQ(lines.back(), "printed early");
  EXPECT_TRUE(console->IsVisible());
  Kestrum::ConsolePrint("printed later");
  EXPECT_EQ(console->GetOutputLines().front(), "printed later");
}

TEST_F(ConsoleTest, AScriptErrorMakesTheConsoleAndShowsIt) {
  // No Instance call has been made yet, so no console exists until the error below makes one.
  ASSERT_EQ(CConsole::Current(), nullptr);
  world.Lua("error('boom')");
  CConsole* console = CConsole::Current();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->IsVisible());
  EXPECT_FALSE(console->IsPaused());
  EXPECT_NE(console->GetOutputLines().front().find("boom"), std::string::npos);
  EXPECT_EQ(world.Eval("Console:IsVisible()"), "true");
}

TEST_F(ConsoleTest, ScriptsOpenAndCloseIt) {
  world.Lua("function RegisterConsoleCommands() end");
  CConsole* console = CConsole::Instance();
  ASSERT_NE(console, nullptr);
  // Showing the console also unpauses it, and the next manager update puts it in the render list.
  world.Lua("Console:SetVisible(true)");
  EXPECT_TRUE(console->IsVisible());
  EXPECT_FALSE(console->IsPaused());
  world.Manager().Update(0);
  EXPECT_TRUE(console->IsInRenderList());

  world.Lua("Console:SetVisible(false)");
  EXPECT_EQ(world.Eval("Console:IsVisible()"), "false");
  EXPECT_TRUE(console->IsPaused());
  world.Manager().Update(0);
  EXPECT_FALSE(console->IsInRenderList());
  EXPECT_TRUE(world.ErrorRows().empty());
}

// Entities deleted with the entity manager may still print; no console may
// be made inside the manager being destroyed. Their lines wait for the next.
TEST_F(ConsoleTest, PrintsDuringTheManagersTeardownMakeNoConsole) {
  world.Lua("registered = 0 function RegisterConsoleCommands() registered = registered + 1 end");
  ASSERT_NE(CConsole::Instance(), nullptr);
  std::vector<std::string> calls;
  // Once registered, the entity is owned by the manager and is deleted in its teardown; onDelete
  // then prints and raises a script error while no console may exist.
  auto* dying = new entity_test::RecordingEntity("dying", calls);
  dying->onDelete = [] {
    Kestrum::ConsolePrint("last words");
    Kestrum::CScriptManager::Instance().DoString("error('failed while dying')");
  };
  world.Manager().RegisterEntity(dying);
  world.Manager().Update(0);
  calls.clear();

  world.StopEngine();
  EXPECT_EQ(calls, std::vector<std::string>{"dying.delete"});
  EXPECT_EQ(CConsole::Current(), nullptr);
  // registered stays 1, so no second console was made during teardown. With no commands entered,
  // the history file holds only "0".
  EXPECT_EQ(world.Eval("registered"), "1");
  EXPECT_EQ(world.ReadFile(world.HistoryPath()), "0\n");

  world.StartEngine();
  // The new engine's console receives what the dying entity printed: its error as the newest line,
  // "last words" as the oldest.
  CConsole* next = CConsole::Instance();
  ASSERT_NE(next, nullptr);
  const Lines lines = Output(*next);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "last words");
  EXPECT_NE(lines.front().find("failed while dying"), std::string::npos);
}

TEST_F(ConsoleTest, NumbersArePrintedWithNineSignificantDigits) {
  CConsole* console = CConsole::Instance();
  // Floats are printed with nine significant digits, e.g. 0.1f shows its stored value 0.100000001,
  // and 123456789 becomes 123456792, the nearest float.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.100000001"}, {5.0f, "5"}, {-2.5f, "-2.5"}, {1e10f, "1e+10"}, {123456789.0f, "123456792"}, {1e-5f, "9.99999975e-06"}};
  for (auto [number, text] : cases) {
    console->Log(number);
    EXPECT_EQ(console->GetOutputLines().front(), text);
  }
}

TEST_F(ConsoleTest, KeepsTheLatest25LinesAndDrawsThemAboveTheInputLine) {
  CConsole* console = CConsole::Instance();
  for (int i = 1; i <= 30; ++i) console->AddLine("line " + std::to_string(i));
  ASSERT_EQ(console->GetOutputLines().size(), CConsole::kMaxOutputLines);
  EXPECT_EQ(console->GetOutputLines().front(), "line 30");
  EXPECT_EQ(console->GetOutputLines().back(), "line 6");
  console->AddLine("100%");
  // Percent signs in the output and input text must be drawn exactly as written.
  Type(*console, "a%sb");
  // The font's colour and scale are changed first so the checks after Render show that drawing
  // puts them back.
  font->SetColor(0xFF123456);
  font->SetScale(1.5f);
  hge.quads.clear();

  console->Render();
  ASSERT_FALSE(hge.quads.empty());
  const float lineHeight = font->GetHeight();
  // The first quad is the dark background band, from (0,0) to the screen width 1024 and the
  // console height 300 plus one line height, with colour 0xAA00000F and blend mode 3.
  const TexturedQuad band = hge.quads.front();
  hge.quads.erase(hge.quads.begin());
  EXPECT_EQ(band.v[0].x, 0);
  EXPECT_EQ(band.v[0].y, 0);
  EXPECT_EQ(band.v[2].x, 1024);
  EXPECT_EQ(band.v[2].y, 300 + lineHeight);
  EXPECT_EQ(band.v[0].color, 0xAA00000Fu);
  EXPECT_EQ(band.blend, 3);

  struct Run {
    float y;
    std::string text;
    uint32_t color;
  };
  std::vector<Run> runs;
  for (const drawtest::DrawnGlyph& glyph : drawtest::TakeGlyphs(hge)) {
    // Glyphs are grouped into runs: a new run starts whenever the y changes, so each run is one
    // drawn line.
    if (runs.empty() || runs.back().y != glyph.y) runs.push_back({glyph.y, "", glyph.color});
    runs.back().text += glyph.chr;
  }
  // Twenty-five output lines plus the input line.
  ASSERT_EQ(runs.size(), 26u);
  for (int i = 1; i <= 25; ++i) {
    const Run& run = runs[i - 1];
    EXPECT_NEAR(run.y, 300 - lineHeight * 0.6f * i, 1e-3) << i;
    EXPECT_EQ(run.text, i == 1 ? "100%" : "line " + std::to_string(32 - i)) << i;
    EXPECT_EQ(run.color, 0xFF00CC00u) << i;
  }
  EXPECT_EQ(runs.back().y, 300);
  // The input line is drawn with a "> " prompt and a trailing "_" cursor, in white.
  EXPECT_EQ(runs.back().text, "> a%sb_");
  EXPECT_EQ(runs.back().color, 0xFFFFFFFFu);
  EXPECT_EQ(font->GetColor(), 0xFF123456u);
  EXPECT_EQ(font->GetScale(), 1.5f);
}

TEST_F(ConsoleTest, UpdateTakesEveryQueuedEventWhileTheConsoleIsShown) {
  CConsole* console = CConsole::Instance();
  InputEvent up = KeyDown('C', 'c');
  up.type = InputKeyUp;
  hge.queue = {KeyDown('A', 'a'), up, KeyDown('B', 'b')};
  world.Manager().Update(0);
  console->Update(0);
  // While the console is hidden, neither the manager's update nor a direct Update takes any event.
  EXPECT_EQ(hge.queue.size(), 3u);
  console->Reveal();
  world.Manager().Update(0);
  EXPECT_TRUE(hge.queue.empty());
  // Once revealed, one update takes all three events. The key-up types nothing, so only "ab" is
  // left.
  EXPECT_EQ(console->GetInputLine(), "ab");
}

TEST_F(ConsoleTest, EnteredCommandsGoToTheScriptsAndIntoTheHistory) {
  world.Lua(
      "calls = {} "
      "function ProcessConsoleCommand(line) calls[#calls + 1] = line "
      "  if line == 'echo' then return 'echoed' end "
      "  if line == 'number' then return 5 end end");
  CConsole* console = CConsole::Instance();
  // Surrounding spaces are stripped, so the script receives "echo"; the string it returns is
  // printed.
  Type(*console, "  echo  ");
  Enter(*console);
  EXPECT_EQ(console->GetInputLine(), "");
  EXPECT_EQ(console->GetOutputLines().front(), "echoed");
  for (const char* line : {"echo", "number", " \t", "bye"}) {
    Type(*console, line);
    Enter(*console);
  }
  // The whitespace-only line never reaches the script. A returned number prints nothing, so only
  // the two "echoed" lines show.
  EXPECT_EQ(world.Eval("table.concat(calls, '|')"), "echo|echo|number|bye");
  EXPECT_EQ(Output(*console), (Lines{"echoed", "echoed"}));
  // The second "echo" is kept once and the blank line not at all. The position then points one
  // past the last entry.
  EXPECT_EQ(console->GetHistory(), (Lines{"echo", "number", "bye"}));
  EXPECT_EQ(console->GetHistoryPosition(), 3u);

  struct Step {
    int key;
    const char* input;
    std::size_t position;
  };
  // Up walks back and stops at the first entry; Down walks forward, and at the end position 3 the
  // input line is cleared and stays empty.
  const Step walk[] = {{vk::Up, "bye", 2},  {vk::Up, "number", 1}, {vk::Up, "echo", 0}, {vk::Up, "echo", 0},
                       {vk::Down, "number", 1}, {vk::Down, "bye", 2}, {vk::Down, "", 3}, {vk::Down, "", 3}};
  for (const Step& step : walk) {
    Press(*console, KeyDown(step.key));
    EXPECT_EQ(console->GetInputLine(), step.input);
    EXPECT_EQ(console->GetHistoryPosition(), step.position);
  }

  // Without the script function the command is still kept; the error is
  // reported.
  world.Lua("ProcessConsoleCommand = nil");
  Type(*console, "lost");
  Enter(*console);
  EXPECT_EQ(console->GetHistory().back(), "lost");
  // Without ProcessConsoleCommand the command is still recorded, and one Error row is written to
  // the game log.
  EXPECT_EQ(world.ErrorRows().size(), 1u);
}

TEST_F(ConsoleTest, KeysEditTheInputLine) {
  // Installs a fake clipboard for the services, which Ctrl+V pastes from.
  port::testing::ScopedServices services;
  port::os::fake::StringClipboard clipboard;
  clipboard.text = "pasted";
  services->clipboard = &clipboard;
  CConsole* console = CConsole::Instance();
  const int lineHeight = static_cast<int>(font->GetHeight());
  struct Step {
    const char* what;
    InputEvent event;
    const char* input;
    int height;
  };
  // Characters up to 0x7D are typed, while 0x7E, bytes above it and the backquote key are not.
  // Ctrl+Down grows the height by one line and Ctrl+Up shrinks it, even below the starting 300.
  const Step steps[] = {
      {"letter", KeyDown('V', 'v'), "v", 300},
      {"last printable", KeyDown(0, 0x7D), "v}", 300},
      {"tilde is not typed", KeyDown(0, 0x7E), "v}", 300},
      {"high byte", KeyDown(0, 0xE4), "v}", 300},
      {"backquote key", KeyDown(vk::Grave, '`'), "v}", 300},
      {"backspace", KeyDown(vk::Backspace, 8), "v", 300},
      {"paste", KeyDown('V', 'v', InputCtrl), "vpasted", 300},
      {"taller", KeyDown(vk::Down, 0, InputCtrl), "vpasted", 300 + lineHeight},
      {"shorter", KeyDown(vk::Up, 0, InputCtrl), "vpasted", 300},
      {"shorter again", KeyDown(vk::Up, 0, InputCtrl), "vpasted", 300 - lineHeight},
  };
  for (const Step& step : steps) {
    Press(*console, step.event);
    EXPECT_EQ(console->GetInputLine(), step.input) << step.what;
    EXPECT_EQ(console->GetHeight(), step.height) << step.what;
  }
  // Nine backspaces on seven characters: the extra presses on the empty line change nothing.
  for (int i = 0; i < 9; ++i) Press(*console, KeyDown(vk::Backspace, 8));
  EXPECT_EQ(console->GetInputLine(), "");
}

// A height a script gives at an int's end stays within the int as the keys
// change it by a line.
TEST_F(ConsoleTest, KeysKeepAHeightAtAnIntsEndWithinTheInt) {
  // Growing or shrinking by a line stops at the int's limits instead of wrapping around.
  CConsole* console = CConsole::Instance();
  world.Lua("Console:SetHeight(-2147483648)");
  Press(*console, KeyDown(vk::Up, 0, InputCtrl));
  EXPECT_EQ(console->GetHeight(), std::numeric_limits<int>::min());
  world.Lua("Console:SetHeight(2147483647)");
  Press(*console, KeyDown(vk::Down, 0, InputCtrl));
  EXPECT_EQ(console->GetHeight(), std::numeric_limits<int>::max());
}

TEST_F(ConsoleTest, TabCyclesThroughMatchingCommandsThenAsksTheScripts) {
  world.Lua(
      "function ProcessConsoleCommand() end "
      "function GetAutocompletion(typed, input) asked = typed .. '|' .. input "
      "  if typed == 'nil' then return nil end return 'completed' end");
  CConsole* console = CConsole::Instance();
  // Registering a name again keeps the first entry, so the commands stay in first-seen order.
  for (const char* name : {"load_level", "quit", "load_game", "load_level"}) console->RegisterCommand(name);
  EXPECT_EQ(console->GetCommands(), (Lines{"load_level", "quit", "load_game"}));

  Tab(*console);
  EXPECT_EQ(console->GetInputLine(), "");
  Type(*console, "load_");
  // Each Tab takes the next command starting with "load_", adds a space and wraps around, matching
  // against the typed prefix rather than the current input.
  for (const char* expected : {"load_level ", "load_game ", "load_level "}) {
    Tab(*console);
    EXPECT_EQ(console->GetInputLine(), expected);
  }
  Enter(*console);
  Type(*console, "q");
  Tab(*console);
  Tab(*console);
  // With a single match, a second Tab keeps "quit ".
  EXPECT_EQ(console->GetInputLine(), "quit ");
  Enter(*console);

  Type(*console, "xyz");
  Tab(*console);
  // With no matching command, GetAutocompletion gets the typed text and the input line, and the
  // string it returns replaces the input.
  EXPECT_EQ(console->GetInputLine(), "completed");
  EXPECT_EQ(world.Eval("asked"), "xyz|xyz");
  Enter(*console);
  Type(*console, "nil");
  Tab(*console);
  // A nil result, or a completion value that is not a function, leaves the input unchanged and
  // logs no error.
  EXPECT_EQ(console->GetInputLine(), "nil");
  world.Lua("GetAutocompletion = 5");
  Tab(*console);
  EXPECT_EQ(console->GetInputLine(), "nil");
  EXPECT_TRUE(world.ErrorRows().empty());
}

// Scripts may guard their globals; the console's own look-ups must not raise
// outside a protected call, which would end the process.
TEST_F(ConsoleTest, GlobalsThatRaiseOnAccessNeverEndTheProcess) {
  // Reading or writing any missing global now raises.
  world.Lua(
      "setmetatable(_G, {__index = function(_, k) error('no global ' .. k, 2) end, "
      "                  __newindex = function(_, k) error('read-only ' .. k, 2) end})");
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Reads Console with rawget so the raising __index is not triggered.
  auto consoleGlobalType = [L] {
    lua_pushglobaltable(L);
    lua_pushstring(L, "Console");
    lua_rawget(L, -2);
    const int type = lua_type(L, -1);
    lua_pop(L, 2);
    return type;
  };
  CConsole* console = CConsole::Instance();
  ASSERT_NE(console, nullptr);
  // The console still set its global, as userdata, despite the guarded table.
  EXPECT_EQ(consoleGlobalType(), LUA_TUSERDATA);

  Type(*console, "xyz");
  Tab(*console);  // no command matches and there is no completion function
  EXPECT_EQ(console->GetInputLine(), "xyz");
  Enter(*console);
  EXPECT_EQ(console->GetHistory(), Lines{"xyz"});
  const auto errors = world.ErrorRows();
  ASSERT_EQ(errors.size(), 1u);
  // The failed look-up of ProcessConsoleCommand is caught and written as one Error row.
  EXPECT_NE(errors[0].find("no global ProcessConsoleCommand"), std::string::npos) << errors[0];

  world.StopEngine();
  // Teardown removes the Console global and leaves the Lua stack empty.
  EXPECT_EQ(consoleGlobalType(), LUA_TNIL);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ConsoleTest, RunFileRunsEveryLineButCommentsAndBlanks) {
  world.Lua("calls = {} function ProcessConsoleCommand(line) calls[#calls + 1] = line end");
  CConsole* console = CConsole::Instance();
  const std::string path = world.folder + "commands.txt";
  // A CRLF line, a ';' comment, a blank line, an indented line and a last line without a newline.
  world.WriteFile(path, "first\r\n; not this\n\n  second\nthird");
  EXPECT_EQ(world.Eval("Console:RunFile('" + path + "')"), "true");
  // The CR is dropped and the comment and blank lines are skipped, but leading spaces are kept.
  EXPECT_EQ(world.Eval("table.concat(calls, '|')"), "first|  second|third");

  EXPECT_FALSE(console->RunFile(world.folder + "missing.txt"));
  // A file that cannot be opened returns false and prints the system's error text.
  EXPECT_EQ(console->GetOutputLines().front(), "Error: No such file or directory\n");
}

}  // namespace
}  // namespace console_test
