/*
 * A test IShell that records each Open target and each StartProcess program and arguments pair in
 * call order; both return the one result flag, so setting it false fails both.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "port/os/Shell.h"

namespace port::os::fake {

class RecordingShell : public IShell {
 public:
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return result;
  }
  bool StartProcess(const std::string& program, const std::string& arguments) override {
    started.emplace_back(program, arguments);
    return result;
  }
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> started;
  bool result = true;
};

}  // namespace port::os::fake
