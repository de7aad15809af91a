// The ini reader and writer on any text: reading never fails, and a value
// written under a sane name reads back while other keys keep their values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniText.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string SaneValue(const std::string& text) {
  std::string value;
  for (char c : text.substr(0, 40)) {
    if (c > ' ' && c < 127 && c != '"' && c != '\'') value += c;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IniText ini(text);
  std::string before, value;
  const bool hadOther = ini.Get("OTHER", "Key", before);
  ini.Get("SYSTEM", "Windowed", value);

  const std::string written = SaneValue(text);
  ini.Set("system", "windowed", written);
  Check(ini.Get("SYSTEM", "Windowed", value) && value == written);
  std::string after;
  Check(ini.Get("OTHER", "Key", after) == hadOther && after == before);

  // What is written reads back the same after a trip through the text.
  const IniText again(ini.Text());
  Check(again.Get("SYSTEM", "Windowed", value) && value == written);
  Check(again.Get("OTHER", "Key", after) == hadOther && after == before);
  return 0;
}
