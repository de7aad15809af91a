// The HTML game log reopened at start over any earlier file: the new file is
// always the header, what was kept, the new start block with its rows, and
// the footer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The start head around a start stamp, taken from a log of one start: the
// text before the stamp and the text from after it up to the computer name.
struct StartHead {
  std::string before, after;
  size_t size = 0;  // the whole head, stamp included
};

StartHead ReadStartHead(const std::string& folder) {
  GameLog log;
  log.SetFolder(folder);
  log.StartSession();
  const std::string text = ReadAll(folder + "Log.html");
  const port::os::LocalTime t = port::Services().clock->Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d.%02d.%d, %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
  const size_t header = log.MakeHeader().size();
  const size_t at = text.find(stamp);
  const size_t name = text.find("Computername:");
  Check(at != std::string::npos && name != std::string::npos);
  StartHead head;
  head.before = text.substr(header, at - header);
  const size_t stampSize = std::strlen(stamp);
  head.after = text.substr(at + stampSize, name - at - stampSize);
  head.size = name - header;
  return head;
}

// Start blocks as the log tells them: a start head of any stamp followed by
// the computer name.
int CountStartBlocks(const std::string& text, const StartHead& head) {
  int blocks = 0;
  for (size_t at = text.find("Computername:"); at != std::string::npos; at = text.find("Computername:", at + 1)) {
    if (at < head.size) continue;
    const size_t start = at - head.size;
    if (text.compare(start, head.before.size(), head.before) == 0 &&
        text.compare(at - head.after.size(), head.after.size(), head.after) == 0) {
      ++blocks;
    }
  }
  return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    UseFakeMachine();
    return port::testing::MakeTempFolder("fuzz-log");
  }();
  static const StartHead head = ReadStartHead(port::testing::MakeTempFolder("fuzz-log-head"));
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
  Check(CountStartBlocks(text, head) <= 5);
  return 0;
}
