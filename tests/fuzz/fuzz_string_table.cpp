// String tables in both forms: the input read as an "[HGESTRINGTABLE]" text
// (through the kernel, from memory) and as CSV rows (from a file), each into
// the string table with its built-in texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "resources/CCSVData.h"
#include "resources/CStringTable.h"
#include "resources/hgeStringTable.h"
#include "tests/hge/draw/RecordingHGE.cpp"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static drawtest::RecordingHGE* kernel = new drawtest::RecordingHGE();
  static const std::string folder = port::testing::MakeTempFolder("fuzz-strings");

  const std::string input(reinterpret_cast<const char*>(data), size);
  kernel->files["strings.txt"] = input;
  kernel->log.clear();

  CStringTable text;
  text.Load("strings.txt");
  Check(text.HasString("WARNING"));
  text.GetString("END_OF_STRINGS");

  const std::string csvPath = folder + "strings.csv";
  if (FILE* f = port::os::paths::OpenFile(csvPath, "wb")) {
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  }
  CStringTable csv;
  csv.Load(csvPath);
  Check(csv.HasString("ERRORS"));
  // No key of either form can hold a line break.
  Check(csv.GetString("no\nkey") == "$ NO STRING $no\nkey");
  Check(text.GetString("no\nkey") == "$ NO STRING $no\nkey");

  CCSVData cells;
  cells.SetSeparator(',');
  cells.SetQuote('\'');
  cells.Load(csvPath);
  for (size_t row = 0; row < cells.GetRowCount(); ++row) cells.GetCell(row, cells.GetColumnCount());
  return 0;
}
