/*
 * Implements the recording kernel. The constructor makes this instance the current one and
 * installs a factory that hands it out; the destructor removes both. Texture handles come from a
 * private counter and index a size table. Files live in a name-to-bytes map and are served as
 * fresh heap copies, counted in openResources until freed. Drawing calls append copies of their
 * arguments to public vectors that tests read back.
 */
#include "RecordingHGE.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace drawtest {

RecordingHGE* RecordingHGE::current = nullptr;

namespace {

// Hands out the current instance only for a matching version and only while one exists. Each
// success raises references, and only Release lowers it.
HGE* CreateRecordingEngine(int version) {
  RecordingHGE* hge = RecordingHGE::current;
  if (version != ENGINE_VERSION || !hge) return nullptr;
  ++hge->references;
  return hge;
}

}  // namespace

RecordingHGE::RecordingHGE() {
  current = this;
  SetEngineFactory(CreateRecordingEngine);
}

// Clears both the factory and the current pointer, so later engine requests get null.
RecordingHGE::~RecordingHGE() {
  SetEngineFactory(nullptr);
  current = nullptr;
}

TextureHandle RecordingHGE::AddTexture(int width, int height, int sourceWidth, int sourceHeight) {
  // Handles count up from 0x1000 by one per call and are never reused, even after FreeTexture.
  TextureHandle t = mNextTexture++;
  textures[t] = FakeTexture{width, height, sourceWidth, sourceHeight};
  return t;
}

bool RecordingHGE::LogContains(const std::string& part) const {
  for (const std::string& line : log)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

void RecordingHGE::Release() { --references; }

// vsnprintf cuts text longer than 1023 characters short and always terminates the buffer.
void RecordingHGE::WriteLogLine(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  log.push_back(buffer);
}

void* RecordingHGE::LoadResourceFile(const char* name, uint32_t* size) {
  auto it = files.find(name);
  if (it == files.end()) {
    log.push_back(std::string("Can't load resource: ") + name);
    if (size) *size = 0;
    return nullptr;
  }
  // Exactly the file's bytes, so that readers overrunning them are caught.
  void* data = std::malloc(it->second.size() ? it->second.size() : 1);
  // An empty file still gets a one-byte block, so a successful load never returns null; zero bytes
  // are copied into it.
  std::memcpy(data, it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  ++openResources;
  return data;
}

void RecordingHGE::FreeResourceFile(void* data) {
  if (!data) return;
  --openResources;
  std::free(data);
}

// Takes one 32-bit linear congruential step, then scales the top 16 bits by 65537/2^32 into [0,
// 1). From seed 1 the new seed is 2745024, its top bits are 41, and RandomFloat(0, 100) gives
// about 0.0626.
float RecordingHGE::RandomFloat(float min, float max) {
  seed = 214013u * seed + 2531011u;
  return static_cast<float>(min + (max - min) * ((seed >> 16) * 65537.0 / 4294967296.0));
}

void RecordingHGE::GetMousePos(float* x, float* y) {
  *x = mouseX;
  *y = mouseY;
}

void RecordingHGE::SetMousePos(float x, float y) {
  mouseX = x;
  mouseY = y;
}

void RecordingHGE::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  lines.push_back(RecordedLine{x1, y1, x2, y2, color, z});
}

void RecordingHGE::DrawTriangle(const TexturedTriangle* triangle) { triangles.push_back(*triangle); }

void RecordingHGE::DrawQuad(const TexturedQuad* quad) { quads.push_back(*quad); }

TextureHandle RecordingHGE::LoadTexture(const char* nameOrData, uint32_t size, bool mipmap) {
  // A nonzero size marks the argument as data, so an empty name is recorded and looked up. The
  // mipmap flag is ignored, and each found file yields a new 256 x 256 texture.
  std::string name = size ? std::string() : nameOrData;
  loadedTextures.push_back(name);
  if (files.count(name) == 0) return 0;
  return AddTexture(256, 256);
}

// Only records the handle; its size entry stays in textures.
void RecordingHGE::FreeTexture(TextureHandle texture) { freedTextures.push_back(texture); }

int RecordingHGE::GetTextureWidth(TextureHandle tex, bool sourceSize) {
  auto it = textures.find(tex);
  if (it == textures.end()) return 0;
  return sourceSize ? it->second.sourceWidth : it->second.width;
}

int RecordingHGE::GetTextureHeight(TextureHandle tex, bool sourceSize) {
  auto it = textures.find(tex);
  if (it == textures.end()) return 0;
  return sourceSize ? it->second.sourceHeight : it->second.height;
}

}  // namespace drawtest


