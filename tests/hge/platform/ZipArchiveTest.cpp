/*
 * Exercises ZipArchive opened from memory and from a file. Each read is Locate by exact name
 * followed by ReadCurrent with a password. The inputs are an archive made by a zip tool, archives
 * written by WriteZip with plain and encrypted, deflated and stored entries, and a copy whose
 * entry data is damaged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixtures.h"
#include "platform/ZipArchive.h"
#include "port/testing/Headless.h"

namespace {

using platform_test::ZipEntry;

// Read depends on the order: Locate selects the entry and ReadCurrent reads it. If Locate fails,
// ReadCurrent is not called and the string is empty.
std::string Read(ZipArchive& zip, const std::string& upperName, const std::string& password, bool* ok) {
  std::vector<uint8_t> bytes;
  *ok = zip.Locate(upperName) && zip.ReadCurrent(password, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// Made once with Debian's zip command ("zip -P secret"): a deflated entry
// A.TXT with a data descriptor, so the password check uses the time field.
const uint8_t kZipCommandArchive[] = {
    0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x09, 0x00, 0x08, 0x00, 0xbb, 0x38, 0x8e, 0x5d, 0xa2, 0xc8, 0xf4,
    0xe8, 0x1d, 0x00, 0x00, 0x00, 0x21, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x41, 0x2e, 0x54, 0x58,
    0x54, 0x10, 0x8c, 0xf5, 0x8e, 0xfc, 0x6e, 0x12, 0x6b, 0xe4, 0xc9, 0xad, 0x2a, 0xc0, 0x7f, 0xc6, 0xc9,
    0x8b, 0x58, 0x6c, 0x5b, 0x02, 0x2a, 0x7a, 0xdf, 0xe6, 0x81, 0x70, 0x52, 0xc8, 0x50, 0x4b, 0x07, 0x08,
    0xa2, 0xc8, 0xf4, 0xe8, 0x1d, 0x00, 0x00, 0x00, 0x21, 0x00, 0x00, 0x00, 0x50, 0x4b, 0x01, 0x02, 0x1e,
    0x03, 0x14, 0x00, 0x09, 0x00, 0x08, 0x00, 0xbb, 0x38, 0x8e, 0x5d, 0xa2, 0xc8, 0xf4, 0xe8, 0x1d, 0x00,
    0x00, 0x00, 0x21, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0xa4, 0x81, 0x00, 0x00, 0x00, 0x00, 0x41, 0x2e, 0x54, 0x58, 0x54, 0x50, 0x4b, 0x05, 0x06, 0x00,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x33, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(ZipArchiveTest, DecryptsWhatTheZipCommandEncrypted) {
  auto zip = ZipArchive::OpenMemory(kZipCommandArchive, sizeof kZipCommandArchive);
  ASSERT_TRUE(zip);
  bool ok = false;
  EXPECT_EQ("hello pack hello pack hello pack\n", Read(*zip, "A.TXT", "secret", &ok));
  EXPECT_TRUE(ok);
  // An empty password, a change of case or one extra character all fail, and each leaves the
  // result empty.
  for (const char* wrong : {"", "Secret", "secret!"}) {
    EXPECT_EQ("", Read(*zip, "A.TXT", wrong, &ok));
    EXPECT_FALSE(ok) << wrong;
  }
}

TEST(ZipArchiveTest, ReadsPlainAndEncryptedEntriesByUpperCaseName) {
  const std::string path = port::testing::MakeTempFolder("zip") + "pack.zip";
  // The long run makes the encrypted, deflated entry far larger than the short ones.
  const std::string big(100000, 'z');
  ASSERT_TRUE(platform_test::WriteZip(
      path, {{"data/x.png", "plain deflated"},
             {"Data/Stored.txt", "plain stored", "", false},
             {"data/secret.txt", "deflated secret " + big, "pw"},
             {"DATA/STORED.BIN", "stored secret", "pw", false}}));
  auto zip = ZipArchive::OpenFile(path);
  ASSERT_TRUE(zip);
  // Entry names keep their stored case and archive order.
  EXPECT_EQ((std::vector<std::string>{"data/x.png", "Data/Stored.txt", "data/secret.txt", "DATA/STORED.BIN"}),
            zip->EntryNames());
  struct Case {
    const char* name;
    const char* password;
    bool ok;
    std::string content;
  } cases[] = {
      {"DATA/X.PNG", "", true, "plain deflated"},
      {"DATA/X.PNG", "ignored", true, "plain deflated"},
      {"DATA/STORED.TXT", "", true, "plain stored"},
      {"DATA/SECRET.TXT", "pw", true, "deflated secret " + big},
      {"DATA/STORED.BIN", "pw", true, "stored secret"},
      {"DATA/SECRET.TXT", "", false, ""},
      {"DATA/STORED.BIN", "PW", false, ""},
      {"data/x.png", "", false, ""},   // requests are upper-cased by the caller
      {"DATA\\X.PNG", "", false, ""},  // no separator conversion
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(c.content, Read(*zip, c.name, c.password, &ok)) << c.name;
    EXPECT_EQ(c.ok, ok) << c.name << " / " << c.password;
  }
}

TEST(ZipArchiveTest, DamagedEntriesAreNeverHandedOut) {
  const std::string path = port::testing::MakeTempFolder("zip") + "pack.zip";
  std::string content;  // little to compress, so that every entry's data is long
  // The top byte of each step of this linear congruential sequence is taken until the content
  // reaches 5000 bytes.
  for (uint32_t seed = 1; content.size() < 5000; seed = seed * 1103515245u + 12345u) {
    content += static_cast<char>(seed >> 24);
  }
  // A is deflated, B is stored and C is deflated and encrypted, so each way of reading is checked.
  ASSERT_TRUE(platform_test::WriteZip(path, {{"A", content}, {"B", content, "", false}, {"C", content, "pw"}}));
  const std::string good = platform_test::ReadFile(path);
  // One byte of each entry's data flipped: the stated CRC no longer holds.
  std::string damaged = good;
  const std::string local("PK\x03\x04", 4);
  for (size_t entry = good.find(local); entry != std::string::npos; entry = good.find(local, entry + 4)) {
    // The local header is 30 fixed bytes and the name is 1 byte, so the flipped byte lies 20 bytes
    // into the data. For C, that is past its 12-byte encryption header.
    damaged[entry + 30 + 1 + 20] ^= 0x5A;  // the local header, a one-letter name, then the data
  }
  auto zip = ZipArchive::OpenMemory(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
  ASSERT_TRUE(zip);
  for (const char* name : {"A", "B", "C"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(zip->Locate(name));
    // "pw" opens C and is ignored by A and B, so each failure comes from the CRC check, and
    // nothing is handed out.
    EXPECT_FALSE(zip->ReadCurrent("pw", bytes)) << name;
    EXPECT_TRUE(bytes.empty());
  }
  // Bytes that are not an archive and a path that does not exist both fail to open.
  EXPECT_FALSE(ZipArchive::OpenMemory(reinterpret_cast<const uint8_t*>("not a zip"), 9));
  EXPECT_FALSE(ZipArchive::OpenFile(path + ".missing"));
}

}  // namespace
