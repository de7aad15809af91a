#pragma once
#include <mutex>
#include <string>
#include <vector>

// The HTML game log "Log.html" in the save folder: one start block of system
// information per game start (the latest few are kept) and one time-stamped,
// coloured row per message. The footer is rewritten after every row, so the
// file is valid HTML whenever the game stops.
class GameLog {
 public:
  static GameLog& Instance();

  // The process uses Instance(); a test may build its own log.
  GameLog();

  void Info(const std::string& text);
  void Debug(const std::string& text);
  void Error(const std::string& text);
  void Warning(const std::string& text);

  // Folder the log lives in (the save folder, ending in a separator).
  void SetFolder(const std::string& folder);
  // Rewrites the file: the kept earlier start blocks, then a new one.
  void StartSession();
  std::string MakeHeader() const;

  const std::string& Path() const { return mPath; }
  // The folder of the log: the save folder the engine handed over.
  std::string Folder() const;

 private:
  void WriteRow(const std::string& levelPrefix, const std::string& text);
  void StartSessionLocked();
  void AppendRow(const std::string& row);
  std::string MakeStartBlock() const;

  std::string mPath;
  std::string mFooter;
  std::string mStartStamp;
  bool mSessionStarted = false;
  // Rows written before the folder is known; they follow the start block.
  std::vector<std::string> mPendingRows;
  std::mutex mMutex;
};
