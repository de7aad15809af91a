#pragma once
// The developer console: a shaded band at the top of the screen with the
// latest output lines and an input line. Script errors are printed into it;
// typed commands go to the script function "ProcessConsoleCommand", Tab
// completes them, and the history is kept in "ConsoleHistory.txt" in the
// save folder. A script can wait in BlockExecution until "y" is entered.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Kestrum/Core/CConsoleHistory.h"
#include "Kestrum/Core/ScriptConsole.h"
#include "ZOLTFramework/CEntity.h"
#include "hge/HGE.h"

struct lua_State;
class hgeFont;

namespace Kestrum {

class CConsole : public ZOLTFramework::CEntity, public IScriptConsole {
 public:
  // The console, created on first use: registered with the engine's entity
  // manager, drawn above everything, hidden and paused, published to the
  // scripts as `Console`, then "RegisterConsoleCommands" runs. Null while
  // there is no entity manager.
  static CConsole* Instance();
  // The console if it exists; never creates one.
  static CConsole* Current();

  // Saves the history and unpublishes the console.
  ~CConsole() override;

  // Takes every queued input event while the console is visible.
  void Update(float dt) override;
  void Render() override;

  // The newest output line; at most 25 are kept.
  void AddLine(const std::string& text) override;
  // Shows the console and lets it run.
  void Reveal() override;

  void Log(const std::string& text);
  // Up to nine significant digits.
  void Log(float number);
  void RegisterCommand(const std::string& name);
  // Runs every line of a text file that is not empty and does not start
  // with ';' as a command.
  bool RunFile(const std::string& path);
  void ClearHistory();
  void SetHeight(int pixels) { mHeight = pixels; }
  float ElapsedTime() const { return 0.0f; }
  // Blocks the calling script in a nested kernel loop, in which only the
  // console runs, until "y" is entered. Ignored while already blocked.
  void BlockExecution(lua_State* L);

  // False when the key is not one of the console's control keys.
  bool HandleControlKey(const InputEvent& event);
  bool HandleKey(const InputEvent& event);
  bool ProcessCommand(const std::string& line);
  void Autocomplete();

  bool IsBlocked() const { return mBlocked; }
  int GetHeight() const { return mHeight; }
  const std::string& GetInputLine() const { return mInputLine; }
  const std::deque<std::string>& GetOutputLines() const { return mOutputLines; }
  const std::vector<std::string>& GetHistory() const { return mHistory.entries; }
  std::size_t GetHistoryPosition() const { return mHistory.position; }
  const std::vector<std::string>& GetCommands() const { return mCommands; }

  // Where the console finds its font; empty puts the font cache's
  // "SystemFont" back.
  using FontLookup = std::function<hgeFont*()>;
  static void SetFontLookup(FontLookup lookup);

  static constexpr std::size_t kMaxOutputLines = 25;

 private:
  void LeaveLists() override;
  explicit CConsole(const std::string& historyPath);

  static bool BlockedFrameFunc();
  float LineHeight() const;
  void Publish();
  void Unpublish();

  bool mBlocked = false;
  std::string mInputLine;
  // What was typed, apart from what completion put in the input line, so
  // that repeated Tab presses cycle through the candidates.
  std::string mTypedText;
  CConsoleHistory mHistory;
  std::deque<std::string> mOutputLines;  // newest first
  std::vector<std::string> mCommands;
  int mHeight = 300;
  std::string mHistoryPath;
  HGE* mHge;
  bool mPublished = false;
};

// Prints a line in the console (kept for it while it cannot exist yet).
void ConsolePrint(const std::string& text);

}  // namespace Kestrum
