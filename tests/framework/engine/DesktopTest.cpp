// The application's requests to the desktop: opening the address a file
// names, and minimising the window.
#include "port/os/fake/RecordingShell.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

// Per the cases, only the first whitespace-delimited word of the file is opened, after any leading
// spaces, tabs and line breaks; a blank or missing file opens nothing.
TEST_F(EngineTest, OpenUrlFromFileOpensTheFilesFirstWordOnly) {
  port::os::fake::RecordingShell shell;
  services->shell = &shell;
  struct Case {
    const char* name;
    const char* content;  // null: no such file
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"address", " \r\n\thttp://example.com/a?b=1 and more\n", {"http://example.com/a?b=1"}},
      {"one word", "site.url", {"site.url"}},
      {"blank file", " \n\t ", {}},
      {"no file", nullptr, {}},
  };
  Kestrum::CApplication app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no recorded opens and no file left from the case before, so the "no
    // file" case really has none.
    shell.opened.clear();
    port::os::paths::Remove(appFolder + "link.txt");
    if (c.content) WriteFile(appFolder + "link.txt", c.content);
    // The bare name is read from the application folder, where the file was written.
    app.OpenUrlFromFile("link.txt");
    EXPECT_EQ(shell.opened, c.opened);
  }
}

TEST_F(EngineTest, MinimizeMinimisesTheWindowOnceItExists) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  Kestrum::CApplication app;
  Configure(app);
  // Before Init there is no window, so nothing is minimised.
  app.Minimize();
  EXPECT_EQ(window.Count("Minimise"), 0);
  ASSERT_TRUE(app.Init());
  app.Minimize();
  EXPECT_EQ(window.Count("Minimise"), 1);
}

}  // namespace
}  // namespace engine_test
