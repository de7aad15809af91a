// Every sanitized program ends with the leak checker's scan of its threads;
// that scan must not crash on where a late-loaded library's thread-local
// block happens to lie.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECK_AT_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LEAK_CHECK_AT_EXIT 1
#endif

namespace {

struct ExitedProgram {
  int status = -1;
  std::string output;
};

// Runs the helper with the allocator reusing freed chunks at once, so that
// the helper can choose where the block lands.
ExitedProgram RunLeakCheckHelper() {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited && *inherited ? std::string(inherited) + ":" : "";
  options += "detect_leaks=1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
  const std::string command = "ASAN_OPTIONS='" + options + "' '" LEAK_CHECK_PROGRAM "' '" LATE_THREAD_LOCALS "' 2>&1";
  ExitedProgram result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char chunk[512];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, got);
  result.status = pclose(pipe);
  return result;
}

TEST(LeakCheckAtExit, ScansAThreadLocalBlockStartingJustPastAPageBoundary) {
#ifndef LEAK_CHECK_AT_EXIT
  GTEST_SKIP() << "not a sanitized build";
#endif
  const ExitedProgram run = RunLeakCheckHelper();
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  ASSERT_NE(WEXITSTATUS(run.status), 3) << "the block could not be put past a page boundary:\n" << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

}  // namespace
