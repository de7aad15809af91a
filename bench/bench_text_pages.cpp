// A text entity cutting a text into pages (ExplodeText) as its length grows:
// short sentences that all fit one big page, and the same on boxes of no
// limit at all (infinite and NaN sizes). The cost per byte should not grow
// with the text.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "Kestrum/Engine/CTextEntity.h"
#include "hge/HGE.h"
#include "port/services.h"
#include "port/testing/Headless.h"
#include "resources/CResourceManager.h"

namespace {

// A font whose printable glyphs are all 10 wide and 20 high.
std::string WriteEvenFont() {
  const std::string folder = port::testing::MakeTempFolder("pages");
  std::string description = "[HGEFONT]\nBitmap = sheet.png\n";
  for (int c = 32; c < 127; ++c) {
    char line[64];
    std::snprintf(line, sizeof line, "Char=%X,%d,0,10,20,0,0\n", c, c * 16);
    description += line;
  }
  std::ofstream(folder + "even.fnt") << description;
  std::ofstream(folder + "sheet.png") << "";
  return folder + "even.fnt";
}

class Pages {
 public:
  Pages() {
    port::testing::UseHeadlessDefaults();
    port::InstallRealServices();
    mKernel = CreateEngine(ENGINE_VERSION);
    mText.SetFont(WriteEvenFont());
  }
  ~Pages() {
    Kestrum::CResourceManager::GetInstance().Clear();
    mKernel->Release();
  }
  const Kestrum::CTextEntity& Text() const { return mText; }

 private:
  HGE* mKernel;
  Kestrum::CTextEntity mText;
};

void CutIntoPages(benchmark::State& state, float width, float height) {
  static Pages pages;
  std::string text;
  while (text.size() + 3 <= static_cast<size_t>(state.range(0))) text += "a. ";
  size_t count = 0;
  for (auto _ : state) count += pages.Text().ExplodeText(text, width, height).size();
  benchmark::DoNotOptimize(count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_OneBigPage(benchmark::State& state) { CutIntoPages(state, 100000, 100000); }
void BM_InfiniteBox(benchmark::State& state) {
  CutIntoPages(state, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
}
void BM_NaNBox(benchmark::State& state) { CutIntoPages(state, std::nanf(""), std::nanf("")); }
BENCHMARK(BM_OneBigPage)->Arg(1000)->Arg(8190)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfiniteBox)->Arg(1000)->Arg(8190)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaNBox)->Arg(1000)->Arg(8190)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
