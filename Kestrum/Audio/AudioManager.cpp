/*
 * Keeps four lists of tracks that it owns as raw pointers: sounds, music, ambient sounds and
 * voices. It creates them from files on the held device, finds them by name, switches the current
 * music and ambient track, updates every track each frame and deletes them all on release. Almost
 * every public call first checks `mDevice`, so without a device they return at once or return
 * null; `ReleaseAllTracks`, the current-music queries and the volume setters are the exceptions.
 * The lists, the two current pointers and the globals are shared state. Each track gets the
 * manager pointer, and its end callback may call back in during `Update`.
 */
#include "Kestrum/Audio/AudioManager.h"

#include <algorithm>

#include "ZOLTFramework/CAmbientSoundTrack.h"
#include "ZOLTFramework/ClampNumber.h"
#include "ZOLTFramework/CMusicTrack.h"
#include "ZOLTFramework/CSoundTrack.h"
#include "ZOLTFramework/CVoiceTrack.h"
#include "platform/GameLog.h"

namespace {

// Walks from the front and skips null slots, so with two tracks named "a" loaded in turn the first
// one loaded is returned every time.
template <class Track>
Track* First(const std::vector<Track*>& list, const std::string& name) {
  for (Track* track : list) {
    if (track && track->GetName() == name) return track;
  }
  return nullptr;
}

// Every track of the name is deleted; a current track among them is
// forgotten with it.
template <class Track, class Current>
void RemoveAll(std::vector<Track*>& list, const std::string& name, Current*& current) {
  // The current pointer is cleared before the delete so it never points at freed memory, and erase
  // hands back the next iterator, so adjacent duplicates are all removed.
  for (auto it = list.begin(); it != list.end();) {
    Track* track = *it;
    if (track && track->GetName() == name) {
      if (track == current) current = nullptr;
      delete track;
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

// Index loops: an end callback run by an update may load tracks into the
// list being walked.
template <class Track>
void UpdateAll(std::vector<Track*>& list, float dt) {
  // `list.size()` is read again on every pass, so a track appended by a callback during the walk
  // is also updated in this same pass.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->Update(dt);
  }
}

// Each slot is nulled before its delete, so a walk of the list during the delete meets a null
// rather than a freed track. The vector is cleared only once every track is gone.
template <class Track>
void StopAndDeleteAll(std::vector<Track*>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    Track* track = list[i];
    if (!track) continue;
    track->Stop();
    list[i] = nullptr;
    delete track;
  }
  list.clear();
}

}  // namespace

// Room for 512 tracks per list is set aside up front; loading more still works, because the vector
// grows.
AudioManager::AudioManager() {
  mSounds.reserve(512);
  mMusic.reserve(512);
  mAmbient.reserve(512);
  mVoices.reserve(512);
}

// Tracks are deleted while the device is still held, so the streams made from it are released
// before the device is.
AudioManager::~AudioManager() {
  ReleaseAllTracks();
  mDevice.reset();
}

bool AudioManager::OpenDevice() {
  mDevice = port::audio::OpenDevice("", "global=false");
  return HasDevice();
}

template <class Track>
bool AudioManager::Load(std::vector<Track*>& list, const std::string& name, const std::string& file,
                        float volume, bool streaming, const char* failure) {
  // Without a device nothing is loaded, but the call reports success. Later `Get*` and `Is*Loaded`
  // calls then find nothing.
  if (!mDevice) return true;
  port::audio::SampleSourcePtr source = port::audio::OpenSampleSource(file, 0);
  int channels = 0, rate = 0;
  port::audio::SampleFormat format;
  // Only the rate is checked afterwards. A missing source or a rate of zero or less counts as
  // unreadable, and the channels and format are not used.
  if (source) source->getFormat(channels, rate, format);
  if (!source || rate <= 0) {
    // The message reads, for example, "Can't load music. file = theme.ogg".
    GameLog::Instance().Warning(std::string(failure) + ". " + "file" + " = " + file);
    return false;
  }
  // Sounds are opened with `streaming` false; music, ambient sounds and voices with it true.
  port::audio::OutputStreamPtr stream = port::audio::OpenSound(mDevice, source, streaming);
  if (!stream) return false;
  // The new track is appended at the back, so a second load under an existing name never shadows
  // the first in look-ups.
  auto* track = new Track(name, std::move(stream), this, rate);
  track->SetVolume(volume);
  list.push_back(track);
  return true;
}

bool AudioManager::LoadSound(const std::string& name, const std::string& file, float volume) {
  return Load(mSounds, name, file, volume, false, "Can't load sound");
}

bool AudioManager::LoadMusic(const std::string& name, const std::string& file, float volume) {
  return Load(mMusic, name, file, volume, true, "Can't load music");
}

bool AudioManager::LoadAmbientSound(const std::string& name, const std::string& file, float volume) {
  return Load(mAmbient, name, file, volume, true, "Can't load ambiend sound");
}

bool AudioManager::LoadVoice(const std::string& name, const std::string& file, float volume) {
  // Voices log the same failure text as sounds.
  return Load(mVoices, name, file, volume, true, "Can't load sound");
}

AudioManager::CSoundTrack* AudioManager::GetSound(const std::string& name) const {
  // If a later `OpenDevice` fails, tracks already in the list are still there but are hidden from
  // every look-up.
  return mDevice ? First(mSounds, name) : nullptr;
}

AudioManager::CMusicTrack* AudioManager::GetMusic(const std::string& name) const {
  return mDevice ? First(mMusic, name) : nullptr;
}

AudioManager::CAmbientSoundTrack* AudioManager::GetAmbientSound(const std::string& name) const {
  return mDevice ? First(mAmbient, name) : nullptr;
}

AudioManager::CVoiceTrack* AudioManager::GetVoice(const std::string& name) const {
  return mDevice ? First(mVoices, name) : nullptr;
}

void AudioManager::RemoveSound(const std::string& name) {
  // A local null stands in for "no current track", so sounds and voices can reuse `RemoveAll`;
  // whatever is written to it is discarded.
  CSoundTrack* none = nullptr;
  if (mDevice) RemoveAll(mSounds, name, none);
}

void AudioManager::RemoveMusic(const std::string& name) {
  // When the current music is among the removed tracks, it becomes none.
  if (mDevice) RemoveAll(mMusic, name, mCurrentMusic);
}

void AudioManager::RemoveAmbientSound(const std::string& name) {
  if (mDevice) RemoveAll(mAmbient, name, mCurrentAmbient);
}

void AudioManager::RemoveVoice(const std::string& name) {
  CVoiceTrack* none = nullptr;
  if (mDevice) RemoveAll(mVoices, name, none);
}

void AudioManager::PlaySound(const std::string& name, bool loop) {
  if (CSoundTrack* track = GetSound(name)) track->Play(loop);
}

void AudioManager::StopSound(const std::string& name) {
  if (!mDevice) return;
  for (size_t i = 0; i < mSounds.size(); ++i) {
    if (mSounds[i] && mSounds[i]->GetName() == name) mSounds[i]->Stop();
  }
}

template <class Track>
void AudioManager::SwitchCurrent(std::vector<Track*>& list, Track*& current, const std::string& name,
                                 bool fade, EndCallback onEnd) {
  if (!mDevice) return;
  // The next track is looked up before anything stops, so an unknown name leaves the current track
  // playing.
  Track* next = First(list, name);
  if (!next) return;
  // When `name` is the current track, that one track gets `Stop` and then `Play`. The fade flag is
  // set on both the old and the new track.
  if (current) {
    current->SetFading(fade);
    current->Stop();
  }
  next->SetFading(fade);
  next->Play(std::move(onEnd));
  current = next;
}

void AudioManager::PlayMusic(const std::string& name, bool fade) {
  SwitchCurrent(mMusic, mCurrentMusic, name, fade, EndCallback());
}

void AudioManager::PlayMusic(const std::string& name, bool fade, EndCallback onEnd) {
  SwitchCurrent(mMusic, mCurrentMusic, name, fade, std::move(onEnd));
}

void AudioManager::PlayAmbientSound(const std::string& name, bool fade) {
  SwitchCurrent(mAmbient, mCurrentAmbient, name, fade, EndCallback());
}

template <class Track>
void AudioManager::StopAll(std::vector<Track*>& list, Track*& current, const std::string& name,
                           bool fade) {
  if (!mDevice) return;
  // `current` is cleared when any track of the name matched, even one that is not current. For
  // example, with "A" current, `StopMusic("B", fade)` clears the current music while "A" keeps
  // playing.
  bool matched = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Track* track = list[i];
    if (!track || track->GetName() != name) continue;
    track->SetFading(fade);
    track->Stop();
    matched = true;
  }
  if (matched) current = nullptr;
}

void AudioManager::StopMusic(const std::string& name, bool fade) {
  StopAll(mMusic, mCurrentMusic, name, fade);
}

void AudioManager::StopMusic(const std::string& name) {
  // Unlike the fading overload, this one stops only the first match, and clears the current music
  // whenever a track is found.
  CMusicTrack* track = GetMusic(name);
  if (!track) return;
  track->SetFading(false);
  track->Stop();
  mCurrentMusic = nullptr;
}

void AudioManager::StopAmbientSound(const std::string& name, bool fade) {
  StopAll(mAmbient, mCurrentAmbient, name, fade);
}

void AudioManager::StopAmbientSound(const std::string& name) {
  CAmbientSoundTrack* track = GetAmbientSound(name);
  if (!track) return;
  track->SetFading(false);
  track->Stop();
}

void AudioManager::PauseCurrentMusic() {
  // The `IsPaused` check keeps a second pause from happening. The stream check leaves a finished
  // track unmarked, so Resume will not start it again.
  if (!mCurrentMusic || mCurrentMusic->IsPaused()) return;
  port::audio::OutputStreamPtr stream = mCurrentMusic->GetStream();
  if (stream && stream->isPlaying()) mCurrentMusic->Pause();
}

void AudioManager::ResumeCurrentMusic() {
  if (mCurrentMusic && mCurrentMusic->IsPaused()) mCurrentMusic->Resume();
}

std::string AudioManager::GetCurrentMusicTrackName() const {
  // An empty string means no current music.
  return mCurrentMusic ? mCurrentMusic->GetName() : std::string();
}

std::string AudioManager::GetCurrentAmbientSoundTrackName() const {
  return mCurrentAmbient ? mCurrentAmbient->GetName() : std::string();
}

// For example, 1.5 is stored as 1.0 and -0.2 as 0.0.
void AudioManager::SetSoundVolume(float volume) { mSoundVolume = ZOLTFramework::ClampNumber(volume, 0.0f, 1.0f); }

void AudioManager::SetMusicVolume(float volume) { mMusicVolume = ZOLTFramework::ClampNumber(volume, 0.0f, 1.0f); }

void AudioManager::SetVoiceVolume(float volume) { mVoiceVolume = ZOLTFramework::ClampNumber(volume, 0.0f, 1.0f); }

// For example, 0.005 is stored as 0.01.
void AudioManager::SetFadingRate(float rate) { mFadingRate = ZOLTFramework::AtLeast(rate, 0.01f); }

void AudioManager::Update(float dt) {
  // Nothing is updated without a device, so no end callbacks fire then.
  if (!mDevice) return;
  UpdateAll(mMusic, dt);
  UpdateAll(mAmbient, dt);
  UpdateAll(mSounds, dt);
  UpdateAll(mVoices, dt);
}

// This runs even without a device. The two current pointers pointed into the lists just emptied,
// so they are cleared last.
void AudioManager::ReleaseAllTracks() {
  StopAndDeleteAll(mSounds);
  StopAndDeleteAll(mMusic);
  StopAndDeleteAll(mAmbient);
  StopAndDeleteAll(mVoices);
  mCurrentMusic = nullptr;
  mCurrentAmbient = nullptr;
}
