#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "port/services.h"

namespace port::testing {

// Collects the platform layer's log lines while it lives, then puts the
// previous sink back.
class LogCapture {
 public:
  LogCapture() : saved_(CurrentLogSink()) {
    SetLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { SetLogSink(saved_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines that contain the text.
  int Count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  std::vector<std::string> lines;

 private:
  LogSink saved_;
};

}  // namespace port::testing
