/*
 * Starts desktop handlers and programs without a shell. Open and StartProcess screen their targets
 * with IsWindowsProgram, turn local paths into native ones and pass an argv to the injected
 * spawner, which is SpawnDetached by default. SpawnDetached spawns through PATH with default
 * SIGPIPE and SIGXFSZ actions and leaves a detached thread to reap the child.
 */
#include "port/os/posix/SpawnShell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "port/os/Paths.h"
#include "port/os/posix/ChildSignals.h"
#include "port/services.h"

extern char** environ;

namespace port::os::posix {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "http://...", "mailto:..."; a single letter before ':' is a drive, not a scheme.
std::string Scheme(const std::string& target) {
  size_t colon = target.find(':');
  // colon < 2 rejects a drive such as "C:\dir" as well as a leading ':'; an empty scheme means the
  // target is treated as a path.
  if (colon == std::string::npos || colon < 2) return std::string();
  for (size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    // Any character before the colon other than a letter, digit, '+', '-' or '.' means there is no
    // scheme, so "a/b:c" is a path.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) {
      return std::string();
    }
  }
  return Lower(target.substr(0, colon));
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow argv's buffers, which stay alive for the whole call; the array ends with
  // the null entry that exec needs.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  short flags = 0;
  GiveChildDefaultWriteSignals(attributes, flags);
  posix_spawnattr_setflags(&attributes, flags);
  pid_t pid = 0;
  // posix_spawnp returns its error code instead of setting errno, hence strerror(rc).
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    Log(LogLevel::Warning, "Can't start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  // Each started child gets its own waiting thread, so it does not linger as a zombie; the wait is
  // retried only on EINTR.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool IsWindowsProgram(const std::string& target) {
  std::string t = target;
  // Windows ignores trailing dots and spaces in file names.
  while (!t.empty() && (t.back() == '.' || t.back() == ' ')) t.pop_back();
  const size_t slash = t.find_last_of("/\\");
  const size_t dot = t.rfind('.');
  // With no dot, or with the last dot inside a folder name as in "dir.exe/file", there is no
  // extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  static const char* const kExtensions[] = {"exe", "com", "bat", "cmd", "scr",
                                            "pif", "msi", "cpl", "lnk"};
  // Extensions compare without regard to case: "SETUP.EXE. " counts as a program once the trailing
  // dot and space are trimmed.
  const std::string ext = Lower(t.substr(dot + 1));
  for (const char* e : kExtensions) {
    if (ext == e) return true;
  }
  return false;
}

bool SpawnShell::Open(const std::string& target) {
  if (target.empty()) return false;
  const std::string scheme = Scheme(target);
  // A web address naming a program is a download; a file is not opened.
  if ((scheme.empty() || scheme == "file") && IsWindowsProgram(target)) {
    Log(LogLevel::Warning, "Refused to start a Windows program: " + target);
    return false;
  }
  // Only targets without a scheme go through NativePath; addresses, including file: ones, are
  // passed on unchanged.
  const std::string argument = scheme.empty() ? paths::NativePath(target) : target;
  return spawn_({"xdg-open", argument});
}

bool SpawnShell::StartProcess(const std::string& program, const std::string& arguments) {
  if (program.empty()) return false;
  if (IsWindowsProgram(program)) {
    Log(LogLevel::Warning, "Refused to start a Windows program: " + program);
    return false;
  }
  std::vector<std::string> argv{paths::NativePath(program)};
  // The arguments stay a single argv element: "a b" reaches the program as one argument, not two.
  if (!arguments.empty()) argv.push_back(arguments);
  return spawn_(argv);
}

}  // namespace port::os::posix
