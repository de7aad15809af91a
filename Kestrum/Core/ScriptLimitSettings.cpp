#include "Kestrum/Core/ScriptLimitSettings.h"

#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "hge/HGE.h"
#include "platform/GameLog.h"
#include "platform/NumberText.h"

namespace Kestrum {

// Below a second the ordinary work of a call (a level loading its pictures
// on a slow machine) would be ended; past an hour the guard never acts for a
// player, who takes the game for hung long before.
const LimitSetting kScriptTimeLimit = {"ScriptTimeLimit", "seconds", ScriptLimits::kDefaultTimeBudget, 1.0, 3600.0,
                                      true};
// Below 16 megabytes the engine's bindings and the game's scripts do not
// fit, so every call would fail for want of memory; past a terabyte no
// machine has the memory the cap would guard, and the byte count could
// overflow.
const LimitSetting kScriptMemoryLimit = {"ScriptMemoryLimit", "megabytes",
                                         static_cast<double>(ScriptLimits::kDefaultMemoryLimitMb), 16.0, 1048576.0,
                                         true};

// Under a second a busy machine's ordinary pause would end the game (0 would
// end every game asked to end); past an hour a player has long taken it for
// hung, and infinity would keep the watchdog from ever acting.
const LimitSetting kScriptWatchdogGrace = {"ScriptWatchdogGrace", "seconds", ScriptWatchdog::kDefaultGrace, 1.0,
                                           3600.0, false};

namespace {

std::string Shown(double value) {
  return FormatFixed(value, value == static_cast<double>(static_cast<long long>(value)) ? 0 : 3);
}

}  // namespace

double ChooseLimitValue(const LimitSetting& setting, const std::optional<std::string>& given) {
  if (!given) return setting.defaultValue;
  const std::string& text = *given;
  double value = 0.0;
  if (ParseWholeNumber(text, value) &&
      ((value == 0.0 && setting.zeroTurnsOff) || (value >= setting.minimum && value <= setting.maximum))) {
    return value;
  }
  GameLog::Instance().Warning("The setting " + std::string(setting.key) + "=" + text + " is not a number of " +
                              setting.unit + " from " + Shown(setting.minimum) + " to " + Shown(setting.maximum) +
                              (setting.zeroTurnsOff ? ", nor 0 for no limit" : "") + "; the default " +
                              Shown(setting.defaultValue) + " is used");
  return setting.defaultValue;
}

double ReadLimitSetting(HGE& hge, const LimitSetting& setting) {
  // No line of the file holds a line break: this default says the key is
  // missing.
  static const char kMissing[] = "\n";
  const std::string text = hge.ReadIniString("SYSTEM", setting.key, kMissing);
  return ChooseLimitValue(setting, text == kMissing ? std::nullopt : std::optional<std::string>(text));
}

}  // namespace Kestrum
