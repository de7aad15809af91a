#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/XMLDocument.h"
#include "port/os/AtomicFile.h"
#include "port/os/CodePage.h"
#include "tests/framework/runtime/RuntimeTestSupport.h"

namespace {

using Kestrum::XMLDocument;
using Element = XMLDocument::XMLElement;
using runtime_test::FileTest;

std::shared_ptr<Element> Make(const std::string& name, const std::string& text = "") {
  auto element = std::make_shared<Element>(name);
  element->SetText(text);
  return element;
}

struct TextCase {
  const char* name;
  std::function<std::shared_ptr<Element>()> build;
  std::string text;
};

TEST(XMLDocumentText, ElementsAreWrittenInTheirOwnForm) {
  const TextCase cases[] = {
      {"nested without content",
       [] {
         auto root = Make("GameState");
         auto data = Make("Data");
         data->AddElement(Make("Tags"));
         root->AddElement(data);
         return root;
       },
       "<GameState>\n    <Data>\n        <Tags/>\n    </Data>\n</GameState>"},
      {"empty element", [] { return Make("n"); }, "<n/>"},
      {"attributes in order",
       [] {
         auto e = Make("n");
         e->AddAttribute("b", "1");
         e->AddAttribute("a", "two words");
         e->AddAttribute(std::make_shared<XMLDocument::XMLAttribute>("b", ""));
         return e;
       },
       "<n b=\"1\" a=\"two words\" b=\"\"/>"},
      {"text only", [] { return Make("n", "0.5"); }, "<n>0.5</n>"},
      {"text before children",
       [] {
         auto e = Make("n", "text");
         e->AddElement(new Element("c"));
         return e;
       },
       "<n>text    <c/>\n</n>"},
      // Other readers refuse a raw '<' or control character in a value and
      // read a raw tab or line feed as a blank.
      {"attribute values escaped where a file could not hold them",
       [] {
         auto e = Make("n");
         e->AddAttribute("v", "say \"hi\" & <bye> 'now'\r\n\ttab\x01\x1f\x7f");
         return e;
       },
       "<n v=\"say &quot;hi&quot; &amp; &lt;bye> 'now'&#13;&#10;&#9;tab&#1;&#31;\x7f\"/>"},
      {"text escaped, white space kept",
       [] { return Make("n", std::string("a < b & c > d  e\n \x02x")); },
       "<n>a &lt; b &amp; c > d&#32;&#32;e&#10;&#32;&#2;x</n>"},
      // The NUL is left out first, so the blank after it is written as the
      // blank of a run it now is (a character reference read from a file
      // can put a NUL in a text).
      {"text with a NUL between blanks",
       [] { return Make("n", std::string("z  \0 b", 6)); },
       "<n>z&#32;&#32;&#32;b</n>"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.build()->GetString(""), c.text);
  }
  // Files written before: only '&', '"' and a carriage return in values, and
  // '&', '<' and white space in texts.
  auto former = Make("n", "a\x01 <b");
  former->AddAttribute("v", "<&\"\r\n\t\x01");
  EXPECT_EQ(former->GetString("", XMLDocument::EscapingOf::Former),
            "<n v=\"<&amp;&quot;&#13;\n\t\x01\">a\x01 &lt;b</n>");
  auto indented = Make("x");
  indented->AddElement(Make("y", "t"));
  EXPECT_EQ(indented->GetString("  "), "  <x>\n      <y>t</y>\n  </x>");
}

TEST(XMLDocumentText, AttributeLookUpsFindTheFirstOfANameExactly) {
  Element e("n");
  e.AddAttribute("Name", "first");
  e.AddAttribute("Name", "second");
  ASSERT_NE(e.GetAttribute("Name"), nullptr);
  EXPECT_EQ(e.GetAttribute("Name")->GetValue(), "first");
  EXPECT_EQ(e.FindAttribute("Name")->GetValue(), "first");
  EXPECT_EQ(e.GetAttribute("name"), nullptr);
  EXPECT_EQ(e.FindAttribute("name"), nullptr);
  EXPECT_FALSE(e.HasAttribute("NAME"));
  EXPECT_EQ(e.GetAttributes().size(), 2u);
}

TEST_F(FileTest, SavedDocumentsReadBackExactly) {
  XMLDocument document("Players");
  Element* root = document.GetRootElement();
  auto profiles = Make("Profiles");
  profiles->AddAttribute("CurrentPlayer", "Tom & \"Jerry\" <3");
  for (const char* name : {"Tom & \"Jerry\" <3", "  spaced  out  ", "line\r\nbreak", "plain", "\ttab\x01\x1f end\n"}) {
    auto player = Make("Player");
    player->AddAttribute("Name", name);
    player->AddAttribute("Age", "");
    profiles->AddElement(player);
  }
  root->AddElement(profiles);
  root->AddElement(Make("Note", "  a <b> & \t c  "));
  auto mixed = Make("Mixed", "lead");
  mixed->AddElement(Make("Inner", "x"));
  root->AddElement(mixed);
  const std::string text = root->GetString("");

  const std::string path = mFolder + "players.xml";
  ASSERT_TRUE(document.Save(path));
  EXPECT_EQ(XmlReaderComplaint(path), "");

  XMLDocument loaded("Other");
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.GetErrorId(), 0);
  EXPECT_EQ(loaded.GetRootElement()->GetName(), "Players");
  EXPECT_EQ(loaded.GetRootElement()->GetString(""), text);
  EXPECT_EQ(loaded.GetRootElement()->GetElements()[0]->GetElements()[2]->GetAttribute("Name")->GetValue(),
            "line\r\nbreak");
  EXPECT_EQ(loaded.GetRootElement()->GetElements()[0]->GetElements()[4]->GetAttribute("Name")->GetValue(),
            "\ttab\x01\x1f end\n");
  // Nothing other readers refuse or change: no raw '<' inside a tag's
  // values and no control character but the line feeds between elements.
  for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  EXPECT_EQ(text.find("<3"), std::string::npos);
  EXPECT_TRUE(ErrorRows().empty());
}

// The tree holds code-page text. Other XML readers must take every file
// and read the same characters in it; files without bytes beyond ASCII keep
// their form, without a declaration.
TEST_F(FileTest, FilesAreWellFormedForOtherReadersAndTheirTextsReadBackExactly) {
  std::string everyHighByte;
  for (int b = 0x80; b <= 0xFF; ++b) everyHighByte += static_cast<char>(b);
  struct Case {
    const char* what;
    std::string value;
    bool declared;
  } cases[] = {
      {"ASCII only", "Anna & <Bob>", false},
      {"a letter beyond ASCII", "caf\xE9", true},
      {"every byte beyond ASCII", everyHighByte, true},
      // A script's UTF-8 text is code-page text to the game: four characters.
      {"an emoji typed through the API", "\xF0\x9F\x98\x80", true},
      {"control characters XML cannot hold", "a\x01" "b\x1F\tc\x7F", true},
  };
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XMLDocument document("Players");
    auto player = Make("Player", c.value);
    player->AddAttribute("Name", c.value);
    document.GetRootElement()->AddElement(player);
    const std::string path = mFolder + "users.xml";
    ASSERT_TRUE(document.Save(path));

    const std::string file = Read(path);
    EXPECT_EQ(file.rfind(declaration, 0) == 0, c.declared);
    if (!c.declared) {
      EXPECT_EQ(file, document.GetRootElement()->GetString(""));
    }
    EXPECT_EQ(XmlReaderComplaint(path), "");
    if (c.value.find_first_of("\x01\x1F") == std::string::npos) {
      EXPECT_EQ(XmlReaderValue(path, "string(/Players/Player/@Name)"), port::os::CodePageToUtf8(c.value));
    }

    XMLDocument loaded("Other");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetRootElement()->GetString(""), document.GetRootElement()->GetString(""));
    EXPECT_EQ(loaded.GetRootElement()->GetElements()[0]->GetAttribute("Name")->GetValue(), c.value);
  }

  // Files written before hold the code-page bytes as they are, with no
  // declaration: they read as they always did.
  Write(mFolder + "old.xml", "<Players><Player Name=\"caf\xE9 \xF0\x9F\">\xE9</Player></Players>");
  XMLDocument old("Other");
  ASSERT_TRUE(old.Load(mFolder + "old.xml"));
  EXPECT_EQ(old.GetRootElement()->GetElements()[0]->GetAttribute("Name")->GetValue(), "caf\xE9 \xF0\x9F");
  EXPECT_EQ(old.GetRootElement()->GetElements()[0]->GetText(), "\xE9");

  // Names beyond ASCII that the code page holds read in and back out.
  Write(mFolder + "names.xml", "\xEF\xBB\xBF<Caf\xC3\xA9 na\xC3\xAFve='1'/>");
  XMLDocument named("Other");
  ASSERT_TRUE(named.Load(mFolder + "names.xml"));
  EXPECT_EQ(named.GetRootElement()->GetString(""), "<Caf\xE9 na\xEFve=\"1\"/>");
  ASSERT_TRUE(named.Save(mFolder + "names.xml"));
  XMLDocument again("Other");
  ASSERT_TRUE(again.Load(mFolder + "names.xml"));
  EXPECT_EQ(again.GetRootElement()->GetString(""), named.GetRootElement()->GetString(""));
}

TEST_F(FileTest, LoadKeepsElementsAttributesAndTheFirstTextOnly) {
  const std::string path = mFolder + "hand.xml";
  Write(path,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made by hand -->\r\n"
        "<Root><!-- first child is a comment -->\r\n"
        "  <A y='2' x=\"&lt;1&gt;\">text<B/>tail<C>inner</C></A>\r\n"
        "  <D>  folded   white   space  </D><E><![CDATA[<raw & ready>]]></E>\r\n"
        "</Root>\r\n<Second/>");
  XMLDocument document("Before");
  ASSERT_TRUE(document.Load(path));
  const Element* root = document.GetRootElement();
  EXPECT_EQ(root->GetName(), "Root");
  EXPECT_EQ(root->GetText(), "");
  ASSERT_EQ(root->GetElements().size(), 3u);
  const Element& a = *root->GetElements()[0];
  ASSERT_EQ(a.GetAttributes().size(), 2u);
  EXPECT_EQ(a.GetAttributes()[0]->GetString(), "y=\"2\"");
  EXPECT_EQ(a.GetAttributes()[1]->GetValue(), "<1>");
  EXPECT_EQ(a.GetText(), "text");
  ASSERT_EQ(a.GetElements().size(), 2u);
  EXPECT_EQ(a.GetElements()[1]->GetText(), "inner");
  EXPECT_EQ(root->GetElements()[1]->GetText(), "folded white space");
  EXPECT_EQ(root->GetElements()[2]->GetText(), "<raw & ready>");
}

TEST_F(FileTest, LoadFailuresLeaveTheTreeAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;  // "" with exists == false: no file
    bool exists;
    bool openError;
  };
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  // End tags inside declarations' quoted values: the parser nests an
  // element a level, a reading that took them for end tags would not.
  std::string hidden;
  for (int i = 0; i < 100000; ++i) hidden += "<a><?xml version=\">x</a>\"?>";
  for (int i = 0; i < 100000; ++i) hidden += "</a>";
  const Case cases[] = {
      {"missing file", "", false, true},
      {"empty file", "", true, false},
      {"mismatched end tag", "<a><b></a>", true, false},
      {"cut short", "<a><b x=\"1\"", true, false},
      {"no element at all", "<!-- only a comment -->", true, false},
      {"nested deeper than any save file", deep, true, false},
      {"nested deep behind declarations", hidden, true, false},
      {"a declaration inside an element", "<a><?xml version=\"1.0\"?></a>", true, false},
      {"NUL inside", std::string("<a>\0</a>", 8), true, false},
      {"truncated UTF-8 at the end", "\xEF\xBB\xBF<a v='\xF4", true, false},
      // Names the code page cannot hold: the tree could not write them back.
      {"an element name of broken UTF-8", "\xEF\xBB\xBF<R\xFF\xFFoot/>", true, false},
      {"a child's name beyond the code page", "\xEF\xBB\xBF<a><b\xE4\xB8\xAD/></a>", true, false},
      {"an attribute name beyond the code page", "<?xml version=\"1.0\"?><a b\xE4\xB8\xAD='1'/>", true, false},
      {"a name holding a control character's stand-in", "\xEF\xBB\xBF<a\xEE\x80\x81/>", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = mFolder + "bad.xml";
    port::os::paths::Remove(path);
    if (c.exists) Write(path, c.bytes);
    XMLDocument document("Kept");
    document.GetRootElement()->AddAttribute("a", "1");
    EXPECT_FALSE(document.Load(path));
    EXPECT_EQ(document.GetErrorId() == XMLDocument::ERROR_OPENING_FILE, c.openError) << document.GetErrorId();
    EXPECT_NE(document.GetErrorId(), 0);
    EXPECT_EQ(document.GetRootElement()->GetString(""), "<Kept a=\"1\"/>");
  }
}

// Each file reaches the disk before it takes its name, and the name change
// after it: a machine that stops at any moment leaves the old file or the new
// one whole. The backup copy is made the same way first.
TEST_F(FileTest, SaveSyncsEachFileBeforeItsRenameAndTheFolderAfter) {
  const std::string path = mFolder + "state.xml";
  Write(path, "<First/>");
  std::vector<std::string> syncs;
  const auto before = port::os::SetSyncFunction([&](int fd) {
    struct stat st {};
    fstat(fd, &st);
    syncs.push_back((S_ISDIR(st.st_mode) ? std::string("folder") : "file of " + std::to_string(st.st_size) + " bytes") +
                    ", the file holds " + Read(path) + ", its backup " + Read(XMLDocument::BackupPath(path)));
    return 0;
  });
  const bool saved = XMLDocument("Second").Save(path);
  port::os::SetSyncFunction(before);
  ASSERT_TRUE(saved);
  EXPECT_EQ(syncs, (std::vector<std::string>{
                       "file of 8 bytes, the file holds <First/>, its backup ",
                       "folder, the file holds <First/>, its backup <First/>",
                       "file of 9 bytes, the file holds <First/>, its backup <First/>",
                       "folder, the file holds <Second/>, its backup <First/>",
                   }));
}

TEST_F(FileTest, SaveMakesTheFoldersOfARelativePathBelowTheApplicationFolder) {
  port::os::paths::SetApplicationFolder(mFolder + "app/");
  XMLDocument document("Doc");
  ASSERT_TRUE(document.Save("saves\\deeper/doc.xml"));
  EXPECT_EQ(Read(mFolder + "app/saves/deeper/doc.xml"), "<Doc/>");
}

TEST_F(FileTest, SaveReplacesTheFileWholeAndKeepsTheLastReadableCopy) {
  const std::string path = mFolder + "state.xml";
  const std::string backup = XMLDocument::BackupPath(path);
  XMLDocument first("First"), second("Second"), third("Third");
  ASSERT_TRUE(first.Save(path));
  EXPECT_FALSE(Exists(backup));
  ASSERT_TRUE(second.Save(path));
  EXPECT_EQ(Read(path), "<Second/>");
  EXPECT_EQ(Read(backup), "<First/>");

  // A damaged file does not replace the good copy.
  Write(path, "<Second");
  ASSERT_TRUE(third.Save(path));
  EXPECT_EQ(Read(path), "<Third/>");
  EXPECT_EQ(Read(backup), "<First/>");
  EXPECT_FALSE(Exists(path + ".tmp"));
  EXPECT_FALSE(Exists(backup + ".tmp"));

  // A folder that cannot be made: an Error row, and nothing else changes.
  Write(mFolder + "plain", "not a folder");
  EXPECT_FALSE(third.Save(mFolder + "plain/state.xml"));
  EXPECT_FALSE(third.Save(mFolder));
  EXPECT_EQ(ErrorRows().size(), 2u);
  EXPECT_EQ(Read(mFolder + "plain"), "not a folder");
  // The row names the file as the system does, with '/' separators.
  EXPECT_EQ(ErrorRows()[0], "Cannot write \"" + mFolder + "plain/state.xml\": Not a directory");
}

// A script may save to any path: a pipe, or a device through a link, stays
// as it was instead of becoming a plain file, and a Warning row says why.
TEST_F(FileTest, SaveLeavesAPipeOrADeviceInTheFilesPlace) {
  const std::string pipe = mFolder + "pipe.xml", device = mFolder + "null.xml";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  ASSERT_EQ(0, symlink("/dev/null", device.c_str()));
  XMLDocument document("Doc");
  EXPECT_FALSE(document.Save(pipe));
  EXPECT_FALSE(document.Save(device));
  EXPECT_EQ(WarningRows(), (std::vector<std::string>{
                               "Cannot write \"" + pipe + "\": it is a pipe, not a file, and is left as it is",
                               "Cannot write \"" + device + "\": it is a device, not a file, and is left as it is",
                           }));
  EXPECT_TRUE(ErrorRows().empty());
  struct stat st {};
  ASSERT_EQ(0, lstat(pipe.c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(0, lstat(device.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(0, stat("/dev/null", &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
