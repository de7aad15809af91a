/*
 * Gathers system information from text files under a configurable proc root, and from the
 * environment, gethostname and SDL. The readers load a whole file into a string and pass it to the
 * parse functions, which split "key: value" lines and keep only the keys they know, so tests can
 * feed them fixture text. On x86 the compiler's runtime CPU checks override the CPU feature flags
 * read from cpuinfo. Power maps SDL's state and percentage through PowerValue.
 */
#include "port/os/posix/ProcSystemInfo.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace port::os::posix {

namespace {

// A missing or unreadable file gives an empty string, which the parsers read as having no fields.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Trim(const std::string& s) {
  // Only spaces, tabs and carriage returns are trimmed; an all-blank string becomes empty.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "key<tabs>: value" lines; false for other lines.
bool SplitField(const std::string& line, std::string& key, std::string& value) {
  // The split is at the first colon, so a value that itself contains colons stays whole.
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  key = Trim(line.substr(0, colon));
  value = Trim(line.substr(colon + 1));
  return true;
}

// Leading decimal digits, with no locale involved.
uint64_t LeadingNumber(const std::string& s) {
  uint64_t n = 0;
  for (char c : s) {
    // Parsing stops at the first non-digit, so "2400.123" gives 2400, and a value that starts with
    // a non-digit gives 0.
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

}  // namespace

CpuInfo ParseCpuInfo(const std::string& text) {
  CpuInfo cpu;
  std::istringstream in(text);
  std::string line, key, value;
  bool seenProcessor = false;
  while (std::getline(in, line)) {
    if (!SplitField(line, key, value)) continue;
    if (key == "processor") {
      // Processor blocks start with a "processor" line, so the second such key ends the first
      // processor's block.
      if (seenProcessor) break;  // the first processor only
      seenProcessor = true;
    } else if (key == "vendor_id" && cpu.vendor.empty()) {
      cpu.vendor = value;
    } else if (key == "model name" && cpu.modelName.empty()) {
      cpu.modelName = value;
    } else if (key == "cpu MHz" && cpu.mhz == 0) {
      // "2400.000" becomes 2400; while the reading is 0, a later "cpu MHz" line may still set it.
      cpu.mhz = static_cast<int>(LeadingNumber(value));
    } else if (key == "flags") {
      std::istringstream flags(value);
      std::string f;
      while (flags >> f) {
        if (f == "mmx") cpu.mmx = true;
        else if (f == "sse") cpu.sse = true;
        else if (f == "sse2") cpu.sse2 = true;
        else if (f == "pni") cpu.sse3 = true;
        else if (f == "3dnow") cpu.threeDNow = true;
      }
    }
  }
  return cpu;
}

MemoryStatus ParseMemInfo(const std::string& text) {
  uint64_t total = 0, avail = 0, freeMem = 0, buffers = 0, cached = 0, swapTotal = 0, swapFree = 0;
  bool haveAvail = false;
  std::istringstream in(text);
  std::string line, key, value;
  while (std::getline(in, line)) {
    if (!SplitField(line, key, value)) continue;
    // Every known key is counted in kB, so "MemTotal: 16384 kB" gives 16777216 bytes.
    const uint64_t bytes = LeadingNumber(value) * 1024;  // the file counts kB
    if (key == "MemTotal") total = bytes;
    else if (key == "MemAvailable") avail = bytes, haveAvail = true;
    else if (key == "MemFree") freeMem = bytes;
    else if (key == "Buffers") buffers = bytes;
    else if (key == "Cached") cached = bytes;
    else if (key == "SwapTotal") swapTotal = bytes;
    else if (key == "SwapFree") swapFree = bytes;
  }
  // Without MemAvailable, the available figure is estimated as free memory plus buffers plus
  // cache.
  if (!haveAvail) avail = freeMem + buffers + cached;  // kernels before 3.14
  // Clamping keeps total - avail from wrapping below zero in the load figure.
  if (avail > total) avail = total;
  MemoryStatus m;
  m.totalPhys = total;
  m.availPhys = avail;
  m.totalPageFile = total + swapTotal;
  m.availPageFile = avail + swapFree;
  // The percentage of physical memory in use, truncated: 8 GiB in total with 2 GiB available gives
  // 75. An empty meminfo gives 0 instead of dividing by zero.
  m.memoryLoad = total ? static_cast<int>((total - avail) * 100 / total) : 0;
  return m;
}

std::string LanguageNameFromLocale(const std::string& locale) {
  // The language code ends at the first '_', '.' or '@', so "de@euro" and "de.UTF-8" both give
  // "de".
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  // The C and POSIX locales, and an unset locale, count as English.
  if (code.empty() || code == "C" || code == "POSIX") return "English";
  static const struct {
    const char* code;
    const char* name;
  } kNames[] = {
      {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},
      {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
      {"es", "Spanish"},    {"et", "Estonian"},   {"fi", "Finnish"},    {"fr", "French"},
      {"he", "Hebrew"},     {"hr", "Croatian"},   {"hu", "Hungarian"},  {"id", "Indonesian"},
      {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
      {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
      {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
  };
  for (const auto& n : kNames) {
    if (code == n.code) return n.name;
  }
  // Codes missing from the table come back as they are: "xx_YY" gives "xx".
  return code;
}

int PowerValue(int state, int percent) {
  switch (state) {
    // A negative percentage on battery becomes 255.
    case SDL_POWERSTATE_ON_BATTERY: return percent < 0 ? 255 : percent;
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED: return -1;
  }
  // Any other state, including having no battery or an unknown state, gives -2.
  return -2;
}

std::string ProcSystemInfo::ComputerName() {
  char name[256] = {};
  // The buffer starts zeroed and one byte is held back, so the name stays terminated even when
  // gethostname truncates it without a terminator.
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

std::string ProcSystemInfo::LanguageName() {
  // The system's default, not a per-category override.
  for (const char* var : {"LC_ALL", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageNameFromLocale(v);
  }
  // When neither variable is set, the empty locale gives "English".
  return LanguageNameFromLocale("");
}

CpuInfo ProcSystemInfo::Cpu() {
  CpuInfo cpu = ParseCpuInfo(ReadText(procRoot_ + "/cpuinfo"));
#if defined(__i386__) || defined(__x86_64__)
  // On x86 the processor's own answers replace the cpuinfo flags for MMX through SSE3, while
  // 3DNow! keeps the parsed value.
  __builtin_cpu_init();
  cpu.mmx = __builtin_cpu_supports("mmx");
  cpu.sse = __builtin_cpu_supports("sse");
  cpu.sse2 = __builtin_cpu_supports("sse2");
  cpu.sse3 = __builtin_cpu_supports("sse3");
#endif
  return cpu;
}

MemoryStatus ProcSystemInfo::Memory() { return ParseMemInfo(ReadText(procRoot_ + "/meminfo")); }

PowerStatus ProcSystemInfo::Power() {
  int seconds = 0, percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(&seconds, &percent);
  PowerStatus p;
  p.value = PowerValue(state, percent);
  return p;
}

// No Windows version to report.
OsVersion ProcSystemInfo::Version() { return OsVersion{}; }

}  // namespace port::os::posix
