// The HTML game log reopened at start over any earlier file: the new file is
// always the header, what was kept, the new start block with its rows, and
// the footer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/GameLog.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/services.h"
#include "port/testing/Headless.h"

namespace {

// The start block asks the machine about itself; fixed answers keep the real
// graphics adapter (and its driver's allocations) out of the run.
void UseFakeMachine() {
  static port::os::fake::ManualClock clock;
  static port::os::fake::FixedSystemInfo system;
  static port::os::fake::FakeDisplayInfo display;
  static port::gfx::fake::RecordingGraphics graphics;
  port::ServiceSet& services = port::Services();
  services = port::ServiceSet{};
  services.clock = &clock;
  services.system = &system;
  services.display = &display;
  services.graphics = &graphics;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    UseFakeMachine();
    return port::testing::MakeTempFolder("fuzz-log");
  }();
  const std::string path = folder + "Log.html";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  GameLog log;
  log.SetFolder(folder);
  log.StartSession();
  log.Error("fuzz row");
  const std::string text = ReadAll(path);
  const std::string footer = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
  Check(text.compare(0, log.MakeHeader().size(), log.MakeHeader()) == 0);
  Check(EndsWith(text, "fuzz row\t</FONT></TD>\n</TR>\n" + footer));
  // The kept part holds at most four earlier start blocks, and no footer.
  const size_t kept = text.find(footer);
  Check(kept == text.size() - footer.size());
  return 0;
}
