#include "Kestrum/Core/ScriptConsole.h"

#include <deque>

#include "Kestrum/Core/CConsole.h"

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

// The installed console; when there is none, the developer console is made
// now if it can be (it installs itself).
IScriptConsole* Console(Link& link) {
  if (link.console == nullptr) CConsole::Instance();
  return link.console;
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
  if (IScriptConsole* console = Console(link)) {
    console->AddLine(line);
    return;
  }
  link.kept.push_back(line);
  if (link.kept.size() > kKeptLines) link.kept.pop_front();
}

void ScriptConsoleReveal() {
  Link& link = TheLink();
  if (IScriptConsole* console = Console(link)) console->Reveal();
  else link.revealWanted = true;
}

}  // namespace Kestrum
