#pragma once
// The game's application: the one place where the engine's start-up meets
// the game's scripts.
//
// Constructing it opens the script host (every start-up binding runs, then
// the bitwise functions), fixes the logical screen at 1024 x 768, runs
// "data/Scripts/Constants.lua", and from IS_COLLECTORS_EDITION chooses the
// save folder and the title. Init loads the string table, starts the engine,
// creates the game manager (which runs "data/Scripts/GameInit.lua") and the
// players, publishes APP and MouseHolder, creates the console, loads the
// game's fonts and calls the scripts' InitResources and StartApplication.
//
// While it runs it owns the named cursors, tells the scripts about focus and
// full-screen changes, hands messages to the scripts' DisplayMessage once
// they are ready, and saves the window mode and the players on exit.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/CApplication.h"

class GameApp : public Kestrum::CApplication {
 public:
  GameApp();
  ~GameApp() override;

  bool Init() override;

  bool Frame(float dt) override;
  bool Render() override;
  bool FocusLost() override;
  bool FocusGain() override;
  // The window asks to close: the game saves and ends the loop itself.
  bool Exit() override;
  // Sets the quit flag, writes the window mode, saves the players.
  bool PerformExit() override;
  void DisplayMessage(const std::string& caption, const std::string& text) override;
  void FullScreenChange() override;

  // The cursor of that name now: from the cache, else made from the resource
  // script's animation of the name and its system cursor.
  void SetCustomCursor(const std::string& name);
  // The cursor of that name once `delay` seconds of frames have passed; a
  // later call replaces a pending one.
  void SetCustomCursor(const std::string& name, float delay);

  float GetCurrentTime();
  void PushDebugInfoString(const std::string& text) { mDebugText += text; }

  const std::string& GetPendingCursor() const { return mPendingCursor; }

 protected:
  // Loads the string table and takes the title from it, once the logs exist.
  void SettingsApplied() override;

 private:
  void LoadFonts();
  CursorHandle SystemCursorFor(const std::string& name);
  void FreeSystemCursors();

  std::string mPendingCursor;
  float mPendingCursorDelay = 0.0f;
  bool mScriptsReady = false;
  // Collected for debugging and dropped every frame; nothing shows it.
  std::string mDebugText;
  std::map<std::string, std::shared_ptr<Kestrum::CCursor>> mCursors;
  // System cursors this application made, freed with it.
  std::vector<CursorHandle> mSystemCursors;
};

// The game application's script names: the class GameApp (base Engine),
// GetGameApp, SetRegisteredFontSettings; the bitwise functions are
// published apart, when the script host first opens.
void BindGameApp();
void RegisterBitwiseFunctions();
// The font settings a script gives a cached font; a font that is not cached
// and has no file is left alone.
void SetRegisteredFontSettings(const std::string& file, float scale, float tracking, float spacing,
                               const std::string& color);
