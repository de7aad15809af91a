#include <gtest/gtest.h>

#include <string>

#include "port/testing/Headless.h"

namespace {

// The leak checker stops every thread at exit to scan their stacks; a GL
// driver thread still running then can crash it. The run therefore ends
// SDL, and with it the drivers' threads, before the process exits.
class EndOfRun : public ::testing::Environment {
 public:
  void TearDown() override {
    std::string left;
    for (const std::string& name : port::testing::EndHeadlessRun()) left += " " + name;
    if (!left.empty()) ADD_FAILURE() << "Threads still running at the end of the run:" << left;
  }
};

}  // namespace

int main(int argc, char** argv) {
  port::testing::UseHeadlessDefaults();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new EndOfRun);
  return RUN_ALL_TESTS();
}
