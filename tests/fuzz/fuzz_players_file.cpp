// The players file "users.xml" and the state files of the players it lists,
// each with its backup copy, as the game manager reads them at start. The
// input is up to four parts split by NUL bytes: users.xml, its backup copy,
// Anna's state file and its backup copy (a missing part is a missing file).
// Whatever was loaded must save and load again unchanged, without a report
// of damage; and no input may leave the manager without its players file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/Singleton.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "src/Base/GameManager/CGameManager.h"

namespace {

namespace paths = port::os::paths;
using Kestrum::CGameState;
using Kestrum::CSingleton;
using Kestrum::SPlayer;

void Check(bool condition) {
  if (!condition) std::abort();
}

class QuietHost : public Kestrum::IGameManagerHost {
 public:
  explicit QuietHost(std::string folder) : folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }
  void SetMusicVolume(float) override {}
  void SetSoundVolume(float) override {}
  void SetVoiceVolume(float) override {}
  bool IsFullScreen() override { return fullScreen_; }
  void SetFullScreen(bool on, bool) override { fullScreen_ = on; }
  void SetWidescreen(bool) override {}
  bool IsWidescreenMonitor() override { return true; }
  void SetCursorMode(int) override {}
  void WriteIniInt(const std::string&, const std::string&, int) override {}

 private:
  std::string folder_;
  bool fullScreen_ = true;
};

const std::string& Folder() {
  static const std::string folder = [] {
    const std::string root = port::testing::MakeTempFolder("fuzz_players_file");
    paths::SetApplicationFolder(root);
    paths::CreateFolders(root + "data/Scripts/");
    std::fclose(std::fopen((root + "data/Scripts/GameInit.lua").c_str(), "wb"));
    paths::CreateFolders(root + "save/data/");
    return root + "save/";
  }();
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// A fresh manager that loads the players, as a new start of the game does.
CGameManager& Start() {
  CSingleton<CGameManager>::DestroyInstance();
  CGameManager& manager = CSingleton<CGameManager>::Instance();
  manager.SetHost(std::make_unique<QuietHost>(Folder()));
  manager.SetUsersFile("data\\users.xml");
  manager.LoadProfiles();
  return manager;
}

bool SameContent(const CGameState& a, const CGameState& b) {
  const CGameState::Tags& x = a.GetTags();
  const CGameState::Tags& y = b.GetTags();
  if (x.size() != y.size()) return false;
  for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
    if (i->first != j->first || i->second.size() != j->second.size()) return false;
    for (auto s = i->second.begin(), t = j->second.begin(); s != i->second.end(); ++s, ++t) {
      if (s->first != t->first || !(*s->second == *t->second)) return false;
    }
  }
  return true;
}

bool SameVolume(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

bool SamePlayer(const SPlayer& a, const SPlayer& b) {
  const Kestrum::PlayerPreferences& p = a.preferences;
  const Kestrum::PlayerPreferences& q = b.preferences;
  return a.name == b.name && SameContent(a.gameState, b.gameState) && SameVolume(p.musicVolume, q.musicVolume) &&
         SameVolume(p.soundVolume, q.soundVolume) && SameVolume(p.voiceVolume, q.voiceVolume) &&
         p.fullScreen == q.fullScreen && p.widescreen == q.widescreen && p.customCursor == q.customCursor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string data_folder = Folder() + "data/";
  paths::ForgetListings();
  for (const auto& entry : paths::ListFolder(data_folder + "*", paths::kFiles)) paths::Remove(data_folder + entry.name);

  std::vector<std::string> parts;
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (size_t from = 0; parts.size() < 4;) {
    const size_t nul = input.find('\0', from);
    parts.push_back(input.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
    if (nul == std::string::npos) break;
    from = nul + 1;
  }
  const char* files[] = {"users.xml", "users.xml.bak", "Anna_state.xml", "Anna_state.xml.bak"};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].empty()) WriteFile(data_folder + files[i], parts[i]);
  }

  CGameManager& first = Start();
  std::vector<std::unique_ptr<SPlayer>> loaded;
  for (const SPlayer* player : first.GetPlayers()) {
    loaded.push_back(std::make_unique<SPlayer>(player->name, ""));
    loaded.back()->gameState = player->gameState;
    loaded.back()->preferences = player->preferences;
  }
  const std::string current = first.GetCurrPlayer() ? first.GetCurrPlayer()->name : "";
  Check(first.SavePlayers());

  CGameManager& second = Start();
  Check(second.last_players_load_result_.empty());
  Check(second.GetProfilesCount() == static_cast<int>(loaded.size()));
  for (size_t i = 0; i < loaded.size(); ++i) Check(SamePlayer(*loaded[i], *second.GetPlayers()[i]));
  Check((second.GetCurrPlayer() ? second.GetCurrPlayer()->name : "") == current);
  CSingleton<CGameManager>::DestroyInstance();
  // What the two starts left to the script host's collector goes now: an
  // input that ends with more blocks than it began with costs a leak scan.
  lua_gc(Kestrum::CScriptManager::Instance().GetState(), LUA_GCCOLLECT, 0);
  return 0;
}
