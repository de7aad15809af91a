// Resolving lower-cased texture keys against a mixed-case data folder: every
// texture the game loads goes through this.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "port/os/Paths.h"
#include "port/testing/Headless.h"

namespace {

// Builds the data folder once per process through a function-local static, so every benchmark
// below shares the same 2000 files; the mixed-case folders and the upper-case ".PNG" extension are
// what the lower-cased keys must be matched against.
const std::string& DataFolder() {
  static const std::string app = [] {
    std::string a = port::testing::MakeTempFolder("bench-paths");
    std::filesystem::create_directories(a + "Data/Textures/Level01");
    for (int i = 0; i < 2000; ++i) {
      // The content "x" only makes the file exist.
      std::ofstream(a + "Data/Textures/Level01/Object_" + std::to_string(i) + ".PNG") << "x";
    }
    return a;
  }();
  return app;
}

void BM_ResolveExactPath(benchmark::State& state) {
  port::os::paths::SetApplicationFolder(DataFolder());
  int i = 0;
  for (auto _ : state) {
    // i++ % 2000 cycles through names that all exist, spelled exactly as on disk, as a baseline
    // for the lower-cased case.
    benchmark::DoNotOptimize(port::os::paths::NativePath(
        "Data/Textures/Level01/Object_" + std::to_string(i++ % 2000) + ".PNG"));
  }
}
BENCHMARK(BM_ResolveExactPath);

void BM_ResolveLowerCasedKey(benchmark::State& state) {
  port::os::paths::SetApplicationFolder(DataFolder());
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(port::os::paths::NativePath(
        "data\\textures\\level01\\object_" + std::to_string(i++ % 2000) + ".png"));
  }
}
BENCHMARK(BM_ResolveLowerCasedKey);

void BM_ListFolderWithWildcard(benchmark::State& state) {
  port::os::paths::SetApplicationFolder(DataFolder());
  for (auto _ : state) {
    // One wildcard listing of all 2000 entries per iteration.
    benchmark::DoNotOptimize(port::os::paths::ListFolder("data\\textures\\level01\\*.png"));
  }
}
BENCHMARK(BM_ListFolderWithWildcard);

}  // namespace

BENCHMARK_MAIN();
