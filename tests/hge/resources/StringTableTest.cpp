/*
 * Tests three table readers. hgeStringTable parses the [HGESTRINGTABLE] text form. CStringTable
 * adds built-in default texts, the completeness mark END_OF_STRINGS and a CSV form. CCSVData
 * splits lines into cells. Text files are put in the kernel's memory, while CSV files are written
 * under the fixture's temporary application folder with WriteFile and loaded by full path. Each
 * text-form case is checked on its answers, its entry count and its exact log lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "resources/CCSVData.h"
#include "resources/CStringTable.h"
#include "resources/hgeStringTable.h"
#include "tests/hge/resources/ResourceTestKernel.h"

namespace {

using resource_test::ResourceTest;
using Texts = std::map<std::string, std::string>;

const char kIncorrect[] = "String table t.txt has incorrect format.";
std::vector<std::string> Incorrect(int line, const std::string& what) {
  return {kIncorrect, "String table t.txt, line " + std::to_string(line) + ": " + what};
}

struct TextFormCase {
  const char* what;
  std::string file;
  Texts texts;  // every entry the table must answer
  size_t entries;  // hidden ones included
  std::vector<std::string> log;
};

TEST_F(ResourceTest, TextFormTables) {
  const std::string header = "[HGESTRINGTABLE]\n";
  const TextFormCase cases[] = {
      {"entries, comments and escapes",
       header +
           "; a comment = \"not an entry\"\n"
           "  ; an indented comment\n"
           "A=\"plain\"\n"
           "B  =   \"two\\nlines\"\n"
           "C = \"He said \\\"hi\\\" \\\\ done\\q\"\n"
           "WRAPPED = \"written over   \r\n        two lines\"\n"
           "EMPTY = \"\"\n",
       {{"A", "plain"}, {"B", "two\nlines"}, {"C", "He said \"hi\" \\ doneq"}, {"WRAPPED", "written over two lines"},
        {"EMPTY", ""}},
       5,
       {}},
      {"byte-order mark", "\xEF\xBB\xBF" + header + "K = \"v\"\n", {{"K", "v"}}, 1, {}},
      {"later definition wins", header + "K = \"first\"\nK = \"second\"\n", {{"K", "second"}}, 2, {}},
      {"bad header", "[STRINGTABLE]\nK = \"v\"\n", {}, 0, Incorrect(1, "[HGESTRINGTABLE] expected.")},
      {"missing '=' keeps what came before", header + "A = \"a\"\nB \"b\"\nC = \"c\"\n", {{"A", "a"}}, 1,
       Incorrect(3, "'=' expected after a name.")},
      {"value without quotes", header + "A = \"a\"\n\nB =\n b\n", {{"A", "a"}}, 1,
       Incorrect(5, "a text in double quotes expected after '='.")},
      {"header alone", "[HGESTRINGTABLE]", {}, 0, {}},
      {"ends inside a name", header + "A = \"a\"\nDANGLING", {{"A", "a"}}, 1, {}},
      {"ends inside a text", header + "A = \"unfinished", {{"A", "unfinished"}}, 1, {}},
      {"zero byte ends the text", header + "A = \"a\"\n" + std::string(1, '\0') + "B = \"b\"\n", {{"A", "a"}}, 1, {}},
  };
  for (const TextFormCase& c : cases) {
    kernel.log.clear();
    kernel.AddFile("t.txt", c.file);
    hgeStringTable table("t.txt");
    // GetCount counts definitions, so the 'later definition wins' case has two entries for one
    // key.
    EXPECT_EQ(table.GetCount(), c.entries) << c.what;
    for (const auto& entry : c.texts) {
      const char* text = table.GetString(entry.first.c_str());
      ASSERT_NE(text, nullptr) << c.what << ": " << entry.first;
      EXPECT_EQ(text, entry.second) << c.what;
    }
    EXPECT_EQ(kernel.log, c.log) << c.what;
  }
  // All ten tables have given their files back to the kernel.
  EXPECT_EQ(kernel.openResources, 0);
}

// Names are cut to 64 characters and texts to 8191. The overlong entry is kept under its cut name,
// the full name finds nothing, and parsing goes on to NEXT.
TEST_F(ResourceTest, TextFormKeepsNamesAndTextsWithinTheirLimits) {
  const std::string longName(100, 'N');
  const std::string longText(20000, 't');
  kernel.AddFile("t.txt", "[HGESTRINGTABLE]\n" + longName + " = \"" + longText + "\"\nNEXT = \"ok\"\n");
  hgeStringTable table("t.txt");
  const char* text = table.GetString(longName.substr(0, 64).c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), longText.substr(0, 8191));
  EXPECT_EQ(table.GetString(longName.c_str()), nullptr);
  EXPECT_STREQ(table.GetString("NEXT"), "ok");
}

// Get turns the returned text into a std::string so that it can be compared.
class StringTableTest : public ResourceTest {
 protected:
  // The table's answers for a few keys.
  static std::string Get(const CStringTable& t, const char* key) { return t.GetString(key); }
};

TEST_F(StringTableTest, CompletenessDefaultsAndMissingKeys) {
  kernel.AddFile("whole.txt",
                 "[HGESTRINGTABLE]\nTITLE_SE = \"Game\"\nEND_OF_STRINGS = \"\"\nWARNING = \"Careful!\"\n");
  CStringTable table;
  table.Load("whole.txt");
  EXPECT_FALSE(table.IsCorrupted()) << "END_OF_STRINGS counts wherever it stands";
  EXPECT_EQ(Get(table, "TITLE_SE"), "Game");
  EXPECT_EQ(Get(table, "WARNING"), "Careful!") << "a loaded text beats the default";
  // ERRORS and FORCING_WINDOW are not in the file; they come from the built-in defaults.
  EXPECT_EQ(Get(table, "ERRORS"), "Error!");
  EXPECT_EQ(Get(table, "FORCING_WINDOW"),
            "Your screen resolution is not supported for full screen game mode.\nGame will be automatically "
            "switched to window.");
  // A key with neither a text nor a default answers with '$ NO STRING $' followed by the key, and
  // HasString returns false for it.
  EXPECT_EQ(Get(table, "MISSING_KEY"), "$ NO STRING $MISSING_KEY");
  EXPECT_FALSE(table.HasString("MISSING_KEY"));
  // Default keys count as present.
  EXPECT_TRUE(table.HasString("NO_SOUND_CARD"));
  table.SetString("NEW", "set");
  EXPECT_EQ(Get(table, "NEW"), "set");

  kernel.AddFile("cut.txt", "[HGESTRINGTABLE]\nA = \"a\"\nLAST = \"the end\"\n");
  table.Load("cut.txt");
  EXPECT_TRUE(table.IsCorrupted());
  // With no END_OF_STRINGS the table is corrupted, and the last entry read is reported as
  // name=text.
  EXPECT_EQ(table.GetLastValidString(), "LAST=the end");
  EXPECT_EQ(Get(table, "TITLE_SE"), "$ NO STRING $TITLE_SE") << "a load replaces the texts";
  // Loading dropped the earlier texts, so WARNING falls back to its default.
  EXPECT_EQ(Get(table, "WARNING"), "Warning!");

  table.Load("whole.txt");
  EXPECT_TRUE(table.IsCorrupted()) << "a later complete load keeps the flag";
  EXPECT_EQ(table.GetLastValidString(), "LAST=the end");

  CStringTable missing;
  missing.Load("nowhere.txt");
  // A missing file marks the table corrupted with no last entry, while the defaults still answer.
  EXPECT_TRUE(missing.IsCorrupted());
  EXPECT_EQ(missing.GetLastValidString(), "");
  EXPECT_EQ(Get(missing, "ERRORS"), "Error!");
}

// Each row shows a CSV rule. A key starting with # skips the row, and \r\n endings are read.
// Quotes keep the separator inside a cell, a doubled quote is one quote, and text after the
// closing quote is kept. A backslash followed by n becomes a line break, a key alone gives an
// empty text, and spaces after the separator are kept.
TEST_F(StringTableTest, CsvForm) {
  WriteFile("text/strings.CSV",
            "# rows whose key starts with # are skipped\n"
            "TITLE_SE;Ombrisca\r\n"
            "GREETING;\"Hello; world\"\n"
            "QUOTED;\"He said \"\"hi\"\"\" and more\n"
            "TWO_LINES;First\\nSecond\n"
            "KEY_ONLY\n"
            ";no key\n"
            "SPACED; text\n"
            "INNER;say \"x\"\n"
            "END_OF_STRINGS;");
  CStringTable table;
  // Both this upper-case .CSV file and the lower-case cut.csv below are read in the CSV form.
  table.Load(app + "text/strings.CSV");
  EXPECT_FALSE(table.IsCorrupted()) << "the last line is read without a line break";
  EXPECT_EQ(Get(table, "TITLE_SE"), "Ombrisca");
  EXPECT_EQ(Get(table, "GREETING"), "Hello; world");
  EXPECT_EQ(Get(table, "QUOTED"), "He said \"hi\" and more");
  EXPECT_EQ(Get(table, "TWO_LINES"), "First\nSecond");
  EXPECT_TRUE(table.HasString("KEY_ONLY"));
  EXPECT_EQ(Get(table, "KEY_ONLY"), "");
  EXPECT_EQ(Get(table, "SPACED"), " text");
  EXPECT_EQ(Get(table, "INNER"), "say \"x\"");
  EXPECT_FALSE(table.HasString("# rows whose key starts with # are skipped"));
  EXPECT_EQ(Get(table, "NO_SOUND_CARD"), "Sound card not detected. The game will continue without audio.");

  WriteFile("cut.csv", "A;a\nB;b\n");
  CStringTable cut;
  cut.Load(app + "cut.csv");
  EXPECT_TRUE(cut.IsCorrupted());
  // Without END_OF_STRINGS, the last row read, B;b, is reported as B=b.
  EXPECT_EQ(cut.GetLastValidString(), "B=b");

  CStringTable missing;
  // LoadCSV reports a missing file with false; Load of the same file marks the table corrupted and
  // keeps the defaults.
  EXPECT_FALSE(missing.LoadCSV(app + "none.csv"));
  missing.Load(app + "none.csv");
  EXPECT_TRUE(missing.IsCorrupted());
  EXPECT_EQ(Get(missing, "WARNING"), "Warning!");
}

TEST(CCSVData, SplitsLinesIntoCells) {
  struct SplitCase {
    const char* line;
    std::vector<std::string> cells;
  };
  // An empty line is one empty cell, and a trailing separator gives a trailing empty cell. A quote
  // inside an unquoted cell is kept. A \r outside quotes ends the line, so c;d is dropped, while a
  // \r inside quotes is kept.
  const SplitCase cases[] = {
      {"", {""}},
      {"a;b;", {"a", "b", ""}},
      {"\"x;y\";z", {"x;y", "z"}},
      {"\"a\"\"b\"c;d", {"a\"bc", "d"}},
      {"a\"b;c", {"a\"b", "c"}},
      {"a;b\rc;d", {"a", "b"}},
      {"\"open;\rstill", {"open;\rstill"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(CCSVData::SplitLine(c.line, ';', '"'), c.cells) << c.line;
}

TEST_F(ResourceTest, CsvCellsByRowAndColumn) {
  WriteFile("t.csv", "a,b,c\n\"1,5\",2\n");
  CCSVData csv;
  csv.SetSeparator(',');
  ASSERT_TRUE(csv.Load(app + "t.csv"));
  EXPECT_EQ(csv.GetRowCount(), 2u);
  // The column count is that of the widest row, three from the first line.
  EXPECT_EQ(csv.GetColumnCount(), 3u);
  EXPECT_EQ(csv.GetCell(1, 0), "1,5");
  EXPECT_TRUE(csv.HasCell(0, 2));
  // Row 1 has two cells, so (1, 2) does not exist and reads as empty, as does any cell of a
  // missing row.
  EXPECT_FALSE(csv.HasCell(1, 2));
  EXPECT_EQ(csv.GetCell(1, 2), "");
  EXPECT_EQ(csv.GetCell(9, 0), "");
  csv.Clear();
  EXPECT_EQ(csv.GetRowCount(), 0u);
  // A failed load returns false.
  EXPECT_FALSE(csv.Load(app + "none.csv"));
}

}  // namespace
