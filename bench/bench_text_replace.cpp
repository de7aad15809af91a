// Replacing every occurrence of a short text in a long one, as the log
// turns a row into plain text for stderr (16 KB of '&' and '<' escaped,
// then read back) and a string table turns the "\n" of a cell into line
// breaks. The cost per byte should not grow with the text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/GameLog.h"
#include "platform/ReplaceAll.h"

namespace {

std::string Repeated(const std::string& piece, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void BM_LogRowToPlainText(benchmark::State& state) {
  const std::string row = GameLog::Escape(Repeated("&<", static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    std::string text = row;
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "&amp;", "&");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}
BENCHMARK(BM_LogRowToPlainText)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond);

void BM_LineBreakEscapes(benchmark::State& state) {
  const std::string cell = Repeated("\\n", static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::string text = cell;
    ReplaceAll(text, "\\n", "\n");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cell.size()));
}
BENCHMARK(BM_LineBreakEscapes)->Arg(16384)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
