// The kernel's own sound layer. The game plays all audio through its audio
// manager and switches this layer off (UseSound false), so it is only ever
// loaded by a program that asks for it.
//
// The layer's library is loaded by name at run time and must offer the 2.3
// interface with every entry point. This build drives no output through it:
// a library that passes the checks runs silent, and every operation gives
// the not-loaded result (loaders 1 while silent, as without a device).
#include "hge/HGE_Impl.h"
#include "port/os/SharedLibrary.h"

namespace {
constexpr const char* kLibraryName = "libbass.so";
constexpr uint32_t kRequiredVersion = 0x0203;

constexpr const char* kEntryPoints[] = {
    "BASS_GetVersion", "BASS_GetDeviceDescription", "BASS_Init", "BASS_Free", "BASS_Start",
    "BASS_Pause", "BASS_Stop", "BASS_SetConfig", "BASS_SampleLoad", "BASS_SampleCreate",
    "BASS_SampleCreateDone", "BASS_SampleGetInfo", "BASS_SampleGetChannel", "BASS_SampleFree",
    "BASS_MusicLoad", "BASS_MusicFree", "BASS_MusicGetOrders", "BASS_MusicGetOrderPosition",
    "BASS_MusicSetAttribute", "BASS_MusicGetAttribute", "BASS_StreamCreateFile",
    "BASS_StreamFree", "BASS_ChannelGetInfo", "BASS_ChannelGetAttributes",
    "BASS_ChannelSetAttributes", "BASS_ChannelSlideAttributes", "BASS_ChannelIsSliding",
    "BASS_ChannelSetFlags", "BASS_ChannelGetData", "BASS_ChannelPlay", "BASS_ChannelPause",
    "BASS_ChannelStop", "BASS_ChannelIsActive", "BASS_ChannelGetLength",
    "BASS_ChannelGetPosition", "BASS_ChannelSetPosition", "BASS_ChannelSeconds2Bytes",
    "BASS_ChannelBytes2Seconds"};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == 38, "38 entry points");
}  // namespace

struct HGE_Impl::SoundLibrary {
  port::os::SharedLibrary library;
  bool silent = true;
};

bool HGE_Impl::SoundInit() {
  if (!mUseSound || mSound) return true;

  auto* sound = new SoundLibrary();
  if (!sound->library.Open(kLibraryName)) {
    delete sound;
    PostError("Can't load BASS.DLL");
    return false;
  }
  using GetVersionFunc = uint32_t (*)();
  auto getVersion = reinterpret_cast<GetVersionFunc>(sound->library.Find("BASS_GetVersion"));
  bool complete = getVersion && (getVersion() >> 16) == kRequiredVersion;
  for (const char* name : kEntryPoints) complete = complete && sound->library.Find(name);
  if (!complete) {
    delete sound;
    PostError("Incorrect BASS.DLL version");
    return false;
  }

  mSound = sound;
  WriteLogLine("BASS Init failed, using no sound");
  SoundApplyVolumes();
  return true;
}

void HGE_Impl::SoundDone() {
  delete mSound;  // closes the library
  mSound = nullptr;
}

void HGE_Impl::SoundApplyVolumes() {}

SoundEffectHandle HGE_Impl::LoadSoundEffect(const char*, uint32_t) {
  return mSound && mSound->silent ? 1 : 0;
}
void HGE_Impl::FreeSoundEffect(SoundEffectHandle) {}
ChannelHandle HGE_Impl::PlaySoundEffect(SoundEffectHandle) { return 0; }
ChannelHandle HGE_Impl::PlaySoundEffectEx(SoundEffectHandle, int, int, float, bool) { return 0; }

MusicHandle HGE_Impl::LoadMusic(const char*, uint32_t) { return 0; }
void HGE_Impl::FreeMusic(MusicHandle) {}
ChannelHandle HGE_Impl::PlayMusic(MusicHandle, bool) { return 0; }
void HGE_Impl::SetMusicAmplification(MusicHandle, int) {}
int HGE_Impl::GetMusicAmplification(MusicHandle) { return -1; }
int HGE_Impl::GetMusicLength(MusicHandle) { return -1; }
void HGE_Impl::SetMusicPosition(MusicHandle, int, int) {}
bool HGE_Impl::GetMusicPosition(MusicHandle, int*, int*) { return false; }
void HGE_Impl::SetMusicInstrumentVolume(MusicHandle, int, int) {}
int HGE_Impl::GetMusicInstrumentVolume(MusicHandle, int) { return -1; }
void HGE_Impl::SetMusicChannelVolume(MusicHandle, int, int) {}
int HGE_Impl::GetMusicChannelVolume(MusicHandle, int) { return -1; }

StreamHandle HGE_Impl::LoadStream(const char*, uint32_t) {
  return mSound && mSound->silent ? 1 : 0;
}
void HGE_Impl::FreeStream(StreamHandle) {}
ChannelHandle HGE_Impl::PlayStream(StreamHandle, bool) { return 0; }

void HGE_Impl::SetChannelPanning(ChannelHandle, int) {}
void HGE_Impl::SetChannelVolume(ChannelHandle, int) {}
void HGE_Impl::SetChannelPitch(ChannelHandle, float) {}
void HGE_Impl::PauseChannel(ChannelHandle) {}
void HGE_Impl::ResumeChannel(ChannelHandle) {}
void HGE_Impl::StopChannel(ChannelHandle) {}
void HGE_Impl::PauseAllChannels() {}
void HGE_Impl::ResumeAllChannels() {}
void HGE_Impl::StopAllChannels() {}
bool HGE_Impl::IsChannelPlaying(ChannelHandle) { return false; }
float HGE_Impl::GetChannelLength(ChannelHandle) { return -1.0f; }
float HGE_Impl::GetChannelPosition(ChannelHandle) { return -1.0f; }
void HGE_Impl::SetChannelPosition(ChannelHandle, float) {}
void HGE_Impl::SlideChannel(ChannelHandle, float, int, int, float) {}
bool HGE_Impl::IsChannelSliding(ChannelHandle) { return false; }
