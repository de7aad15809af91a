#pragma once
// The settings of app.ini ("SYSTEM" section) that give the scripts their
// limits. Only an explicit 0 turns a limit off, where it can be turned off:
// any other value that is not a number in the limit's range would turn the
// guard off (or make it useless) without a word, so it takes the default and
// leaves a Warning row naming the setting and its value.
#include <optional>
#include <string>

class HGE;

namespace Kestrum {

struct LimitSetting {
  const char* key;
  const char* unit;  // for the Warning row, in the plural
  double defaultValue;
  double minimum;
  double maximum;
  bool zeroTurnsOff;
};

// "ScriptTimeLimit", in seconds.
extern const LimitSetting kScriptTimeLimit;
// "ScriptMemoryLimit", in megabytes.
extern const LimitSetting kScriptMemoryLimit;
// "ScriptWatchdogGrace", in seconds: what the watchdog allows past the time
// limit, after a request to end and for the game's end. It cannot be turned
// off: a game stuck in a call would then ignore every request to end.
extern const LimitSetting kScriptWatchdogGrace;

// The value for the setting's text (none: the key is missing, which takes
// the default without a word): 0 for an explicit 0 where that turns the
// limit off, the number when it is in range, else the default, an empty
// text included.
double ChooseLimitValue(const LimitSetting& setting, const std::optional<std::string>& text);
double ReadLimitSetting(HGE& hge, const LimitSetting& setting);

}  // namespace Kestrum
