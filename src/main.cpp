// Until the game application lands, the executable runs the application
// shell with an empty scene: the real window, the cursor and the frame loop,
// until the window is closed.
#include "Kestrum/Core/CApplication.h"
#include "Kestrum/Core/Constants.h"
#include "platform/DisplayModes.h"
#include "platform/SaveFolder.h"
#include "port/os/Paths.h"
#include "port/os/SdlSubsystem.h"
#include "resources/CStringTable.h"
#include "src/Base/StartupBindings.h"

int main() {
  // Paths relative to the working folder and to the application folder
  // name the same files from here on.
  port::os::paths::EnterApplicationFolder();

  // Queued before anything asks the script host for its state.
  RegisterStartupBindings();

  // A game no one can see is no use: without a display it says so and ends.
  port::os::SdlSubsystem video(port::os::SdlSubsystem::Video);
  if (!video.Ok()) return 1;

  Kestrum::CApplication app;
  // What the game application will configure.
  app.mScreenWidth = 1024.0f;
  app.mScreenHeight = 768.0f;
  app.mDeviceWidth = 1024.0f;
  app.mDeviceHeight = 768.0f;
  ChooseFullscreenMode(1024.0f, 768.0f, app.mDeviceWidth, app.mDeviceHeight, true);
  app.mSaveFolder = FindSaveFolder("Narvelo Game Studios\\Ombrisca - Teralune\\SE\\", ".");
  app.mIcon = "101";
  app.mVersion = Kestrum::BuildStamp();
  app.mTitle = "Ombrisca: Teralune";
  CStringTable::GetInstance().Load("data\\text\\strings.txt");

  if (!app.Init()) return 1;  // the logs say why
  // No cursor images yet: the system's own cursor.
  app.SetCursorMode(Kestrum::CURSOR_SYSTEM);
  app.Run();
  return 0;
}
