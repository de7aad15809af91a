// Ini file, resource files, packs, application paths and folder listings.
//
// Placeholder until the file services land: MakeAppPath works (the log and
// ini paths need it); the ini file reads defaults and writes nothing; loading,
// packs and listings post "not available" (once per operation) and fail.
#include <mutex>
#include <set>
#include <string>

#include "hge/HGE_Impl.h"

namespace {
void NotAvailable(HGE_Impl& kernel, const char* operation) {
  static std::mutex mutex;
  static std::set<std::string> posted;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!posted.insert(operation).second) return;
  }
  kernel.PostError("%s: not available", operation);
}
}  // namespace

char* HGE_Impl::MakeAppPath(const char* name) {
  if (!name) {
    mAppPathBuffer = mAppPath;
  } else if (name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':')) {
    mAppPathBuffer = name;
  } else {
    mAppPathBuffer = mAppPath + name;
  }
  for (size_t i = 0; i < mAppPathBuffer.size(); ++i) {
    if (mAppPathBuffer[i] == '/') mAppPathBuffer[i] = '\\';
  }
  return &mAppPathBuffer[0];
}

void* HGE_Impl::LoadResourceFile(const char* name, uint32_t* size) {
  if (size) *size = 0;
  NotAvailable(*this, "LoadResourceFile");
  return nullptr;
}

void HGE_Impl::FreeResourceFile(void*) {}

bool HGE_Impl::AttachPack(const char*, const char*) {
  NotAvailable(*this, "AttachPack");
  return false;
}

void HGE_Impl::DetachPack(const char*) {}

void HGE_Impl::DetachAllPacks() { mPacks.clear(); }

char* HGE_Impl::ListFiles(const char*) {
  NotAvailable(*this, "ListFiles");
  return nullptr;
}

char* HGE_Impl::ListFolders(const char*) {
  NotAvailable(*this, "ListFolders");
  return nullptr;
}

void HGE_Impl::WriteIniInt(const char*, const char*, int) {}

int HGE_Impl::ReadIniInt(const char*, const char*, int defaultValue) { return defaultValue; }

void HGE_Impl::WriteIniFloat(const char*, const char*, float) {}

float HGE_Impl::ReadIniFloat(const char*, const char*, float defaultValue) {
  return defaultValue;
}

void HGE_Impl::WriteIniString(const char*, const char*, const char*) {}

char* HGE_Impl::ReadIniString(const char*, const char*, const char* defaultValue) {
  mIniStringBuffer = defaultValue ? defaultValue : "";
  return &mIniStringBuffer[0];
}
