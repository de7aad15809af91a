#pragma once
// What the game manager changes outside itself: the audio volumes, the
// application's display and cursor, the ini file. The running game uses the
// application (MakeApplicationHost); tests hand in a recording one.
#include <memory>
#include <string>

namespace Kestrum {

class IGameManagerHost {
 public:
  virtual ~IGameManagerHost() = default;

  // The save folder, ending in a separator.
  virtual std::string GetSaveFolder() = 0;

  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetSoundVolume(float volume) = 0;
  virtual void SetVoiceVolume(float volume) = 0;

  virtual bool IsFullScreen() = 0;
  virtual void SetFullScreen(bool fullScreen, bool silent) = 0;
  virtual void SetWidescreen(bool on) = 0;
  virtual bool IsWidescreenMonitor() = 0;
  virtual void SetCursorMode(int mode) = 0;
  virtual void WriteIniInt(const std::string& section, const std::string& key, int value) = 0;
};

// The application of the process, reached when each call is made; without
// one, the calls do nothing (and the window counts as full screen).
std::unique_ptr<IGameManagerHost> MakeApplicationHost();

}  // namespace Kestrum
