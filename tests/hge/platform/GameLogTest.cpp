#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PlatformFixtures.h"
#include "platform/GameLog.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/testing/FileSizeLimit.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace {

using platform_test::CountOf;
using platform_test::ReadFile;
using platform_test::TagsNest;
using platform_test::WriteFile;

const std::string kFooter = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

class GameLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.localTime = port::os::LocalTime{2012, 3, 5, 9, 7, 5, 0, 1};
    system_.computerName = "castle";
    services_->clock = &clock_;
    services_->system = &system_;
    services_->display = &display_;
    services_->graphics = &graphics_;
    folder_ = port::testing::MakeTempFolder("gamelog");
    path_ = folder_ + "Log.html";
  }

  // The text of a log that went through the given number of starts, each
  // with a row naming it (and, to make the log large, rows of filler).
  std::string StartTimes(int starts, size_t fillerRows = 0) {
    const std::string filler(15000, 'x');
    for (int i = 0; i < starts; ++i) {
      GameLog log;
      log.SetFolder(folder_);
      log.StartSession();
      for (size_t f = 0; f < fillerRows; ++f) log.Debug(filler + std::to_string(f));
      log.Info("start " + std::to_string(i));
    }
    return ReadFile(path_);
  }

  // The file is the fixed header and footer around start blocks and rows,
  // each of which closes every tag it opens.
  static void ExpectWellFormed(const std::string& text) {
    const std::string header = GameLog().MakeHeader();
    ASSERT_GE(text.size(), header.size() + kFooter.size());
    EXPECT_EQ(header, text.substr(0, header.size()));
    EXPECT_EQ(kFooter, text.substr(text.size() - kFooter.size()));
    std::string why;
    EXPECT_TRUE(TagsNest(text.substr(header.size(), text.size() - header.size() - kFooter.size()), &why))
        << why;
  }

  port::testing::ScopedServices services_;
  port::os::fake::ManualClock clock_;
  port::os::fake::FixedSystemInfo system_;
  port::os::fake::FakeDisplayInfo display_;
  port::gfx::fake::RecordingGraphics graphics_;
  std::string folder_, path_;
};

TEST_F(GameLogTest, StartBlockHoldsTheStampAndTheSystemRows) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  const std::string dashes(224, '-');
  const std::string row = "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
                          "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";
  const std::string shortRow = "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
                               "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";
  const std::string block =
      "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" + dashes +
      "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P><STRONG>"
      "<FONT color=\"black\" size=\"2\">"
      "05.03.2012, 09:07"
      "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\">"
      "<FONT color=\"#999999\" size=\"2\">" + dashes +
      "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
      "<FONT color=\"black\" size=\"2\">"
      "Computername: castle" + row + "OS: Unknown" + row + "Language: English" + shortRow +
      "Processor: GenuineIntel, Test CPU, ~2400 Mhz" + shortRow +
      "Video: Test, D3D Driver: Recording device, Version: 1.2.3.0, MaxSimultaneousTextures: 8" +
      "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
      "<FONT color=\"black\" size=\"2\">Memory status: "
      "physical 4096.0 mb (available 2048.0 mb), virtual 6144.0 mb (available 3072.0 mb)"
      "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"17\">"
      "<FONT color=\"#999999\" size=\"2\">" + dashes + "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
  const std::string header =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
      "<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
      "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n\t\t\t\t<TBODY>\n";
  EXPECT_EQ(log.MakeHeader(), header);
  EXPECT_EQ(text, header + block + kFooter);
}

TEST_F(GameLogTest, RowIsWrittenBeforeTheFooterExactly) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  const std::string before = ReadFile(path_);
  log.Warning("two\nlines");
  const std::string after = ReadFile(path_);
  const std::string row =
      "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n"
      "09:07:05:  \t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT "
      "color=\"black\" size=\"2\">\n\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG>"
      "</FONT>two\nlines\t</FONT></TD>\n</TR>\n";
  EXPECT_EQ(before.substr(0, before.size() - kFooter.size()) + row + kFooter, after);
}

TEST_F(GameLogTest, StaysWellFormedAfterEveryRowOfEveryLevel) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  for (int i = 0; i < 200; ++i, clock_.Advance(1000)) {
    switch (i % 4) {
      case 0: log.Info("info " + std::to_string(i)); break;
      case 1: log.Debug("debug " + std::to_string(i)); break;
      case 2: log.Error("error " + std::to_string(i)); break;
      default: log.Warning("warning " + std::to_string(i)); break;
    }
    if (i % 50 == 0) ExpectWellFormed(ReadFile(path_));
  }
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(50, CountOf(text, "color=\"green\">Debug:"));
  EXPECT_EQ(50, CountOf(text, "color=\"red\">Error:"));
  EXPECT_EQ(1, CountOf(text, kFooter));
}

TEST_F(GameLogTest, KeepsTheFourLatestEarlierStarts) {
  // A large log is read in blocks: its start blocks straddle them.
  for (size_t filler : {0, 10}) {
    SCOPED_TRACE(filler);
    std::filesystem::remove(path_);
    const std::string seven = StartTimes(8, filler);  // seven earlier starts, then this one
    ExpectWellFormed(seven);
    EXPECT_EQ(5, CountOf(seven, "Computername:"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string::npos, seven.find("start " + std::to_string(i) + "\t"));
    for (int i = 3; i < 8; ++i) EXPECT_NE(std::string::npos, seven.find("start " + std::to_string(i) + "\t"));
    EXPECT_EQ(static_cast<int>(filler * 5), CountOf(seven, "Debug:"));
  }

  // One earlier start is carried whole, from its start head on.
  std::filesystem::remove(path_);
  const std::string two = StartTimes(2);
  EXPECT_EQ(2, CountOf(two, "Computername:"));
  EXPECT_EQ(2, CountOf(two, "<P><STRONG><FONT color=\"black\" size=\"2\">05.03.2012, 09:07</FONT>"));
}

// The level word and text of every row, in order.
std::vector<std::string> RowTexts(const std::string& log) {
  const std::string levelEnd = ":</FONT>\n\t\t</STRONG></FONT>", tail = "\t</FONT></TD>\n</TR>\n";
  std::vector<std::string> rows;
  for (auto at = log.find(levelEnd); at != std::string::npos; at = log.find(levelEnd, at + 1)) {
    const auto word = log.rfind('>', at) + 1;
    const auto text = at + levelEnd.size();
    rows.push_back(log.substr(word, at - word) + ": " + log.substr(text, log.find(tail, text) - text));
  }
  return rows;
}

// A script error raised every frame must not fill the disk: a row that
// comes again is counted, and the count is written once a second or before
// the next other row.
TEST_F(GameLogTest, ARepeatedRowIsCountedNotWrittenAgain) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  for (int frame = 0; frame < 5; ++frame, clock_.Advance(16)) log.Error("boom");  // 0 to 64 ms
  clock_.Advance(1000 - 80);
  log.Error("boom");  // a second after the row: the count so far
  clock_.Advance(16);
  log.Error("boom");
  log.Warning("boom");  // another level is another row
  log.Warning("boom");
  log.Info("done");
  log.Info("done");
  log.SetFolder(folder_ + "elsewhere/");  // the count stays with its rows
  EXPECT_EQ(RowTexts(ReadFile(path_)),
            (std::vector<std::string>{"Error: boom", "Error: The same error 5 more times", "Error: The same error 1 more time",
                                      "Warning: boom", "Warning: The same warning 1 more time", "Info: done",
                                      "Info: The same info 1 more time"}));

  // An hour of frames at 60 a second writes a row a second, not one a frame.
  const std::string busyFolder = folder_ + "busy/";
  std::filesystem::create_directories(busyFolder);
  GameLog busy;
  busy.SetFolder(busyFolder);
  for (int frame = 0; frame < 3600 * 60; ++frame, clock_.Advance(16)) busy.Error("attempt to call a nil value");
  const std::string text = ReadFile(busyFolder + "Log.html");
  const std::vector<std::string> rows = RowTexts(text);
  EXPECT_GE(rows.size(), 3400u);
  EXPECT_LE(rows.size(), 3601u);
  EXPECT_EQ(rows.back().rfind("Error: The same error 6", 0), 0u) << rows.back();
  EXPECT_LT(text.size(), 3601u * 400u);
}

// How many times each row was written, its counts added: a count right
// below its row (or its row's last count) counts that row, any other count
// names its row after a colon. A summary of rows left out counts them as
// the first of them, which it names (here each kind of row is one text).
std::map<std::string, long> TimesEachRowCame(const std::vector<std::string>& rows) {
  std::map<std::string, long> times;
  std::string last;
  for (const std::string& row : rows) {
    const size_t level = row.find(": ");
    const std::string prefix = row.substr(0, level + 2) + "The same ";
    const std::string summary = row.substr(0, level + 2) + "Too many rows: ";
    std::string counted = row;
    long n = 1;
    if (row.rfind(summary, 0) == 0) {
      n = std::stol(row.substr(summary.size()));
      const size_t first = row.find(n == 1 ? " in one second: " : ", the first of them: ");
      counted = row.substr(0, level + 2) + row.substr(row.find(": ", first) + 2);
    } else if (row.rfind(prefix, 0) == 0) {
      size_t end = 0;
      const size_t number = row.find(' ', prefix.size()) + 1;
      n = std::stol(row.substr(number), &end);
      const size_t named = row.find(": ", number + end);
      counted = named == std::string::npos ? last : row.substr(0, level + 2) + row.substr(named + 2);
    }
    times[counted] += n;
    last = counted;
  }
  return times;
}

// A broken screen raises its errors in turn every frame: each row differs
// from the one before, and still each is counted, not written again.
TEST_F(GameLogTest, RowsThatTakeTurnsAreCountedToo) {
  for (int kinds : {2, 5}) {
    SCOPED_TRACE(std::to_string(kinds) + " rows in turn");
    const std::string folder = folder_ + std::to_string(kinds) + "/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> texts;
    for (int k = 0; k < kinds; ++k) {
      texts.push_back("Lua error: x<br />\nstack traceback:<br />\n\tin function " + std::string(200, 'f') +
                      std::to_string(k));
    }
    std::map<std::string, long> sent;
    {
      GameLog log;
      log.SetFolder(folder);
      // An hour at 60 frames a second.
      for (int frame = 0; frame < 3600 * 60; ++frame, clock_.Advance(16)) {
        for (const std::string& text : texts) log.Error(LogMarkup{text});
      }
      for (const std::string& text : texts) sent["Error: " + text] += 3600 * 60;
      // Past the last few seconds, a row is new again.
      clock_.Advance(10000);
      log.Error(LogMarkup{texts[0]});
      sent["Error: " + texts[0]] += 1;
      log.SetFolder(folder_ + "elsewhere/");  // the counts still go with their rows
    }
    const std::string text = ReadFile(folder + "Log.html");
    const std::vector<std::string> rows = RowTexts(text);
    ASSERT_GE(rows.size(), static_cast<size_t>(kinds));
    for (int k = 0; k < kinds; ++k) EXPECT_EQ(rows[k], "Error: " + texts[k]) << "the first time, at once and in order";
    EXPECT_EQ(rows.back(), "Error: " + texts[0]);
    EXPECT_EQ(TimesEachRowCame(rows), sent);
    // A count a second for each row.
    EXPECT_LE(rows.size(), static_cast<size_t>(kinds) * 3602u + 2u);
    EXPECT_LT(text.size(), static_cast<size_t>(kinds) * 3602u * 700u);
  }
}

// How many rows of each level the log stands for: a row is one; a count of
// repeats ("The same error 5 more times") and a summary of rows left out
// ("Too many rows: 59 more errors ...") are as many as they say.
std::map<std::string, long> RowsStoodFor(const std::vector<std::string>& rows) {
  std::map<std::string, long> times;
  for (const std::string& row : rows) {
    const size_t colon = row.find(": ");
    const std::string level = row.substr(0, colon), text = row.substr(colon + 2);
    long n = 1;
    if (text.rfind("The same ", 0) == 0 || text.rfind("Too many rows: ", 0) == 0) {
      n = std::stol(text.substr(text.find_first_of("0123456789")));
    }
    times[level] += n;
  }
  return times;
}

// A per-frame error that names a changing value is one kind of row: after
// a burst, a row of it a second is written, and a summary a second counts
// the rest, its first one whole. Other rows go on being written meanwhile.
TEST_F(GameLogTest, AnErrorWhoseTextChangesEveryFrameIsSummedUp) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  // A busy start: every row of it is written.
  for (int i = 0; i < 60; ++i) log.Info(std::string("loaded ") + static_cast<char>('a' + i % 26) + std::to_string(i));
  const int kFrames = 3600 * 60;  // an hour at 60 frames a second
  for (int frame = 0; frame < kFrames; ++frame, clock_.Advance(16)) {
    log.Error("position out of range: " + std::to_string(frame) + ".5");
    if (frame == kFrames / 2) {
      log.Error("attempt to call a nil value (global 'Update')");
      log.Warning("texture 17 is missing");
    }
  }
  log.WriteCounts();
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  const std::vector<std::string> rows = RowTexts(text);
  ASSERT_GT(rows.size(), 80u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(rows[i].rfind("Info: loaded ", 0), 0u) << rows[i];
  // Twenty at once, then, once a second, how many were left out and the
  // next one.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rows[60 + i], "Error: position out of range: " + std::to_string(i) + ".5");
  EXPECT_EQ(rows[80], "Error: Too many rows: 63 more errors of this kind were left out in one second, the first of them: "
                      "position out of range: 20.5");
  EXPECT_EQ(rows[81], "Error: position out of range: 83.5");
  EXPECT_EQ(rows[82], "Error: Too many rows: 63 more errors of this kind were left out in one second, the first of them: "
                      "position out of range: 84.5");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Error: attempt to call a nil value (global 'Update')"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Warning: texture 17 is missing"), rows.end());
  EXPECT_EQ(RowsStoodFor(rows), (std::map<std::string, long>{{"Info", 60}, {"Error", kFrames + 1}, {"Warning", 1}}));
  // A row and a summary a second, not sixty rows.
  const long seconds = kFrames * 16L / 1000;
  EXPECT_LE(rows.size(), 60u + 20u + 2u * seconds + 4u);
  EXPECT_LT(text.size(), rows.size() * 400u);
}

// Rows taking turns, whether of one kind or each of its own, and however
// many: the log still grows by a bounded number of rows a second, every row
// is counted, and an error unlike any before is written at once.
TEST_F(GameLogTest, AHundredRowsTakingTurnsAreBoundedToo) {
  const struct {
    const char* what;
    std::function<std::string(int)> text;
  } cases[] = {
      {"one kind", [](int k) { return "no object " + std::to_string(k) + " in the scene"; }},
      {"a hundred kinds",
       [](int k) { return std::string("no object ") + static_cast<char>('a' + k % 26) + static_cast<char>('a' + k / 26) +
                          " in the scene"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = folder_ + std::to_string(&c - cases) + "/";
    std::filesystem::create_directories(folder);
    GameLog log;
    log.SetFolder(folder);
    log.StartSession();
    const int kFrames = 60 * 60;  // a minute at 60 frames a second
    for (int frame = 0; frame < kFrames; ++frame, clock_.Advance(16)) {
      for (int k = 0; k < 100; ++k) log.Error(c.text(k));
      if (frame == kFrames / 2) log.Error("attempt to index a nil value");
    }
    log.WriteCounts();
    const std::string text = ReadFile(folder + "Log.html");
    ExpectWellFormed(text);
    const std::vector<std::string> rows = RowTexts(text);
    EXPECT_EQ(RowsStoodFor(rows), (std::map<std::string, long>{{"Error", kFrames * 100L + 1}}));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Error: attempt to index a nil value"), rows.end());
    // The bursts, then two rows and five summaries a second, and the new
    // error.
    const long seconds = (kFrames * 16L + 999) / 1000;
    EXPECT_LE(rows.size(), 100u + 10u + 7u * seconds);
    EXPECT_LT(text.size(), rows.size() * 400u);
  }
}

// A log moved to another folder is another file: the flood of the first
// holds back no row of the second.
TEST_F(GameLogTest, ALogInANewFolderStartsItsLimitsAfresh) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  for (int k = 0; k < 200; ++k) {
    log.Warning(std::string("no object ") + static_cast<char>('a' + k % 26) + static_cast<char>('a' + k / 26));
  }
  const std::string other = folder_ + "other/";
  std::filesystem::create_directories(other);
  log.SetFolder(other);
  log.Warning("the first row here");
  const std::vector<std::string> rows = RowTexts(ReadFile(other + "Log.html"));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Warning: the first row here"), rows.end());
}

// A row's text is cut past 16 KB; a row of the engine's markup where the
// cut breaks no tag.
TEST_F(GameLogTest, ALongTextIsCut) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  const std::string huge(1 << 20, 'x');
  log.Error(huge);
  log.Error(LogMarkup{std::string(16380, 'y') + "<br /><br />" + huge});
  // A '<' far before the cut opens no tag the cut would break.
  log.Error(LogMarkup{"a &lt; b " + huge});
  // A text's '<' is text, cut like any other character.
  log.Error(std::string(16380, 'z') + "<br /><br />" + huge);
  const std::vector<std::string> rows = RowTexts(ReadFile(path_));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "Error: " + std::string(16384, 'x') + " ... (" + std::to_string(huge.size() - 16384) +
                         " more bytes left out)");
  EXPECT_EQ(rows[1], "Error: " + std::string(16380, 'y') + " ... (" + std::to_string(huge.size() + 12) +
                         " more bytes left out)");
  EXPECT_EQ(rows[2], "Error: a &lt; b " + std::string(16384 - 9, 'x') + " ... (" +
                         std::to_string(huge.size() + 9 - 16384) + " more bytes left out)");
  EXPECT_EQ(rows[3], "Error: " + std::string(16380, 'z') + "&lt;br  ... (" + std::to_string(huge.size() + 8) +
                         " more bytes left out)");
}

// What a row's text holds reads in a browser as it was written: a comment's
// or a table's markup in it hides no row after it. The engine's own markup
// stays markup.
TEST_F(GameLogTest, ARowsTextReadsAsItWasWritten) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  log.Info("<!-- a comment that never ends");
  log.Error("a </table> b & c <script>");
  log.Warning("x &lt; y");
  log.Info(LogMarkup{"<STRONG>bold</STRONG> " + GameLog::Escape("<em>")});
  log.Info("after");
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(text.find("<!--"), std::string::npos);
  EXPECT_EQ(text.find("</table>"), std::string::npos);
  EXPECT_EQ(text.find("<script>"), std::string::npos);
  EXPECT_EQ(RowTexts(text), (std::vector<std::string>{"Info: &lt;!-- a comment that never ends",
                                                       "Error: a &lt;/table&gt; b &amp; c &lt;script&gt;",
                                                       "Warning: x &amp;lt; y", "Info: <STRONG>bold</STRONG> &lt;em&gt;",
                                                       "Info: after"}));
}

// A row may quote the file's own markup (a script logs any text): the next
// start takes a quoted footer for no end of the file, nor quoted start heads
// for starts, and keeps every earlier row.
TEST_F(GameLogTest, ARowQuotingTheLogsMarkupLosesNoRowAtTheNextStart) {
  const std::string oneStart = StartTimes(1);
  const size_t headAt = oneStart.find("\t\t\t\t\t<TR>");
  const std::string key = "Computername: castle";
  const std::string startHead = oneStart.substr(headAt, oneStart.find(key) + key.size() - headAt);
  struct Case {
    const char* what;
    std::string quote;
  };
  const Case cases[] = {
      {"the footer", "see " + kFooter + " here"},
      {"start heads", startHead + startHead + startHead + startHead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path_);
    {
      GameLog log;
      log.SetFolder(folder_);
      log.StartSession();
      log.Info("before");
      log.Info(c.quote);
      log.Info("after");
    }
    const std::string text = StartTimes(1);
    EXPECT_NE(text.find("before\t"), std::string::npos);
    EXPECT_NE(text.find("after\t"), std::string::npos);
    EXPECT_NE(text.find("start 0\t"), std::string::npos);
    EXPECT_EQ(2, CountOf(text, "Computername:"));
  }
}

// A copy of the game refused because another one runs on the save folder
// adds why it ends to the running copy's log, and nothing else: neither what
// it wrote before it knew (its start-up) nor its teardown.
TEST_F(GameLogTest, ARefusedCopyAddsItsRefusalOnly) {
  GameLog running;
  running.SetFolder(folder_);
  running.StartSession();
  running.Info("running");
  ::testing::internal::CaptureStderr();
  {
    GameLog refused;
    refused.Warning("Unable to find suitable folder to save data.");
    refused.JoinRunningLog(folder_);
    refused.Warning("The game is already running.");
    refused.LeaveRunningLog();
    refused.Info("HGE is destroyed.");
    refused.Info("HGE is destroyed.");
    refused.WriteCounts();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: Unable to find suitable folder to save data.\nInfo: HGE is destroyed.\n"
            "Info: The same info 1 more time\n");
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(RowTexts(text), (std::vector<std::string>{"Info: running", "Warning: The game is already running."}));
}

TEST_F(GameLogTest, RowsBeforeAnyFolderFollowTheFirstStartBlock) {
  GameLog log;
  log.Error("early");
  EXPECT_TRUE(log.Path().empty());
  log.SetFolder(folder_);
  log.Info("later");
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(1, CountOf(text, "Computername:"));
  EXPECT_LT(text.find("Computername:"), text.find("early"));
  EXPECT_LT(text.find("early"), text.find("later"));
}

TEST_F(GameLogTest, DamagedFileIsReplacedByAWellFormedOne) {
  const std::string good = StartTimes(2);
  const std::string head = good.substr(good.find("\t\t\t\t\t<TR>"), good.find("Computername:") - good.find("\t\t\t\t\t<TR>"));
  struct Case {
    const char* what;
    std::string content;
    int blocksAfter;  // start blocks once the new one is written
  } cases[] = {
      {"empty", "", 1},
      {"shorter than the footer", "<html>", 1},
      {"garbage", std::string("\0\xff<<TR></FONT>Computername:\n\r\n", 30), 1},
      {"cut inside a row: the earlier starts are kept", good.substr(0, good.size() - 200), 3},
      {"footer before the blocks", kFooter + good, 1},
      {"a message quoting the computer name", good.substr(0, good.size() - kFooter.size()) +
                                                  "<TR><TD>Computername: x</TD></TR>\n" + kFooter, 3},
      {"a start head without its block", head + kFooter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, c.content);
    GameLog log;
    log.SetFolder(folder_);
    log.StartSession();
    log.Info("after");
    const std::string text = ReadFile(path_);
    EXPECT_EQ(0u, text.find("<html>"));
    EXPECT_EQ(kFooter, text.substr(text.size() - kFooter.size()));
    EXPECT_EQ(c.blocksAfter, CountOf(text, "<P><FONT color=\"black\" size=\"2\">Computername:"));
    EXPECT_NE(std::string::npos, text.find("Info:</FONT>\n\t\t</STRONG></FONT>after"));
  }
}

// A row as the log writes it at 09:07:05.
std::string RowHtml(const std::string& levelPrefix, const std::string& text) {
  return "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n"
         "09:07:05:  \t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT "
         "color=\"black\" size=\"2\">\n" +
         levelPrefix + text + "\t</FONT></TD>\n</TR>\n";
}
const std::string kInfoPrefix = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";

// Where the last whole row or start block of the first `size` bytes ends; 0
// where there is none.
size_t EndOfLastWhole(const std::string& log, size_t size) {
  const std::string rowEnd = "\t</FONT></TD>\n</TR>\n", blockEnd = "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
  size_t last = 0;
  for (size_t at = log.find(rowEnd); at != std::string::npos && at + rowEnd.size() <= size; at = log.find(rowEnd, at + 1)) {
    last = std::max(last, at + rowEnd.size());
  }
  for (size_t at = log.find(blockEnd); at != std::string::npos && at + blockEnd.size() <= size; at = log.find(blockEnd, at + 1)) {
    last = std::max(last, at + blockEnd.size());
  }
  return last;
}

// A log cut short at any byte (a full disk, a machine that stopped) reads up
// to its last whole row: the next start keeps every earlier start and row
// before the cut, and a row written into it goes right after that row.
TEST_F(GameLogTest, ALogCutAtAnyByteKeepsEveryWholeRow) {
  for (int start = 0; start < 2; ++start) {
    GameLog log;
    log.SetFolder(folder_);
    log.StartSession();
    log.Info("start " + std::to_string(start));
    log.Warning("a row\nof two lines");
  }
  const std::string whole = ReadFile(path_);
  ASSERT_EQ(RowTexts(whole).size(), 4u);
  GameLog running;
  running.SetFolder(folder_);
  running.StartSession();
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    const size_t end = EndOfLastWhole(whole, cut);
    const std::string kept = whole.substr(0, end);

    WriteFile(path_, whole.substr(0, cut));
    clock_.Advance(1000);  // a row a second is never held
    running.Info("after " + std::to_string(cut));
    ASSERT_EQ(ReadFile(path_), whole.substr(0, end > 0 ? end : cut) + RowHtml(kInfoPrefix, "after " + std::to_string(cut)) + kFooter);

    // Cuts inside a run of dashes all read alike; a few of each run will do.
    if (cut >= 3 && whole.compare(cut - 3, 6, "------") == 0) continue;
    WriteFile(path_, whole.substr(0, cut));
    GameLog next;
    next.SetFolder(folder_);
    next.StartSession();
    next.Info("next");
    const std::string text = ReadFile(path_);
    ExpectWellFormed(text);
    std::vector<std::string> rows = RowTexts(kept);
    rows.push_back("Info: next");
    ASSERT_EQ(RowTexts(text), rows);
    ASSERT_EQ(CountOf(text, "Computername:"), CountOf(kept, "Computername:") + 1);
  }
}

// A full disk: a row that cannot be written whole is not written at all,
// and the log keeps every earlier start and row for the next start to carry
// over. The row goes to stderr.
TEST_F(GameLogTest, ARowTheDiskCannotTakeLeavesTheLogWhole) {
  StartTimes(2);
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  log.Info("kept");
  const std::string before = ReadFile(path_);
  const struct {
    const char* what;
    size_t room;
    std::string after;
  } cases[] = {
      {"room for part of the row", before.size() + 100, before},
      {"no room beyond the file", before.size(), before},
      {"less room than the file holds", before.size() - 20, before.substr(0, before.size() - kFooter.size())},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, before);
    const std::string lost = "lost " + std::to_string(++n) + std::string(1000, 'x');
    ::testing::internal::CaptureStderr();
    {
      port::testing::FileSizeLimit full(c.room);
      log.Error(lost);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: " + lost + "\n");
    EXPECT_EQ(ReadFile(path_), c.after);

    // Nor does a start that finds no room change the file.
    ::testing::internal::CaptureStderr();
    {
      port::testing::FileSizeLimit full(c.room);
      GameLog refused;
      refused.SetFolder(folder_);
      refused.StartSession();
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(path_), c.after);

    GameLog next;
    next.SetFolder(folder_);
    next.StartSession();
    const std::string text = ReadFile(path_);
    ExpectWellFormed(text);
    EXPECT_EQ(CountOf(text, "Computername:"), 4);
    EXPECT_EQ(RowTexts(text), (std::vector<std::string>{"Info: start 0", "Info: start 1", "Info: kept"}));
  }
}

TEST_F(GameLogTest, RowOnAFileThatLostItsFooterIsAppended) {
  GameLog log;
  log.SetFolder(folder_);
  log.StartSession();
  WriteFile(path_, "abc");
  log.Info("kept");
  const std::string text = ReadFile(path_);
  EXPECT_EQ(0u, text.find("abc<TR>"));
  EXPECT_EQ(kFooter, text.substr(text.size() - kFooter.size()));
}

// A row written before the log has a folder is in the file as soon as it has
// one, even when nothing is written after it (a start-up that ends there).
TEST_F(GameLogTest, HeldRowsReachTheFileWhenItGetsItsFolder) {
  GameLog log;
  log.Error("Resolution is not supported.");
  EXPECT_FALSE(log.SessionStarted());
  log.SetFolder(folder_);
  EXPECT_TRUE(log.SessionStarted());
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(1, CountOf(text, "Computername:"));
  EXPECT_LT(text.find("Computername:"), text.find("Error:</FONT>\n\t\t</STRONG></FONT>Resolution is not supported."));
}

// With no folder to write to, rows are not lost: they go to stderr, those
// held for a folder that never came included.
TEST_F(GameLogTest, RowsThatNoFileTakesGoToStderr) {
  WriteFile(folder_ + "file", "x");
  const std::string unwritable = folder_ + "file/saves/";  // its parent is a file
  ::testing::internal::CaptureStderr();
  {
    GameLog never;
    never.Info("held to the end");
  }
  GameLog log;
  log.Warning("Unable to find suitable folder to save data.");
  log.SetFolder(unwritable);
  log.Error("later: a < b & c");
  EXPECT_EQ("Info: held to the end\nWarning: Unable to find suitable folder to save data.\nError: later: a < b & c\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// Copies of the game started at the same moment share the log: every start
// block and every row of each one is kept.
TEST_F(GameLogTest, CopiesWritingAtOnceLoseNoRow) {
  const int kCopies = 4, kRows = 30;
  std::vector<pid_t> copies;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      GameLog log;
      log.SetFolder(folder_);
      log.StartSession();
      for (int i = 0; i < kRows; ++i, clock_.Advance(1000)) {
        log.Info("copy " + std::to_string(c) + " row " + std::to_string(i));
      }
      _exit(0);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = ReadFile(path_);
  ExpectWellFormed(text);
  EXPECT_EQ(kCopies, CountOf(text, "Computername:"));
  for (int c = 0; c < kCopies; ++c) {
    for (int i = 0; i < kRows; ++i) {
      const std::string row = "copy " + std::to_string(c) + " row " + std::to_string(i) + "\t";
      EXPECT_EQ(1, CountOf(text, row)) << row;
    }
  }
  EXPECT_EQ(std::vector<std::string>{"Log.html"}, [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }());
}

}  // namespace
