#include <gtest/gtest.h>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/CApplication.h"
#include "src/Base/GameManager/GameManagerHost.h"

namespace {

// An application with an audio manager but no window.
class AudibleApplication : public Kestrum::CApplication {
 public:
  AudibleApplication() { mAudioManager = new AudioManager(); }
  ~AudibleApplication() override {
    delete mAudioManager;
    mAudioManager = nullptr;
  }
};

TEST(ApplicationHost, ReachesTheApplicationAndItsAudio) {
  AudibleApplication app;
  app.mSaveFolder = "/saves/";
  const auto host = Kestrum::MakeApplicationHost();
  host->SetMusicVolume(0.25f);
  host->SetSoundVolume(0.75f);
  host->SetVoiceVolume(0.125f);
  EXPECT_EQ(app.GetAudioManager()->GetMusicVolume(), 0.25f);
  EXPECT_EQ(app.GetAudioManager()->GetSoundVolume(), 0.75f);
  EXPECT_EQ(app.GetAudioManager()->GetVoiceVolume(), 0.125f);
  host->SetCursorMode(Kestrum::CURSOR_SYSTEM);
  EXPECT_EQ(app.GetCursorMode(), Kestrum::CURSOR_SYSTEM);
  EXPECT_EQ(host->GetSaveFolder(), "/saves/");
}

TEST(ApplicationHost, WithoutAnApplicationNothingHappens) {
  const auto host = Kestrum::MakeApplicationHost();
  host->SetMusicVolume(0.25f);
  host->SetFullScreen(false, false);
  host->SetCursorMode(Kestrum::CURSOR_SYSTEM);
  host->WriteIniInt("SYSTEM", "Windowed", 1);
  EXPECT_TRUE(host->IsFullScreen());
  EXPECT_EQ(host->GetSaveFolder(), "");
}

}  // namespace
