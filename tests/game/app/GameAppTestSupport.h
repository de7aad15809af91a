#pragma once
// The game application over the real kernel on fake platform services, in
// an application folder made of the minimal game (fonts, textures, strings)
// with the recording game's scripts and resource script on top: every
// script phase and every function the engine calls by name writes a row
// "Lua: ..." to the game log. The save folder lies in a temporary folder.
#include <filesystem>
#include <string>
#include <vector>

#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "platform/GameLog.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "resources/CResourceManager.h"
#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/ScriptApi/GlobalScriptApi.h"
#include "src/Base/StartupBindings.h"
#include "tests/framework/engine/EngineFixture.h"

namespace game_app_test {

class GameAppTest : public engine_test::EngineTest {
 protected:
  GameAppTest() {
    namespace fs = std::filesystem;
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(std::string(TEST_SOURCE_DIR) + "/data/minimal", appFolder, options);
    fs::copy(std::string(TEST_SOURCE_DIR) + "/data/recording", appFolder, options);
    ShipIni("[SYSTEM]\nWindowed=1\n");
    ShapeDisplay(1920, 1080, 1920, 1040, true);

    services->folders = &folders;
    editionRoot = folders.folders[port::os::SpecialFolder::AppData] + "Narvelo Game Studios/Ombrisca - Teralune/";
    UseEdition("SE");

    ResetScriptHost();
    RegisterStartupBindings();
    Kestrum::CResourceManager::GetInstance().Clear();
    script_api::ForgetCardsDirectory();
  }

  ~GameAppTest() override {
    // The game's string table holds a kernel reference; the built-in texts
    // hold none, so the kernel can go.
    CStringTable::GetInstance().Load("no-such-table.csv");
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    Kestrum::CResourceManager::GetInstance().Clear();
    ResetScriptHost();
    script_api::ForgetCardsDirectory();
  }

  // Helpers, open to the cases' own set-up functions.
 public:
  static void ResetScriptHost() {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  // The save folder of the edition ("SE" or "CE"); the game log's rows are
  // read from there.
  void UseEdition(const std::string& edition) {
    saveFolder = editionRoot + edition + "/";
    port::os::paths::CreateFolders(saveFolder);
    GameLog::Instance().SetFolder(saveFolder);
    GameLog::Instance().StartSession();
  }

  void WriteScript(const std::string& name, const std::string& text) {
    engine_test::WriteFile(appFolder + "data/Scripts/" + name, text);
  }

  // The texts of the scripts' rows ("Lua: " taken off), in order.
  std::vector<std::string> ScriptRows() const {
    std::vector<std::string> rows;
    for (const std::string& row : Rows()) {
      if (row.rfind("Info: Lua: ", 0) == 0) rows.push_back(row.substr(11));
    }
    return rows;
  }

  std::vector<std::string> ErrorRows() const {
    std::vector<std::string> rows;
    for (const std::string& row : Rows()) {
      if (row.rfind("Error: ", 0) == 0) rows.push_back(row);
    }
    return rows;
  }

  bool HasRow(const std::string& part) const {
    for (const std::string& row : Rows()) {
      if (row.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Runs script text in the game's state; false when it raised an error.
  bool Run(const std::string& code) {
    const size_t errorsBefore = ErrorRows().size();
    Kestrum::CScriptManager::Instance().DoString(code);
    // The same error in the next call is written again, not counted as a
    // repeat.
    GameLog::Instance().WriteCounts();
    return ErrorRows().size() == errorsBefore;
  }

  port::os::fake::TempSpecialFolders folders;
  std::string editionRoot;
};

}  // namespace game_app_test
