/*
 * The public vectors and maps are the test's setup and view. A test fills textures and files, lets
 * the code under test call the overrides, then reads quads, triangles, lines, clipCalls, log and
 * the counters directly. FakeTexture is the row type of the size table, RecordedClip ties each
 * clip call to the number of quads drawn before it, and RecordedLine keeps DrawLine's arguments.
 * Registration through the static current pointer happens in the constructor, so the instance has
 * to exist before any code asks for an engine.
 */
#pragma once
// A kernel for drawing tests: records every quad, triangle, line and clip
// rectangle, answers texture sizes from a table, serves files from memory,
// and draws random numbers with the kernel's generator formula from a seed
// the test sets.
// While one exists, CreateEngine hands it out.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hge/HGE.h"

namespace drawtest {

// One row of the size table; GetTextureWidth and GetTextureHeight pick the surface pair or the
// source pair by their sourceSize flag.
struct FakeTexture {
  int width, height;              // surface size
  int sourceWidth, sourceHeight;  // size of the image it was made from
};

// A clip rectangle given to the kernel, and how many quads were drawn before it.
struct RecordedClip {
  int x, y, width, height;
  // Holds quads.size() at the time of the call. A clip set after two quads records 2, so a test
  // can tell which quads fell under which clip.
  std::size_t quadsBefore;
  // Compares all five fields, so a whole expected clip list can be checked with one equality.
  bool operator==(const RecordedClip& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height && quadsBefore == o.quadsBefore;
  }
};

// The arguments of one DrawLine call, in order.
struct RecordedLine {
  float x1, y1, x2, y2;
  uint32_t color;
  float z;
};

class RecordingHGE : public HGE {
 public:
  RecordingHGE();
  ~RecordingHGE() override;
  // Copying is disabled because each instance registers itself as current and clears that on
  // destruction, so a copy's destructor would unregister the original.
  RecordingHGE(const RecordingHGE&) = delete;
  RecordingHGE& operator=(const RecordingHGE&) = delete;

  TextureHandle AddTexture(int width, int height, int sourceWidth, int sourceHeight);
  // The source size equals the surface size.
  TextureHandle AddTexture(int width, int height) { return AddTexture(width, height, width, height); }
  // Replaces the bytes of a name already present. The bytes may include zeros, since they are kept
  // in a std::string.
  void AddFile(const std::string& name, const std::string& bytes) { files[name] = bytes; }
  bool LogContains(const std::string& part) const;

  // Filled in call order and never cleared by the kernel itself; tests clear or index these as
  // needed.
  std::vector<TexturedQuad> quads;
  std::vector<TexturedTriangle> triangles;
  std::vector<RecordedLine> lines;
  std::vector<RecordedClip> clipCalls;
  // Receives WriteLogLine rows and the failed-load message from LoadResourceFile.
  std::vector<std::string> log;
  // Looked up by LoadResourceFile and LoadTexture, and filled through AddFile.
  std::map<std::string, std::string> files;
  std::map<TextureHandle, FakeTexture> textures;
  std::vector<std::string> loadedTextures;  // names passed to LoadTexture
  std::vector<TextureHandle> freedTextures;
  int references = 0;     // taken through CreateEngine, given back by Release
  int openResources = 0;  // loaded and not yet freed
  // Only RandomFloat advances this. SeedRandom below ignores its argument, so tests set the field
  // directly to get a repeatable sequence.
  uint32_t seed = 1;
  float mouseX = 0, mouseY = 0;

  // The one in use, if any.
  static RecordingHGE* current;

  // Recorded operations.
  void Release() override;
  void WriteLogLine(const char* format, ...) override;
  void* LoadResourceFile(const char* name, uint32_t* size) override;
  void FreeResourceFile(void* data) override;
  float RandomFloat(float min, float max) override;
  void GetMousePos(float* x, float* y) override;
  void SetMousePos(float x, float y) override;
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
  void DrawTriangle(const TexturedTriangle* triangle) override;
  void DrawQuad(const TexturedQuad* quad) override;
  // Records the rectangle with the count of quads drawn so far; nothing is clipped.
  void SetClipRect(int x, int y, int width, int height) override {
    clipCalls.push_back({x, y, width, height, quads.size()});
  }
  TextureHandle LoadTexture(const char* nameOrData, uint32_t size, bool mipmap) override;
  void FreeTexture(TextureHandle texture) override;
  int GetTextureWidth(TextureHandle texture, bool sourceSize) override;
  int GetTextureHeight(TextureHandle texture, bool sourceSize) override;

  // Everything else does nothing.
  bool System_Initiate() override { return false; }
  void Shutdown() override {}
  bool System_Start() override { return false; }
  // An empty string, never null.
  const char* GetErrorText() override { return ""; }
  bool OpenUrl(const char* url) override { return false; }
  void SaveScreenshot(const char* fileName) override {}
  bool IsActive() override { return false; }
  bool IsDeviceLost() override { return false; }
  void SetBoolState(BoolState state, bool value) override {}
  void SetCallbackState(CallbackState state, EngineCallback value) override {}
  void SetWindowState(WindowState state, WindowHandle value) override {}
  void SetIntState(IntState state, int value) override {}
  void SetStringState(StringState state, const char* value) override {}
  bool GetBoolState(BoolState state) override { return false; }
  // The handle-returning stubs give value-initialised handles.
  EngineCallback GetCallbackState(CallbackState state) override { return {}; }
  WindowHandle GetWindowState(WindowState state) override { return {}; }
  int GetIntState(IntState state) override { return {}; }
  const char* GetStringState(StringState state) override { return nullptr; }
  bool AttachPack(const char* file, const char* password) override { return false; }
  void DetachPack(const char* file) override {}
  void DetachAllPacks() override {}
  // Path and listing calls return null.
  char* MakeAppPath(const char* name) override { return nullptr; }
  char* ListFiles(const char* wildcard) override { return nullptr; }
  char* ListFolders(const char* wildcard) override { return nullptr; }
  void WriteIniInt(const char* section, const char* key, int value) override {}
  int ReadIniInt(const char* section, const char* key, int defaultValue) override { return {}; }
  void WriteIniFloat(const char* section, const char* key, float value) override {}
  float ReadIniFloat(const char* section, const char* key, float defaultValue) override { return 0.0f; }
  void WriteIniString(const char* section, const char* key, const char* value) override {}
  char* ReadIniString(const char* section, const char* key, const char* defaultValue) override { return nullptr; }
  // Ignored; the sequence is controlled through the seed field instead.
  void SeedRandom(unsigned int seed) override {}
  // Always 0, unlike RandomFloat, which does draw numbers.
  int RandomInt(int min, int max) override { return {}; }
  float GetElapsedTime() override { return 0.0f; }
  float GetFrameDelta() override { return 0.0f; }
  float GetFps() override { return 0.0f; }
  SoundEffectHandle LoadSoundEffect(const char* nameOrData, uint32_t size) override { return {}; }
  void FreeSoundEffect(SoundEffectHandle effect) override {}
  ChannelHandle PlaySoundEffect(SoundEffectHandle effect) override { return {}; }
  ChannelHandle PlaySoundEffectEx(SoundEffectHandle effect, int volume, int pan, float pitch, bool loop) override { return {}; }
  MusicHandle LoadMusic(const char* nameOrData, uint32_t size) override { return {}; }
  void FreeMusic(MusicHandle music) override {}
  ChannelHandle PlayMusic(MusicHandle music, bool loop) override { return {}; }
  void SetMusicAmplification(MusicHandle music, int amplification) override {}
  int GetMusicAmplification(MusicHandle music) override { return {}; }
  int GetMusicLength(MusicHandle music) override { return {}; }
  void SetMusicPosition(MusicHandle music, int order, int row) override {}
  bool GetMusicPosition(MusicHandle music, int* order, int* row) override { return false; }
  void SetMusicInstrumentVolume(MusicHandle music, int instrument, int volume) override {}
  int GetMusicInstrumentVolume(MusicHandle music, int instrument) override { return {}; }
  void SetMusicChannelVolume(MusicHandle music, int channel, int volume) override {}
  int GetMusicChannelVolume(MusicHandle music, int channel) override { return {}; }
  StreamHandle LoadStream(const char* nameOrData, uint32_t size) override { return {}; }
  void FreeStream(StreamHandle stream) override {}
  ChannelHandle PlayStream(StreamHandle stream, bool loop) override { return {}; }
  void SetChannelPanning(ChannelHandle channel, int pan) override {}
  void SetChannelVolume(ChannelHandle channel, int volume) override {}
  void SetChannelPitch(ChannelHandle channel, float pitch) override {}
  void PauseChannel(ChannelHandle channel) override {}
  void ResumeChannel(ChannelHandle channel) override {}
  void StopChannel(ChannelHandle channel) override {}
  void PauseAllChannels() override {}
  void ResumeAllChannels() override {}
  void StopAllChannels() override {}
  bool IsChannelPlaying(ChannelHandle channel) override { return false; }
  float GetChannelLength(ChannelHandle channel) override { return 0.0f; }
  float GetChannelPosition(ChannelHandle channel) override { return 0.0f; }
  void SetChannelPosition(ChannelHandle channel, float seconds) override {}
  void SlideChannel(ChannelHandle channel, float time, int volume, int pan, float pitch) override {}
  bool IsChannelSliding(ChannelHandle channel) override { return false; }
  int GetMouseWheel() override { return {}; }
  bool IsMouseOverWindow() override { return false; }
  bool WasKeyPressed(int key) override { return false; }
  bool WasKeyReleased(int key) override { return false; }
  bool IsKeyHeld(int key) override { return false; }
  const char* GetKeyName(int key) override { return nullptr; }
  int GetLastKey() override { return {}; }
  int GetLastChar() override { return {}; }
  bool PopInputEvent(InputEvent* event) override { return false; }
  bool GetFrameInputEvent(int index, InputEvent* event) override { return false; }
  // Reports failure, yet the drawing overrides above record whether or not a scene was begun.
  bool Gfx_BeginScene(RenderTargetHandle target) override { return false; }
  void EndScene() override {}
  void ClearScreen(uint32_t color) override {}
  // Returns null without touching maxPrimitives.
  QuadVertex* BeginBatch(int kind, TextureHandle texture, TextureHandle secondTexture, int blend, int* maxPrimitives) override { return nullptr; }
  void EndBatch(int count) override {}
  void SetGlobalTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) override {}
  RenderTargetHandle CreateRenderTarget(int width, int height, bool depthBuffer) override { return {}; }
  void FreeRenderTarget(RenderTargetHandle target) override {}
  TextureHandle GetRenderTargetTexture(RenderTargetHandle target) override { return {}; }
  TextureHandle CreateTexture(int width, int height) override { return {}; }
  // Answers 0 without consulting the textures table, unlike GetTextureWidth and GetTextureHeight.
  int GetTextureSize(TextureHandle texture, bool sourceSize) override { return {}; }
  uint32_t* LockTexture(TextureHandle texture, bool readOnly, int x, int y, int width, int height) override { return nullptr; }
  void UnlockTexture(TextureHandle texture) override {}
  bool ToggleFullScreen() override { return false; }

 private:
  // Starts well above 0, so handed-out handles are never 0, the value LoadTexture returns for a
  // missing file.
  TextureHandle mNextTexture = 0x1000;
};

}  // namespace drawtest
