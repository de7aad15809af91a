/*
 * Gives each of six special folders its own temporary folder, made at construction. Get reads the
 * map, so a test's change to `folders` takes effect on the next call.
 */
#include "port/os/fake/TempSpecialFolders.h"

#include "port/testing/Headless.h"

namespace port::os::fake {

TempSpecialFolders::TempSpecialFolders() {
  folders[SpecialFolder::AppData] = testing::MakeTempFolder("appdata");
  folders[SpecialFolder::CommonAppData] = testing::MakeTempFolder("common-appdata");
  folders[SpecialFolder::LocalAppData] = testing::MakeTempFolder("local-appdata");
  folders[SpecialFolder::Personal] = testing::MakeTempFolder("documents");
  folders[SpecialFolder::MyMusic] = testing::MakeTempFolder("music");
  folders[SpecialFolder::MyPictures] = testing::MakeTempFolder("pictures");
}

std::string TempSpecialFolders::Get(SpecialFolder folder) {
  auto it = folders.find(folder);
  // A folder missing from the map gives "", the same as one a test set to "".
  return it == folders.end() ? std::string() : it->second;
}

}  // namespace port::os::fake
