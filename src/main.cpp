// Until the game application lands, the executable opens the kernel's window
// and runs its loop until the window is closed.
#include "hge/HGE.h"
#include "src/Base/StartupBindings.h"

namespace {
HGE* gKernel = nullptr;

bool Frame() { return false; }
}  // namespace

int main() {
  // Queued before anything asks the script host for its state.
  RegisterStartupBindings();

  gKernel = CreateEngine(ENGINE_VERSION);
  if (!gKernel) return 1;
  gKernel->SetStringState(LogFile, "app.log");
  gKernel->SetStringState(Title, "Ombrisca");
  gKernel->SetIntState(ScreenWidth, 1024);
  gKernel->SetIntState(ScreenHeight, 768);
  gKernel->SetBoolState(Windowed, true);
  gKernel->SetBoolState(UseSound, false);
  gKernel->SetCallbackState(FrameCallback, Frame);

  // A failed start has shut the kernel down already.
  int result = 1;
  if (gKernel->System_Initiate()) {
    gKernel->System_Start();
    gKernel->Shutdown();
    result = 0;
  }
  gKernel->Release();
  return result;
}
