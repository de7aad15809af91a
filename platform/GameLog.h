#pragma once
#include <string>

// The HTML game log "Log.html" in the save folder: one start block of system
// information per game start (the latest few are kept) and one time-stamped,
// coloured row per message. The footer is rewritten after every row, so the
// file is valid HTML whenever the game stops.
class GameLog {
 public:
  static GameLog& Instance();

  void Info(const std::string& text);
  void Debug(const std::string& text);
  void Error(const std::string& text);
  void Warning(const std::string& text);

  // Folder the log lives in (the save folder, ending in a separator).
  void SetFolder(const std::string& folder);
  // Rewrites the file: the kept earlier start blocks, then a new one.
  void StartSession();
  std::string MakeHeader() const;

 private:
  GameLog();
  void WriteRow(const std::string& levelPrefix, const std::string& text);

  std::string mPath;
  std::string mFooter;
  std::string mStartStamp;
};
