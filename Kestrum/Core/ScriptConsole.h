#pragma once
// The script host's way to the developer console. Script errors become
// console lines and bring the console up; the console installs itself here
// once it exists and removes itself (with nullptr) before it goes. A line
// reported while none is installed makes the developer console.
//
// A script can fail before the console can exist (the constants script runs
// before there is an entity manager) or after (entities deleted with the
// manager), so lines reported then are kept, the latest ones only, and handed
// to the next console installed, which is then shown.
#include <string>

namespace Kestrum {

class IScriptConsole {
 public:
  virtual ~IScriptConsole() = default;
  virtual void AddLine(const std::string& line) = 0;
  // Makes the console visible and lets it run.
  virtual void Reveal() = 0;
};

void InstallScriptConsole(IScriptConsole* console);
void ScriptConsoleAddLine(const std::string& line);
void ScriptConsoleReveal();

}  // namespace Kestrum
