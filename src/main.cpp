// The program: the game application, started in the application folder.
// The command line is not read.
#include <csignal>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "port/os/Paths.h"
#include "port/os/SdlSubsystem.h"
#include "port/os/Termination.h"
#include "port/services.h"
#include "src/Base/GameApp.h"
#include "src/Base/StartupBindings.h"

namespace {

int RunGame() {
  // A game no one can see is no use: without a display it says so and ends.
  port::os::SdlSubsystem video(port::os::SdlSubsystem::Video);
  if (!video.Ok()) return 1;

  GameApp app;
  // A start-up that fails ends the program with a failure status; the logs
  // say why.
  const bool started = app.Init();
  if (started) {
    Kestrum::ScriptWatchdog::GameRuns();
    app.Run();
  }
  // The game's end, from the teardown of its entities on, has one grace.
  Kestrum::ScriptWatchdog::EndBegins();
  return started ? 0 : 1;
}

}  // namespace

int main() {
  // SIGTERM, SIGINT and SIGHUP end the game the way its close box does,
  // saving first, even while a message box or a script holds it.
  port::os::HandleTerminationSignals();
  // A write past the limit on a file's size (ulimit -f) fails as on a full
  // disk, and so does one to a pipe no one reads any more (the game's output
  // piped to a reader that ended): the logs and the saves handle a failed
  // write, where these signals would end the game unsaved. The programs the
  // game starts get their default actions back.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  // Ends the game when a script call, a request to end or the game's end
  // runs on.
  Kestrum::ScriptWatchdog watchdog;

  // Paths relative to the working folder and to the application folder
  // name the same files from here on.
  port::os::paths::EnterApplicationFolder();

  // Queued before anything asks the script host for its state.
  RegisterStartupBindings();

  int status = RunGame();
  // The scripts' finalizers run now, while the game manager, its players
  // and the logs they may use still live; the entities went with the game
  // and answer "the object was deleted".
  Kestrum::CScriptManager::DestroyInstance();
  // The window, the GL context and the drivers' threads end here, before
  // exit, so nothing of them is running while the process winds down.
  port::ReleaseRealServices();
  return status;
}
