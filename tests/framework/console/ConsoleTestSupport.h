#pragma once
// What the console needs around it: a fresh script host that knows the
// `Console` class, an engine with an entity manager and a save folder in a
// temporary folder, a font, and a way to read Lua values back.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptConsole.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "hge/hgeFont.h"
#include "platform/GameLog.h"
#include "port/testing/Headless.h"
#include "tests/framework/entities/EntityTestSupport.h"

bool BindConsole();

namespace console_test {

using Kestrum::CConsole;

inline InputEvent KeyDown(int key, int chr = 0, int flags = 0) {
  InputEvent event;
  event.type = InputKeyDown;
  event.key = key;
  event.chr = chr;
  event.flags = flags;
  return event;
}

// One key as the console's update hands it on.
inline void Press(CConsole& console, const InputEvent& event) {
  if (!console.HandleControlKey(event)) console.HandleKey(event);
}
// Letters and digits come with their keys; other characters with no key
// code, as the console never looks at theirs.
inline void Type(CConsole& console, const std::string& text) {
  for (unsigned char c : text) {
    int key = 0;
    if (c >= 'a' && c <= 'z') key = c - 32;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = c;
    Press(console, KeyDown(key, c));
  }
}
inline void Enter(CConsole& console) { Press(console, KeyDown(vk::Enter, 13)); }
inline void Tab(CConsole& console) { Press(console, KeyDown(vk::Tab)); }

// Glyphs 10 wide and at most 21 high, without a sheet.
inline std::string MeasuringFont() {
  std::string text = "[HGEFONT]\n";
  for (int c = 32; c < 127; ++c) {
    char line[64];
    std::snprintf(line, sizeof line, "Char=%X,%d,0,10,%d,0,0\n", c, c * 16, c == 'B' ? 21 : 20);
    text += line;
  }
  return text;
}

class ConsoleWorld {
  struct Sink : Kestrum::IScriptConsole {
    void AddLine(const std::string&) override {}
    void Reveal() override {}
  };

 public:
  // With no font given, a measuring font made here.
  explicit ConsoleWorld(hgeFont* font = nullptr) {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    // Lines kept from earlier tests go to a sink, not to this console.
    Kestrum::InstallScriptConsole(&mSink);
    Kestrum::InstallScriptConsole(nullptr);
    folder = port::testing::MakeTempFolder("console");
    GameLog::Instance().SetFolder(folder);
    ScriptRegistrars::Instance().Add(&BindConsole, "BindConsole");
    if (!font) {
      const std::string description = MeasuringFont();
      mOwnFont = std::make_unique<hgeFont>(static_cast<uint32_t>(description.size()), description.c_str(),
                                           "measuring", TextureHandle(0));
      font = mOwnFont.get();
    }
    CConsole::SetFontLookup([font] { return font; });
    StartEngine();
  }
  ~ConsoleWorld() {
    engine.reset();
    CConsole::SetFontLookup(nullptr);
    Kestrum::InstallScriptConsole(nullptr);
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  // Engine teardown deletes the console, which writes its history.
  void StopEngine() { engine.reset(); }
  void StartEngine() {
    engine = std::make_unique<entity_test::TestEngine>();
    engine->mSaveFolder = folder;
  }
  EntityManager& Manager() { return engine->Manager(); }

  void Lua(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }
  // tostring(expression), evaluated in the scripts.
  std::string Eval(const std::string& expression) {
    Lua("__result = tostring(" + expression + ")");
    lua_State* L = Kestrum::CScriptManager::Instance().GetState();
    lua_getglobal(L, "__result");
    const char* text = lua_tostring(L, -1);
    std::string result = text ? text : "";
    lua_pop(L, 1);
    return result;
  }

  std::string HistoryPath() const { return folder + "ConsoleHistory.txt"; }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  void WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Rows of one level ("Error", "Warning") of the game log.
  std::vector<std::string> Rows(const std::string& color, const std::string& level) const {
    const std::string text = ReadFile(folder + "Log.html");
    const std::string head = "color=\"" + color + "\">" + level + ":</FONT>\n\t\t</STRONG></FONT>";
    const std::string tail = "\t</FONT></TD>\n</TR>\n";
    std::vector<std::string> rows;
    for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
      at += head.size();
      rows.push_back(text.substr(at, text.find(tail, at) - at));
    }
    return rows;
  }
  std::vector<std::string> ErrorRows() const { return Rows("red", "Error"); }
  std::vector<std::string> WarningRows() const { return Rows("blue", "Warning"); }

  std::string folder;
  std::unique_ptr<entity_test::TestEngine> engine;

 private:
  Sink mSink;
  std::unique_ptr<hgeFont> mOwnFont;
};

}  // namespace console_test
