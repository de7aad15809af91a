/*
 * Writes the kernel log through the flood gate, with every public method taking the one mutex.
 * Open truncates the file by opening it for writing and closing it at once; each admitted line is
 * then appended by opening, writing and closing the file. Lines are sorted into levels by their
 * prefix, and summaries of held lines are written before any new line.
 */
#include "hge/TextLog.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "port/os/Clock.h"
#include "port/os/Paths.h"
#include "port/services.h"

namespace {

// The level of a line, by the prefix the kernel and the layers above give
// it ("ERORR: " as it always was).
struct Level {
  const char* prefix;
  const char* name;
};
const Level kLevels[] = {{"ERORR: ", "Error"}, {"-WARNING: ", "Warning"}, {"----HINT: ", "Info"}};
const Level kPlain = {"", "Info"};

// The first level whose prefix starts the line; a line with none is plain Info with an empty
// prefix.
const Level& LevelOf(const std::string& line) {
  for (const Level& level : kLevels) {
    if (line.compare(0, std::strlen(level.prefix), level.prefix) == 0) return level;
  }
  return kPlain;
}

// Falls back to the steady clock when the platform has no clock service.
uint32_t TickMs() {
  if (auto* clock = port::Services().clock) return clock->TickMs();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

bool TextLog::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(mMutex);
  // What the old log held back is written to it before switching, and the gate restarts so the new
  // log's limits count from zero.
  if (!mPath.empty()) WriteHeldLocked(true);
  mGate = LogFloodGate();
  mPath = path;
  std::FILE* file = mPath.empty() ? nullptr : port::os::paths::OpenFile(mPath, "w");
  if (file) std::fclose(file);
  else mPath.clear();
  return file != nullptr;
}

void TextLog::Close() {
  std::lock_guard<std::mutex> lock(mMutex);
  if (!mPath.empty()) WriteHeldLocked(true);
  mPath.clear();
}

void TextLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (mPath.empty()) return;
  WriteHeldLocked(false);
  const Level& level = LevelOf(line);
  // The gate gets the prefix, the level name and the text after the prefix separately, and only an
  // admitted line is appended whole.
  if (mGate.Admit(level.prefix, level.name, line.substr(std::strlen(level.prefix)), 1, TickMs())) Append(line);
}

void TextLog::WriteHeld() {
  std::lock_guard<std::mutex> lock(mMutex);
  if (!mPath.empty()) WriteHeldLocked(true);
}

void TextLog::WriteHeldLocked(bool all) {
  for (const LogFloodGate::Held& held : mGate.TakeHeld(TickMs(), all)) {
    // Each held kind becomes one summary line carrying its level's prefix.
    Append(held.levelPrefix + LogFloodGate::Summary(held));
  }
}

void TextLog::Append(const std::string& line) {
  std::FILE* file = port::os::paths::OpenFile(mPath, "a");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}
