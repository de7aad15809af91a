#include "port/os/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "port/os/Paths.h"
#include "port/testing/FileSizeLimit.h"
#include "port/testing/Headless.h"
#include "port/testing/LogCapture.h"
#include "port/testing/SystemFixtures.h"

namespace port::os {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Names of the folder's entries, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string folder = testing::MakeTempFolder("atomic");
  const std::string path = folder + "history.txt";
  ASSERT_TRUE(ReplaceFile(path, "3\nfirst\nsecond\nthird\n"));

  {
    testing::FileSizeLimit diskFull(8);
    EXPECT_FALSE(ReplaceFile(path, "4\nfirst\nsecond\nthird\nfourth\n"));
    EXPECT_EQ(errno, EFBIG);  // why, for the caller to tell
  }
  EXPECT_FALSE(ReplaceFile(path, [](std::FILE*) { return false; }));  // the writer gives up
  // A file that cannot be put on the disk does not take the old one's place.
  const SyncFunction before = SetSyncFunction([](int) {
    errno = EIO;
    return -1;
  });
  EXPECT_FALSE(ReplaceFile(path, "4\n", WriteMode::Replace, Durability::Synced));
  EXPECT_EQ(errno, EIO);
  SetSyncFunction(before);
  EXPECT_EQ("3\nfirst\nsecond\nthird\n", Read(path));
  EXPECT_EQ(std::vector<std::string>{"history.txt"}, Entries(folder));

  // Keeping an existing file: it stays, and a missing one is made.
  EXPECT_FALSE(ReplaceFile(path, "other", WriteMode::KeepExisting));
  EXPECT_TRUE(ReplaceFile(folder + "new.ini", "made", WriteMode::KeepExisting));
  EXPECT_EQ("3\nfirst\nsecond\nthird\n", Read(path));
  EXPECT_EQ("made", Read(folder + "new.ini"));
  EXPECT_EQ((std::vector<std::string>{"history.txt", "new.ini"}), Entries(folder));
}

// Writers that each read the file, add a line and write it back, all at once:
// under the lock every line they add is kept.
TEST(AtomicFileTest, LockedReadChangeWritesLoseNoChange) {
  const std::string folder = testing::MakeTempFolder("atomic-race");
  const std::string path = folder + "Log.html";
  const int kWriters = 4, kLines = 40;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kLines; ++i) {
        WriteLock lock(path);
        WriteLock again(folder + "other.ini");  // the same folder, taken again by its holder
        std::string text;
        ReadWholeFile(path, text);
        ReplaceFile(path, text + std::to_string(w) + "." + std::to_string(i) + "\n");
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::string text = Read(path);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kLines; ++i) {
      EXPECT_NE(std::string::npos, text.find(std::to_string(w) + "." + std::to_string(i) + "\n")) << w << "." << i;
    }
  }
  EXPECT_EQ(std::vector<std::string>{"Log.html"}, Entries(folder));
}

TEST(AtomicFileTest, OnlyRegularFilesAreOpened) {
  const std::string folder = testing::MakeTempFolder("special");
  const std::string pipe = folder + "app.ini";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  // Held open for writing, so that an open that waited for a writer would
  // return at once and show here as an opened file.
  const int writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  std::string bytes;
  EXPECT_EQ(nullptr, paths::OpenFile(pipe, "rb"));
  EXPECT_EQ(EINVAL, errno);
  EXPECT_FALSE(ReadWholeFile(pipe, bytes));
  close(writer);

  EXPECT_EQ(nullptr, paths::OpenFile(folder, "rb"));
  EXPECT_EQ(EISDIR, errno);
  EXPECT_EQ(nullptr, paths::OpenFile("/dev/zero", "rb"));

  ASSERT_TRUE(ReplaceFile(folder + "plain.txt", "text"));
  std::FILE* file = paths::OpenFile(folder + "plain.txt", "r+b");
  ASSERT_NE(nullptr, file);
  std::fclose(file);
  file = paths::OpenFile(folder + "made.txt", "wb");
  ASSERT_NE(nullptr, file);
  std::fclose(file);
}

// A save replaces a regular file, or makes one where there is nothing.
// Whatever else stands at its path (a pipe, a socket, a device, a folder, or
// a link to one) stays as it was, with a Warning, and no temporary file is
// left.
TEST(AtomicFileTest, OnlyARegularFileOrNothingIsReplaced) {
  const std::string folder = testing::MakeTempFolder("in-the-way");
  ASSERT_EQ(0, mkfifo((folder + "fifo").c_str(), 0600));
  const auto linkTo = [](const std::string& target) {
    return [target](const std::string& path) { return symlink(target.c_str(), path.c_str()) == 0; };
  };
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
    const char* refusedAs;  // null: replaced
  } cases[] = {
      {"nothing", [](const std::string&) { return true; }, nullptr},
      {"a regular file", [](const std::string& path) { return ReplaceFile(path, "old"); }, nullptr},
      {"a link to nothing", linkTo(folder + "missing"), nullptr},
      {"a pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }, "a pipe"},
      {"a socket", [](const std::string& path) { return testing::MakeSocketAt(path); }, "a socket"},
      {"a link to a device", linkTo("/dev/null"), "a device"},
      {"a link to a pipe", linkTo(folder + "fifo"), "a pipe"},
      {"a folder", [](const std::string& path) { return fs::create_directory(path); }, "a folder"},
      {"a link to a folder", linkTo(folder), "a folder"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder + "state" + std::to_string(++n) + ".xml";
    ASSERT_TRUE(c.make(path));
    struct stat before {};
    lstat(path.c_str(), &before);
    testing::LogCapture log;
    const bool replaced = ReplaceFile(path, "new", WriteMode::Replace, Durability::Synced);
    const int error = errno;
    if (!c.refusedAs) {
      EXPECT_TRUE(replaced);
      EXPECT_EQ("new", Read(path));
      EXPECT_TRUE(log.lines.empty());
      continue;
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(error, std::string(c.refusedAs) == "a folder" ? EISDIR : EINVAL);
    struct stat after {};
    ASSERT_EQ(0, lstat(path.c_str(), &after));
    EXPECT_EQ(before.st_mode, after.st_mode);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Warning: \"" + path + "\" is " + c.refusedAs +
                                                  ", not a file: it is not written over"});
  }
  struct stat device {};
  ASSERT_EQ(0, stat("/dev/null", &device));
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  for (const std::string& name : Entries(folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
}  // namespace port::os
