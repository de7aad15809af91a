#pragma once
// The kernel's text log, "app.log": one line a write, the file opened,
// appended to and closed each time, so that a crash loses nothing written.
// It grows by the game log's rule (platform/LogFloodGate.h): past a burst,
// lines of one kind are held and counted, and once their second is over one
// line a kind says how many were left out, with the first of them whole.
#include <mutex>
#include <string>

#include "platform/LogFloodGate.h"

class TextLog {
 public:
  // A new log starts empty; false, and no log, when it cannot be written.
  // What the previous one held back is written to it first.
  bool Open(const std::string& path);
  // No log from now on, once what it held back is written.
  void Close();
  // The file's path; empty while there is no log. Opened and closed on one
  // thread only; any thread may write.
  const std::string& Path() const { return mPath; }

  // Writes the line, a line feed after it, or holds it past the limits.
  void Write(const std::string& line);
  // Writes the summaries of every line held back (the log's end).
  void WriteHeld();

 private:
  void WriteHeldLocked(bool all);
  void Append(const std::string& line);

  mutable std::mutex mMutex;
  std::string mPath;
  LogFloodGate mGate;
};
