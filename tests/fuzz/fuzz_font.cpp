// Font descriptions ("[HGEFONT]" text) and the texts drawn with them. The
// input is a description, optionally followed by a NUL byte and a text; the
// text is measured, drawn, wrapped and stripped of colour codes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hge/CFormat_hgeFont.h"
#include "hge/HGE.h"
#include "hge/hgeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One kernel reference for the whole run, so it is not rebuilt per input.
  static HGE* kernel = CreateEngine(ENGINE_VERSION);
  (void)kernel;

  std::string input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string description = input.substr(0, nul);
  std::string text = nul == std::string::npos ? input : input.substr(nul + 1);
  text = text.c_str();  // up to the next NUL

  hgeFont font(static_cast<uint32_t>(description.size()), description.data(), "fuzz\\font.fnt",
               0);
  font.justifyWidth = 120;
  for (int align : {HGETEXT_LEFT, HGETEXT_RIGHT, HGETEXT_CENTER}) font.Render(50, 50, align, text.c_str());
  font.GetStringWidth(text.c_str(), true);
  font.CountWrappedLines(80, text.c_str());
  font.PrintFormattedInBox(0, 0, 80, 60, HGETEXT_CENTER | HGETEXT_MIDDLE, text.c_str());
  font.PrintFormatted(0, 0, HGETEXT_LEFT, text.c_str());

  CFormat_hgeFont formatted("fuzz/none.fnt");
  formatted.StripFormatting(text.c_str());
  formatted.Render(10, 10, HGETEXT_CENTER, text.c_str());
  formatted.GetStringWidth(text.c_str(), false);
  return 0;
}
