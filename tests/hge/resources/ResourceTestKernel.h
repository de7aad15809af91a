#pragma once
// A recording kernel for the resource tests: files come from memory, and
// textures load when the name is a file in memory or on disk (through the
// path resolver); every load, free and render target is counted. A test
// application folder is set for the fixture's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "tests/hge/draw/RecordingHGE.h"

namespace resource_test {

class ResourceKernel : public drawtest::RecordingHGE {
 public:
  // Files in memory first, then files on disk.
  void* LoadResourceFile(const char* name, uint32_t* size) override {
    if (files.count(name)) return RecordingHGE::LoadResourceFile(name, size);
    FILE* file = port::os::paths::OpenFile(name, "rb");
    if (!file) return RecordingHGE::LoadResourceFile(name, size);
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    void* data = std::malloc(bytes.size() ? bytes.size() : 1);
    std::memcpy(data, bytes.data(), bytes.size());
    if (size) *size = static_cast<uint32_t>(bytes.size());
    ++openResources;
    return data;
  }
  TextureHandle LoadTexture(const char* nameOrData, uint32_t size, bool mipmap) override {
    const std::string name = size ? std::string() : nameOrData;
    loadedTextures.push_back(name);
    mipmaps.push_back(mipmap);
    if (size) ++memoryTextures;
    if (!size && files.count(name) == 0 && !port::os::paths::Exists(name)) return 0;
    if (damaged.count(name)) return 0;
    TextureHandle t = AddTexture(64, 32);
    live.insert(t);
    return t;
  }
  void FreeTexture(TextureHandle texture) override {
    RecordingHGE::FreeTexture(texture);
    live.erase(texture);
  }
  TextureHandle CreateTexture(int width, int height) override {
    TextureHandle t = AddTexture(width, height);
    live.insert(t);
    return t;
  }
  int GetTextureSize(TextureHandle texture, bool sourceSize) override {
    return GetTextureWidth(texture, sourceSize) * GetTextureHeight(texture, sourceSize) * 4;
  }
  RenderTargetHandle CreateRenderTarget(int width, int height, bool depthBuffer) override {
    targets.push_back({width, height, depthBuffer ? 1 : 0});
    return static_cast<RenderTargetHandle>(targets.size());
  }
  void FreeRenderTarget(RenderTargetHandle target) override { ++freedTargets; }

  int Loads(const std::string& name) const {
    return static_cast<int>(std::count(loadedTextures.begin(), loadedTextures.end(), name));
  }
  // Log lines that start with the text.
  std::vector<std::string> LogStartingWith(const std::string& start) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.compare(0, start.size(), start) == 0) out.push_back(line);
    return out;
  }

  std::set<std::string> damaged;  // files that exist but do not decode
  std::set<TextureHandle> live;    // loaded or made, not yet freed
  std::vector<bool> mipmaps;
  int memoryTextures = 0;
  std::vector<std::vector<int>> targets;
  int freedTargets = 0;
};

// A fresh application folder on disk for each test.
class ResourceTest : public ::testing::Test {
 protected:
  ResourceTest() : savedApp(port::os::paths::ApplicationFolder()) {
    app = port::testing::MakeTempFolder("resources");
    port::os::paths::SetApplicationFolder(app);
  }
  ~ResourceTest() override { port::os::paths::SetApplicationFolder(savedApp); }

  // Writes a file below the application folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& bytes) {
    const std::string path = app + relative;
    port::os::paths::CreateFolders(path.substr(0, path.rfind('/')));
    // Opened through the resolver, like every reader: folders that differ
    // only in letter case are one folder.
    FILE* file = port::os::paths::OpenFile(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    port::os::paths::ForgetListings();
  }

  std::string savedApp;
  std::string app;
  ResourceKernel kernel;
};

}  // namespace resource_test
