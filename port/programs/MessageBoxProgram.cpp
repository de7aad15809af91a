// Shows one system message box and ends when it is closed. The game runs it
// (see SdlMessageBox) in a process group of its own, so that a request to
// end the game can take the box away, with whatever SDL starts to show it.
//   message-box <info|warning|error> <title> <text>     (texts in UTF-8)
// Ends with status 0 once the box was shown and closed, 1 when it could not
// be shown, 2 on wrong arguments.
#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstring>

namespace {

// The box goes with the game, however the game ends: the game's end sends
// this, and this takes the whole group with it.
void EndGroup(int) { kill(0, SIGKILL); }

Uint32 Flags(const char* kind) {
  if (std::strcmp(kind, "error") == 0) return SDL_MESSAGEBOX_ERROR;
  if (std::strcmp(kind, "warning") == 0) return SDL_MESSAGEBOX_WARNING;
  return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  signal(SIGTERM, &EndGroup);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_ShowSimpleMessageBox(Flags(argv[1]), argv[2], argv[3], nullptr) == 0 ? 0 : 1;
}
