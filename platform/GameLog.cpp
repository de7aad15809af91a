#include "platform/GameLog.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/SystemInfo.h"
#include "port/os/Clock.h"
#include "port/os/Paths.h"
#include "port/services.h"

namespace {

#define DASHES                                                                              \
  "----------------------------------------------------------------------------------------" \
  "----------------------------------------------------------------------------------------" \
  "------------------------------------------------"

const char kFooter[] = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

const char kHeader[] =
    "<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" "
    "color=\"#999999\">\n\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" "
    "border=\"0\">\n\t\t\t\t<TBODY>\n";

const char kStartHeadA[] =
    "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<STRONG><FONT color=\"black\" size=\"2\">";

const char kStartHeadB[] =
    "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" "
    "height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<FONT color=\"black\" size=\"2\">";

const char kComputerName[] = "Computername: ";
const char kOs[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: ";
const char kLanguage[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: ";
const char kProcessor[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: ";
const char kVideo[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: ";
const char kMemory[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: ";
const char kStartClose[] =
    "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"17\"><FONT color=\"#999999\" size=\"2\">" DASHES "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";

const char kRowA[] = "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
const char kRowB[] =
    "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" size=\"2\">\n";
const char kRowC[] = "\t</FONT></TD>\n</TR>\n";

const char kInfo[] = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
const char kDebug[] = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
const char kError[] = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
const char kWarning[] = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

#undef DASHES

// Rows written before the log has a folder wait here, up to this many.
const size_t kMaxPendingRows = 256;

port::os::LocalTime Now() {
  if (auto* clock = port::Services().clock) return clock->Now();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return port::os::LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                             tm.tm_min,         tm.tm_sec,     0,          tm.tm_wday};
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string ReadLines(const std::string& path) {
  std::string text;
  FILE* file = port::os::paths::OpenFile(path, "rb");
  if (!file) return text;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      text += line;
      text += '\n';
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) {
    text += line;
    text += '\n';
  }
  std::fclose(file);
  return text;
}

}  // namespace

GameLog& GameLog::Instance() {
  static GameLog log;
  return log;
}

GameLog::GameLog() : mFooter(kFooter) {
  const port::os::LocalTime t = Now();
  mStartStamp = TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + std::to_string(t.year) + ", " +
                TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

void GameLog::Info(const std::string& text) { WriteRow(kInfo, text); }
void GameLog::Debug(const std::string& text) { WriteRow(kDebug, text); }
void GameLog::Error(const std::string& text) { WriteRow(kError, text); }
void GameLog::Warning(const std::string& text) { WriteRow(kWarning, text); }

void GameLog::SetFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string path = folder + "Log.html";
  if (path != mPath) mSessionStarted = false;
  mPath = path;
}

std::string GameLog::Folder() const {
  const size_t name = mPath.rfind("Log.html");
  return name == std::string::npos ? std::string() : mPath.substr(0, name);
}

std::string GameLog::MakeHeader() const { return kHeader; }

std::string GameLog::MakeStartBlock() const {
  std::string block = std::string(kStartHeadA) + mStartStamp + kStartHeadB;
  block += kComputerName + GetComputerNameText();
  block += kOs + GetWindowsVersionName();
  block += kLanguage + GetLocaleText();
  block += kProcessor + GetCpuDescription();
  block += kVideo + GetVideoDescription();
  block += kMemory + GetMemoryStatusText();
  block += kStartClose;
  return block;
}

void GameLog::StartSession() {
  std::lock_guard<std::mutex> lock(mMutex);
  StartSessionLocked();
}

void GameLog::StartSessionLocked() {
  if (mPath.empty()) return;  // no folder yet: rows wait for it
  const std::string old = ReadLines(mPath);
  const std::string head = std::string(kStartHeadA) + mStartStamp + kStartHeadB;

  // Earlier start blocks begin with a start head followed by the computer
  // name; a "Computername:" anywhere else (a damaged file, a message quoting
  // it) is not a block, so that what is carried over starts on a whole row.
  std::vector<size_t> blocks;
  const std::string partA = kStartHeadA, partB = kStartHeadB;
  for (size_t at = old.find("Computername:"); at != std::string::npos; at = old.find("Computername:", at + 1)) {
    if (at < head.size()) continue;
    const size_t start = at - head.size();
    if (old.compare(start, partA.size(), partA) == 0 &&
        old.compare(at - partB.size(), partB.size(), partB) == 0) {
      blocks.push_back(start);
    }
  }
  std::string carried;
  if (!blocks.empty()) {
    const size_t start = blocks.size() >= 4 ? blocks[blocks.size() - 4] : blocks.front();
    const size_t footer = old.find(mFooter);
    if (footer != std::string::npos && footer >= start) carried = old.substr(start, footer - start);
  }

  const std::string text = MakeHeader() + carried + MakeStartBlock() + mFooter;
  const std::string temp = mPath + ".tmp";
  FILE* file = port::os::paths::OpenFile(temp, "wb");
  if (!file) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !port::os::paths::Rename(temp, mPath)) {
    port::os::paths::Remove(temp);
    return;
  }
  mSessionStarted = true;

  std::vector<std::string> pending;
  pending.swap(mPendingRows);
  for (const std::string& row : pending) AppendRow(row);
}

void GameLog::WriteRow(const std::string& levelPrefix, const std::string& text) {
  const port::os::LocalTime t = Now();
  const std::string row = kRowA + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
                          TwoDigits(t.second) + ":  " + kRowB + levelPrefix + text + kRowC;
  std::lock_guard<std::mutex> lock(mMutex);
  if (!mSessionStarted) {
    if (mPath.empty()) {
      if (mPendingRows.size() < kMaxPendingRows) mPendingRows.push_back(row);
      return;
    }
    StartSessionLocked();
  }
  AppendRow(row);
}

void GameLog::AppendRow(const std::string& row) {
  FILE* file = port::os::paths::OpenFile(mPath, "r+b");
  if (!file) return;
  // The row goes where the footer is; a file that does not end with it (cut
  // short, or changed by hand) keeps what it has and gets the row at its end.
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  long at = size;
  if (size >= static_cast<long>(mFooter.size())) {
    std::string tail(mFooter.size(), '\0');
    std::fseek(file, size - static_cast<long>(mFooter.size()), SEEK_SET);
    if (std::fread(&tail[0], 1, tail.size(), file) == tail.size() && tail == mFooter) {
      at = size - static_cast<long>(mFooter.size());
    }
  }
  std::fseek(file, at, SEEK_SET);
  const std::string text = row + mFooter;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}
