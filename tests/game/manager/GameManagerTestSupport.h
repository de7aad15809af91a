#pragma once
// A game manager over a recording host: a temporary save folder, every call
// the manager makes to the application and the audio, and a fresh script host
// with every start-up binding registered.
#include <memory>
#include <string>
#include <vector>

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/GameManagerScripts.h"
#include "src/Base/StartupBindings.h"
#include "tests/framework/runtime/RuntimeTestSupport.h"

namespace manager_test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class RecordingHost : public Kestrum::IGameManagerHost {
 public:
  std::string GetSaveFolder() override { return saveFolder; }
  void SetMusicVolume(float v) override { Record("music " + Number(v)); }
  void SetSoundVolume(float v) override { Record("sound " + Number(v)); }
  void SetVoiceVolume(float v) override { Record("voice " + Number(v)); }
  bool IsFullScreen() override { return fullScreen; }
  void SetFullScreen(bool on, bool silent) override {
    Record(std::string("fullscreen ") + (on ? "1" : "0") + (silent ? " silent" : ""));
    if (!refuseSwitch) fullScreen = on;
  }
  void SetWidescreen(bool on) override { Record(std::string("widescreen ") + (on ? "1" : "0")); }
  bool IsWidescreenMonitor() override { return true; }
  void SetCursorMode(int mode) override { Record("cursor " + std::to_string(mode)); }
  void WriteIniInt(const std::string& section, const std::string& key, int value) override {
    Record("ini " + section + "/" + key + "=" + std::to_string(value));
  }

  std::string saveFolder;
  bool fullScreen = true;
  bool refuseSwitch = false;
  std::vector<std::string> calls;

 private:
  void Record(const std::string& call) { calls.push_back(call); }
  static std::string Number(float v) {
    std::string text = std::to_string(v);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
};

class GameManagerTest : public runtime_test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    port::os::paths::SetApplicationFolder(mFolder);
    port::os::paths::CreateFolders(mFolder + "data/Scripts/");
    WriteFile(mFolder + "data/Scripts/GameInit.lua", "");
    RegisterStartupBindings();
    saveFolder = mFolder + "save/";
  }

  void TearDown() override {
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    FileTest::TearDown();
  }

  // The process's manager, made now (running GameInit.lua) when there is
  // none, with a new recording host and the players file set.
  CGameManager& Manager() {
    const bool made = !Kestrum::CSingleton<CGameManager>::HasInstance();
    CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
    if (made) {
      auto recording = std::make_unique<RecordingHost>();
      recording->saveFolder = saveFolder;
      host = recording.get();
      manager.SetHost(std::move(recording));
      manager.SetUsersFile("data\\users.xml");
    }
    return manager;
  }

  // Ends the session and starts a new one that loads the saved players.
  CGameManager& Restart() {
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    CGameManager& manager = Manager();
    manager.LoadProfiles();
    return manager;
  }

  std::string UsersPath() const { return saveFolder + "data/users.xml"; }
  std::string StatePath(const std::string& fileName) const { return saveFolder + "data/" + fileName + "_state.xml"; }

  // Names of the files in the save folder's data folder.
  std::vector<std::string> DataFiles() const {
    port::os::paths::ForgetListings();
    std::vector<std::string> names;
    for (const auto& entry : port::os::paths::ListFolder(saveFolder + "data/*", port::os::paths::kFiles)) {
      names.push_back(entry.name);
    }
    return names;
  }

  std::vector<std::string> Names(const CGameManager& manager) const {
    std::vector<std::string> names;
    for (const Kestrum::SPlayer* player : manager.GetPlayers()) names.push_back(player->name);
    return names;
  }

  std::string saveFolder;
  RecordingHost* host = nullptr;
};

}  // namespace manager_test
