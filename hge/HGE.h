#pragma once
// The engine kernel as every other part of the program sees it: one abstract
// interface over the window, the message loop and frame timing, drawing,
// input, the ini file, the text log, random numbers and resource files.
// The one object behind it comes from CreateEngine and is reference counted.
#include <cstdint>

#include "port/os/Window.h"

// Version accepted by CreateEngine.
constexpr int ENGINE_VERSION = 0x180;

// Handles handed out by the kernel; 0 is "none".
using TextureHandle = uint32_t;
using RenderTargetHandle = uint32_t;
using SoundEffectHandle = uint32_t;
using MusicHandle = uint32_t;
using StreamHandle = uint32_t;
using ChannelHandle = uint32_t;
using WindowHandle = port::os::NativeWindow*;
using CursorHandle = port::os::CursorHandle;

// Every kernel callback takes no arguments. Those the kernel asks for a
// result (frame, render, graphics restore, exit, before toggle) return it;
// the result of the others is ignored.
using EngineCallback = bool (*)();

// State families. The numbers are the interface: families overlap (bool 8 is
// ScaledFullScreen, callback 8 is FrameCallback; int 26/27 and string 26/27).
enum BoolState : int {
  Windowed = 1,
  DepthBuffer = 2,
  TextureFilter = 3,
  UseSound = 4,
  RunInBackground = 5,
  HideCursor = 6,
  UnusedBoolState7 = 7,  // accepted and ignored
  ScaledFullScreen = 8,
  TextureClamp = 51,
  AdaptiveFrameDelay = 52,
};

enum CallbackState : int {
  FrameCallback = 8,
  RenderCallback = 9,
  FocusLostCallback = 10,
  FocusGainCallback = 11,
  GraphicsRestoreCallback = 12,
  ExitCallback = 13,
  AfterToggleCallback = 14,
  BeforeToggleCallback = 53,
  WorkstationLockCallback = 54,
  WorkstationUnlockCallback = 55,
};

enum WindowState : int {
  WindowHandleState = 15,  // read only
  ParentWindow = 16,
};

enum IntState : int {
  ScreenWidth = 17,
  ScreenHeight = 18,
  ScreenBpp = 19,
  SampleRate = 20,
  EffectsVolume = 21,
  TrackVolume = 22,
  StreamVolume = 23,
  FrameRate = 24,
  PowerStatus = 25,  // read only
  DeviceWidth = 26,
  DeviceHeight = 27,
};

enum StringState : int {
  IconName = 26,
  Title = 27,
  IniFile = 28,
  LogFile = 29,
};

// Input events, in logical points.
enum InputEventType : int {
  InputKeyDown = 1,
  InputKeyUp = 2,
  InputMouseDown = 3,
  InputMouseUp = 4,
  InputMouseMove = 5,
  InputMouseWheel = 6,
};

enum InputFlags : int {
  InputShift = 0x1,
  InputCtrl = 0x2,
  InputAlt = 0x4,
  InputCapsLock = 0x8,
  InputScrollLock = 0x10,
  InputNumLock = 0x20,
  InputRepeat = 0x40,  // key auto-repeat, or a double click
};

struct InputEvent {
  int type = 0;   // InputEventType
  int key = 0;    // virtual-key code; mouse buttons 1, 2, 4; 0 for move and wheel, and
                  // for a key down that is a character typed without a key of its own
  int flags = 0;  // InputFlags
  int chr = 0;    // code-page character of a key event, else 0
  int wheel = 0;  // wheel steps, positive away from the user
  float x = 0.0f, y = 0.0f;
};

// Windows virtual-key codes; scripts and the console use the raw numbers.
namespace vk {
constexpr int LeftButton = 0x01;
constexpr int RightButton = 0x02;
constexpr int MiddleButton = 0x04;
constexpr int Backspace = 0x08;
constexpr int Tab = 0x09;
constexpr int Enter = 0x0D;
constexpr int Shift = 0x10;
constexpr int Ctrl = 0x11;
constexpr int Alt = 0x12;
constexpr int Pause = 0x13;
constexpr int CapsLock = 0x14;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;  // to 0x39
constexpr int A = 0x41;       // to 0x5A
constexpr int LeftWin = 0x5B;
constexpr int RightWin = 0x5C;
constexpr int Apps = 0x5D;
constexpr int NumPad0 = 0x60;  // to 0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;  // to F12 = 0x7B
constexpr int F4 = 0x73;
constexpr int F12 = 0x7B;
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;
constexpr int Semicolon = 0xBA;
constexpr int Equals = 0xBB;
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Grave = 0xC0;
constexpr int LeftBracket = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int RightBracket = 0xDD;
constexpr int Apostrophe = 0xDE;
}  // namespace vk

// Blend word of quads, triangles, sprites, fonts and particle systems.
enum BlendBits : int {
  BlendColorAdd = 0x1,    // clear: texture x vertex colour
  BlendAlphaBlend = 0x2,  // clear: alpha add (destination factor one)
  BlendZWrite = 0x4,
  BlendExplicit = 0x8,  // the factor bits below choose the blend; 0x1-0x4 ignored
  BlendSrcZero = 0x10,
  BlendSrcOne = 0x20,
  BlendSrcColor = 0x40,
  BlendSrcInvColor = 0x80,
  BlendSrcAlpha = 0x100,  // the default when no source bit is set
  BlendSrcInvAlpha = 0x200,
  BlendSrcDestAlpha = 0x400,
  BlendSrcInvDestAlpha = 0x800,
  BlendSrcDestColor = 0x1000,
  BlendSrcInvDestColor = 0x2000,
  BlendDestZero = 0x4000,
  BlendDestOne = 0x8000,
  BlendDestSrcColor = 0x10000,
  BlendDestInvSrcColor = 0x20000,
  BlendDestSrcAlpha = 0x40000,
  BlendDestInvSrcAlpha = 0x80000,  // the default when no destination bit is set
  BlendDestDestAlpha = 0x100000,
  BlendDestInvDestAlpha = 0x200000,
  BlendDestDestColor = 0x400000,
  BlendDestInvDestColor = 0x800000,
  BlendDefault = BlendAlphaBlend,
};

// Primitive kinds of a batch.
enum PrimitiveKind : int {
  PrimitiveLines = 2,
  PrimitiveTriangles = 3,
  PrimitiveQuads = 4,
};

// One vertex as the device draws it (32 bytes).
struct QuadVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;  // logical points and depth
  uint32_t color = 0;                   // ARGB
  float tx = 0.0f, ty = 0.0f;           // first texture
  float tx2 = 0.0f, ty2 = 0.0f;         // second texture
};
static_assert(sizeof(QuadVertex) == 32, "the vertex format is 32 bytes");

// Vertices top-left, top-right, bottom-right, bottom-left; the second texture
// is mapped by an offset and a scale of its own.
struct TexturedQuad {
  QuadVertex v[4];
  TextureHandle texture = 0;
  int blend = 0;  // set by the owner
  TextureHandle secondTexture = 0;
  float secondOffsetX = 0.0f, secondOffsetY = 0.0f;
  float secondScaleX = 1.0f, secondScaleY = 1.0f;
};

struct TexturedTriangle {
  QuadVertex v[3];
  TextureHandle texture = 0;
  int blend = 0;
};

class HGE {
 public:
  // Slots 0-9: life cycle, log, system.
  virtual void Release() = 0;
  virtual bool System_Initiate() = 0;
  virtual void Shutdown() = 0;
  virtual bool System_Start() = 0;
  virtual const char* GetErrorText() = 0;
  virtual void WriteLogLine(const char* format, ...)
      __attribute__((format(printf, 2, 3))) = 0;
  virtual bool OpenUrl(const char* url) = 0;
  virtual void SaveScreenshot(const char* fileName = nullptr) = 0;
  virtual bool IsActive() = 0;
  virtual bool IsDeviceLost() = 0;

  // Slots 10-19: states.
  virtual void SetBoolState(BoolState state, bool value) = 0;
  virtual void SetCallbackState(CallbackState state, EngineCallback value) = 0;
  virtual void SetWindowState(WindowState state, WindowHandle value) = 0;
  virtual void SetIntState(IntState state, int value) = 0;
  virtual void SetStringState(StringState state, const char* value) = 0;
  virtual bool GetBoolState(BoolState state) = 0;
  virtual EngineCallback GetCallbackState(CallbackState state) = 0;
  virtual WindowHandle GetWindowState(WindowState state) = 0;
  virtual int GetIntState(IntState state) = 0;
  virtual const char* GetStringState(StringState state) = 0;

  // Slots 20-33: resource files, packs, paths, listings, ini file.
  virtual void* LoadResourceFile(const char* name, uint32_t* size = nullptr) = 0;
  virtual void FreeResourceFile(void* data) = 0;
  virtual bool AttachPack(const char* file, const char* password = nullptr) = 0;
  virtual void DetachPack(const char* file) = 0;
  virtual void DetachAllPacks() = 0;
  virtual char* MakeAppPath(const char* name = nullptr) = 0;
  virtual char* ListFiles(const char* wildcard = nullptr) = 0;
  virtual char* ListFolders(const char* wildcard = nullptr) = 0;
  virtual void WriteIniInt(const char* section, const char* key, int value) = 0;
  virtual int ReadIniInt(const char* section, const char* key, int defaultValue) = 0;
  virtual void WriteIniFloat(const char* section, const char* key, float value) = 0;
  virtual float ReadIniFloat(const char* section, const char* key, float defaultValue) = 0;
  virtual void WriteIniString(const char* section, const char* key, const char* value) = 0;
  virtual char* ReadIniString(const char* section, const char* key,
                              const char* defaultValue) = 0;

  // Slots 34-39: random numbers and timing.
  virtual void SeedRandom(unsigned int seed) = 0;
  virtual int RandomInt(int min, int max) = 0;
  virtual float RandomFloat(float min, float max) = 0;
  virtual float GetElapsedTime() = 0;
  virtual float GetFrameDelta() = 0;
  virtual float GetFps() = 0;

  // Slots 40-73: the kernel sound layer (off in this game).
  virtual SoundEffectHandle LoadSoundEffect(const char* nameOrData, uint32_t size = 0) = 0;
  virtual void FreeSoundEffect(SoundEffectHandle effect) = 0;
  virtual ChannelHandle PlaySoundEffect(SoundEffectHandle effect) = 0;
  virtual ChannelHandle PlaySoundEffectEx(SoundEffectHandle effect, int volume = 100,
                                          int pan = 0, float pitch = 1.0f,
                                          bool loop = false) = 0;
  virtual MusicHandle LoadMusic(const char* nameOrData, uint32_t size = 0) = 0;
  virtual void FreeMusic(MusicHandle music) = 0;
  virtual ChannelHandle PlayMusic(MusicHandle music, bool loop = true) = 0;
  virtual void SetMusicAmplification(MusicHandle music, int amplification) = 0;
  virtual int GetMusicAmplification(MusicHandle music) = 0;
  virtual int GetMusicLength(MusicHandle music) = 0;
  virtual void SetMusicPosition(MusicHandle music, int order, int row) = 0;
  virtual bool GetMusicPosition(MusicHandle music, int* order, int* row) = 0;
  virtual void SetMusicInstrumentVolume(MusicHandle music, int instrument, int volume) = 0;
  virtual int GetMusicInstrumentVolume(MusicHandle music, int instrument) = 0;
  virtual void SetMusicChannelVolume(MusicHandle music, int channel, int volume) = 0;
  virtual int GetMusicChannelVolume(MusicHandle music, int channel) = 0;
  virtual StreamHandle LoadStream(const char* nameOrData, uint32_t size = 0) = 0;
  virtual void FreeStream(StreamHandle stream) = 0;
  virtual ChannelHandle PlayStream(StreamHandle stream, bool loop = false) = 0;
  virtual void SetChannelPanning(ChannelHandle channel, int pan) = 0;
  virtual void SetChannelVolume(ChannelHandle channel, int volume) = 0;
  virtual void SetChannelPitch(ChannelHandle channel, float pitch) = 0;
  virtual void PauseChannel(ChannelHandle channel) = 0;
  virtual void ResumeChannel(ChannelHandle channel) = 0;
  virtual void StopChannel(ChannelHandle channel) = 0;
  virtual void PauseAllChannels() = 0;
  virtual void ResumeAllChannels() = 0;
  virtual void StopAllChannels() = 0;
  virtual bool IsChannelPlaying(ChannelHandle channel) = 0;
  virtual float GetChannelLength(ChannelHandle channel) = 0;
  virtual float GetChannelPosition(ChannelHandle channel) = 0;
  virtual void SetChannelPosition(ChannelHandle channel, float seconds) = 0;
  // A pan of -101 or a pitch of -1 leaves that attribute alone.
  virtual void SlideChannel(ChannelHandle channel, float time, int volume, int pan = -101,
                            float pitch = -1.0f) = 0;
  virtual bool IsChannelSliding(ChannelHandle channel) = 0;

  // Slots 74-84: input.
  virtual void GetMousePos(float* x, float* y) = 0;
  virtual void SetMousePos(float x, float y) = 0;
  virtual int GetMouseWheel() = 0;
  virtual bool IsMouseOverWindow() = 0;
  virtual bool WasKeyPressed(int key) = 0;
  virtual bool WasKeyReleased(int key) = 0;
  virtual bool IsKeyHeld(int key) = 0;
  virtual const char* GetKeyName(int key) = 0;
  virtual int GetLastKey() = 0;
  virtual int GetLastChar() = 0;
  virtual bool PopInputEvent(InputEvent* event) = 0;

  // Slots 85-94: drawing.
  virtual bool Gfx_BeginScene(RenderTargetHandle target = 0) = 0;
  virtual void EndScene() = 0;
  virtual void ClearScreen(uint32_t color) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFF,
                        float z = 0.5f) = 0;
  virtual void DrawTriangle(const TexturedTriangle* triangle) = 0;
  virtual void DrawQuad(const TexturedQuad* quad) = 0;
  // kind is a PrimitiveKind; maxPrimitives (optional) receives 4000 / kind.
  virtual QuadVertex* BeginBatch(int kind, TextureHandle texture, TextureHandle secondTexture,
                                 int blend, int* maxPrimitives = nullptr) = 0;
  virtual void EndBatch(int count) = 0;
  virtual void SetClipRect(int x = 0, int y = 0, int width = 0, int height = 0) = 0;
  virtual void SetGlobalTransform(float x = 0.0f, float y = 0.0f, float dx = 0.0f,
                                  float dy = 0.0f, float rotation = 0.0f, float hscale = 0.0f,
                                  float vscale = 0.0f) = 0;

  // Slots 95-105: render targets and textures.
  virtual RenderTargetHandle CreateRenderTarget(int width, int height,
                                                bool depthBuffer = false) = 0;
  virtual void FreeRenderTarget(RenderTargetHandle target) = 0;
  virtual TextureHandle GetRenderTargetTexture(RenderTargetHandle target) = 0;
  virtual TextureHandle CreateTexture(int width, int height) = 0;
  // With size 0 nameOrData is a file name, else the file's bytes.
  virtual TextureHandle LoadTexture(const char* nameOrData, uint32_t size = 0,
                                    bool mipmap = false) = 0;
  virtual void FreeTexture(TextureHandle texture) = 0;
  virtual int GetTextureWidth(TextureHandle texture, bool sourceSize = false) = 0;
  virtual int GetTextureHeight(TextureHandle texture, bool sourceSize = false) = 0;
  virtual int GetTextureSize(TextureHandle texture, bool sourceSize = false) = 0;
  // ARGB texels, pitch = texture width; null when the texture cannot be locked.
  virtual uint32_t* LockTexture(TextureHandle texture, bool readOnly = true, int x = 0,
                                int y = 0, int width = 0, int height = 0) = 0;
  virtual void UnlockTexture(TextureHandle texture) = 0;

  // Slot 106.
  virtual bool ToggleFullScreen() = 0;

  // Slot 107: the frame's input events, oldest first, whether PopInputEvent
  // has taken them or not. Copies event `index` and returns true while there
  // is one. Whoever must see every press, release and typed character of a
  // frame, in order, reads them here: the per-frame key state cannot tell a
  // press and release from a release and press, nor count them.
  virtual bool GetFrameInputEvent(int index, InputEvent* event) = 0;

 protected:
  HGE() = default;
  virtual ~HGE() = default;
};

// The process's kernel, created on the first call; one reference per call.
// Any version but ENGINE_VERSION yields null and counts nothing.
HGE* CreateEngine(int version);

// Tests only: while a factory is set, CreateEngine returns what it returns (a
// stand-in kernel that counts its own references) instead of the process's
// kernel. Null puts the process's kernel back.
using EngineFactory = HGE* (*)(int version);
void SetEngineFactory(EngineFactory factory);
