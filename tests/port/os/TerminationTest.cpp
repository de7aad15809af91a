// Requests to end the program: the signals that make one, the waits they
// wake, and a message box's program taken away when one comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "port/os/DisplayLoss.h"
#include "port/os/Termination.h"
#include "port/os/posix/WaitForProgram.h"
#include "port/testing/Headless.h"

namespace port::os {
namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

class TerminationTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetTerminationRequests(); }
  void TearDown() override { ForgetTerminationRequests(); }
};

// The handlers stay for the rest of this test program only while the case
// runs: a signal from outside must still end the test program.
TEST_F(TerminationTest, EachSignalFromOutsideIsARequest) {
  struct sigaction before[3];
  const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 3; ++i) {
    sigaction(signals[i], nullptr, &before[i]);
    signal(signals[i], SIG_DFL);  // as a desktop starts the game
  }
  HandleTerminationSignals();
  EXPECT_FALSE(Readable(TerminationWakeDescriptor()));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(signals[i]);
    raise(signals[i]);
    EXPECT_EQ(TerminationRequests(), static_cast<unsigned>(i + 1));
    EXPECT_EQ(TerminationSignal(), signals[i]);
    EXPECT_TRUE(Readable(TerminationWakeDescriptor()));
  }
  ForgetTerminationRequests();
  EXPECT_EQ(TerminationSignal(), 0);
  EXPECT_FALSE(Readable(TerminationWakeDescriptor()));

  // Started under nohup: SIGHUP is left ignored.
  signal(SIGHUP, SIG_IGN);
  HandleTerminationSignals();
  raise(SIGHUP);
  EXPECT_EQ(TerminationRequests(), 0u);
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &before[i], nullptr);
}

TEST_F(TerminationTest, AProgramIsWaitedForUntilItEnds) {
  using posix::ProgramEnd;
  using posix::WaitForProgram;
  EXPECT_EQ(WaitForProgram({"/bin/sh", "-c", "sleep 0.2; exit 0"}), ProgramEnd::Succeeded);
  EXPECT_EQ(WaitForProgram({"/bin/sh", "-c", "exit 1"}), ProgramEnd::Failed);
  EXPECT_EQ(WaitForProgram({"/no/such/program"}), ProgramEnd::Failed);
  EXPECT_EQ(TerminationRequests(), 0u);
}

// The stand-in for a box's program starts a child of its own, as SDL does to
// show its box; both hold the write end of a pipe, which reads as ended once
// both are gone.
TEST_F(TerminationTest, ARequestTakesTheWaitedForProgramAwayWithWhatItStarted) {
  const std::string folder = testing::MakeTempFolder("box");
  const std::string shown = folder + "shown";
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  const std::string script = "sleep 600 & touch '" + shown + "'; wait";

  // The request comes while the box is open, as a signal would.
  std::thread player([&] {
    while (access(shown.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    RequestTermination(SIGTERM);
  });
  const auto end = posix::WaitForProgram({"/bin/sh", "-c", script});
  player.join();
  close(pipeEnds[1]);

  EXPECT_EQ(end, posix::ProgramEnd::Interrupted);
  pollfd gone{pipeEnds[0], POLLIN, 0};
  ASSERT_EQ(poll(&gone, 1, 10000), 1) << "the program's own child is still running";
  char byte;
  EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0);
  close(pipeEnds[0]);
}

std::string gMarker;

void WriteMarker() {
  const int fd = open(gMarker.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  (void)!write(fd, "saved\n", 6);
  close(fd);
}

// The handler saves once, even when saving meets the lost display again, and
// the process ends with status 1 without going back into the display's calls.
TEST(DisplayLossDeathTest, TheHandlerSavesOnceAndTheProcessEnds) {
  gMarker = testing::MakeTempFolder("display") + "saved";
  EXPECT_EXIT(
      {
        SetDisplayLostHandler([] {
          WriteMarker();
          EndOnLostDisplay();
        });
        EndOnLostDisplay();
      },
      ::testing::ExitedWithCode(1), "");
  char text[16] = {};
  const int fd = open(gMarker.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0) << "the handler did not run";
  EXPECT_EQ(read(fd, text, sizeof text - 1), 6);
  close(fd);
  EXPECT_STREQ(text, "saved\n");
}

}  // namespace
}  // namespace port::os
