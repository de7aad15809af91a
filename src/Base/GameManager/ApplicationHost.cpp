/*
 * Adapts the running application to the game manager's host interface: every call looks up the
 * engine instance as a CApplication and forwards to it, its audio manager or its HGE object. When
 * that lookup gives null, or the audio manager or HGE object is null, the setters do nothing, the
 * save folder comes back empty and IsFullScreen reports true. MakeApplicationHost is the only way
 * code outside this file gets the class.
 */
#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/CApplication.h"
#include "platform/DisplayModes.h"
#include "src/Base/GameManager/GameManagerHost.h"

namespace Kestrum {

namespace {

// dynamic_cast gives null both when no engine instance exists and when it is not a CApplication;
// every method below checks for that.
CApplication* Application() { return dynamic_cast<CApplication*>(ZOLTFramework::CEngine::GetInstance()); }

class ApplicationHost : public IGameManagerHost {
 public:
  std::string GetSaveFolder() override {
    CApplication* app = Application();
    return app != nullptr ? app->GetSaveFolder() : std::string();
  }

  void SetMusicVolume(float volume) override { SetAudioManagerVolume(AudioVolume::Music, volume); }
  void SetSoundVolume(float volume) override { SetAudioManagerVolume(AudioVolume::Sound, volume); }
  void SetVoiceVolume(float volume) override { SetAudioManagerVolume(AudioVolume::Voice, volume); }

  bool IsFullScreen() override {
    CApplication* app = Application();
    // With no application the answer is fullscreen, the same default GetFullScreen gives when no
    // player is current.
    return app == nullptr || app->IsFullScreen();
  }
  void SetFullScreen(bool fullScreen, bool silent) override {
    if (CApplication* app = Application()) app->SetFullScreen(fullScreen, silent);
  }
  void SetWidescreen(bool on) override {
    if (CApplication* app = Application()) app->SetWidescreen(on);
  }
  bool IsWidescreenMonitor() override { return ::IsWidescreenMonitor(); }
  void SetCursorMode(int mode) override {
    if (CApplication* app = Application()) app->SetCursorMode(mode);
  }
  void WriteIniInt(const std::string& section, const std::string& key, int value) override {
    CApplication* app = Application();
    if (app != nullptr && app->GetHGE() != nullptr) app->GetHGE()->WriteIniInt(section.c_str(), key.c_str(), value);
  }

 private:
  enum class AudioVolume { Music, Sound, Voice };

  // The audio manager's global volumes.
  static void SetAudioManagerVolume(AudioVolume which, float volume);
};

// One switch routes the three public volume setters through a single null check of the application
// and its audio manager.
void ApplicationHost::SetAudioManagerVolume(AudioVolume which, float volume) {
  CApplication* app = Application();
  AudioManager* audio = app != nullptr ? app->GetAudioManager() : nullptr;
  if (audio == nullptr) return;
  switch (which) {
    case AudioVolume::Music: audio->SetMusicVolume(volume); break;
    case AudioVolume::Sound: audio->SetSoundVolume(volume); break;
    case AudioVolume::Voice: audio->SetVoiceVolume(volume); break;
  }
}

}  // namespace

std::unique_ptr<IGameManagerHost> MakeApplicationHost() { return std::make_unique<ApplicationHost>(); }

}  // namespace Kestrum
