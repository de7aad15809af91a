#include "Kestrum/Core/ScriptConsole.h"

#include <deque>

namespace Kestrum {
namespace {

// As many lines as the console shows.
constexpr std::size_t kKeptLines = 25;

struct Link {
  IScriptConsole* console = nullptr;
  std::deque<std::string> kept;
  bool revealWanted = false;
};

Link& TheLink() {
  static Link link;
  return link;
}

}  // namespace

void InstallScriptConsole(IScriptConsole* console) {
  Link& link = TheLink();
  link.console = console;
  if (console == nullptr) return;
  std::deque<std::string> kept;
  kept.swap(link.kept);
  for (const std::string& line : kept) console->AddLine(line);
  if (link.revealWanted) {
    link.revealWanted = false;
    console->Reveal();
  }
}

void ScriptConsoleAddLine(const std::string& line) {
  Link& link = TheLink();
  if (link.console != nullptr) {
    link.console->AddLine(line);
    return;
  }
  link.kept.push_back(line);
  if (link.kept.size() > kKeptLines) link.kept.pop_front();
}

void ScriptConsoleReveal() {
  Link& link = TheLink();
  if (link.console != nullptr) link.console->Reveal();
  else link.revealWanted = true;
}

}  // namespace Kestrum
