/*
 * Gives scripts one sound track as an invisible entity and adds its own looping and pause state on
 * top of the track. `mStopped` is set by the script (StopSound, PauseSound) and `mSoundPaused` by
 * screen pauses (Stop). `Update` and `Go` act only when both allow it. Each update re-applies the
 * global sound volume times the entity volume. Positions and lengths are stream frames converted
 * to seconds.
 */
#include "Kestrum/Audio/CSoundEntity.h"

#include <algorithm>

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/ClampNumber.h"
#include "ZOLTFramework/CSoundTrack.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/ColorRGBA.h"

namespace Kestrum {

namespace {
// For example, a stream 88200 frames long gives a duration of 2.0 seconds.
constexpr float kFramesPerSecond = 44100.0f;
}

CSoundEntity::CSoundEntity(const std::string& trackName) : mTrackName(trackName) {
  mVisible = false;
  AudioManager* audio = Audio();
  if (!trackName.empty() && audio) mTrack = audio->GetSound(trackName);
}

CSoundEntity::~CSoundEntity() {
  AudioManager* audio = Audio();
  if (mTrack && audio && audio->IsSoundLoaded(mTrackName)) mTrack->Stop();
}

AudioManager* CSoundEntity::Audio() const {
  return GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
}

// For example, a sound volume of 0.5 and an entity volume of 0.8 give a track volume of 0.4.
// Volume is set every frame, so changes to the global volume reach the track.
void CSoundEntity::Update(float dt) {
  if (!mTrack || mSoundPaused || mStopped) return;
  // The track is replayed only once its stream has stopped, so one play runs at a time.
  if (mLoop && !mTrack->GetStream()->isPlaying()) mTrack->Play(false);
  AudioManager* audio = Audio();
  mTrack->SetVolume((audio ? audio->GetSoundVolume() : 1.0f) * mVolume);
}

void CSoundEntity::Stop() {
  // The stream is stopped directly, not through the track. `mSoundPaused` is set only when
  // something was playing, so `Go` resumes only a sound that was actually heard.
  if (!mTrack || !mTrack->GetStream()->isPlaying()) return;
  mTrack->GetStream()->stop();
  mSoundPaused = true;
}

void CSoundEntity::Go() {
  if (!mTrack || !mSoundPaused || mStopped) return;
  // This resumes through `Play(false)` again, not through a resume call.
  mTrack->Play(false);
  mSoundPaused = false;
}

void CSoundEntity::SetVolume(float volume) {
  // Compared once clamped: a new entity's 1.0 becomes 0.999.
  const float clamped = ZOLTFramework::ClampNumber(volume, 0.001f, 0.999f);
  // For example, 1.2 becomes 0.999, and a second call with 1.2 then returns early.
  if (!mTrack || clamped == mVolume) return;
  mVolume = clamped;
  AudioManager* audio = Audio();
  mTrack->SetVolume(mVolume * (audio ? audio->GetSoundVolume() : 1.0f));
}

void CSoundEntity::PlaySound(bool loop) {
  if (!mTrack) return;
  mTrack->Play(false);
  // Clearing `mStopped` lets `Update` loop the track and lets `Go` resume it.
  mStopped = false;
  mLoop = loop;
}

void CSoundEntity::StopSound() {
  if (!mTrack) return;
  mTrack->Stop();
  mStopped = true;
}

void CSoundEntity::PauseSound() {
  if (!mTrack) return;
  mTrack->Pause();
  // Like StopSound, this sets `mStopped`, so neither `Update` nor `Go` restarts the track.
  mStopped = true;
}

void CSoundEntity::SetCyclic(bool loop) {
  if (mTrack) mLoop = loop;
}

void CSoundEntity::SetFadeOnPlay(bool on) {
  if (mTrack) mTrack->SetFadeOnPlay(on);
}

void CSoundEntity::SetFadeOnStop(bool on) {
  if (mTrack) mTrack->SetFadeOnStop(on);
}

bool CSoundEntity::IsFadeOnPlay() const { return mTrack ? mTrack->IsFadeOnPlay() : true; }

bool CSoundEntity::IsFadeOnStop() const { return mTrack ? mTrack->IsFadeOnStop() : true; }

void CSoundEntity::SetFading(bool fading) {
  if (mTrack) mTrack->SetFading(fading);
}

bool CSoundEntity::IsFading() const { return mTrack && mTrack->IsFading(); }

void CSoundEntity::SetFadingRate(float rate) {
  if (mTrack) mTrack->SetFadingRate(rate);
}

float CSoundEntity::GetFadingRate() const { return mTrack ? mTrack->GetFadingRate() : 1.0f; }

void CSoundEntity::SetStreamResetOnPlay(bool on) {
  if (mTrack) mTrack->SetResetOnPlay(on);
}

float CSoundEntity::GetDuration() const {
  return mTrack ? static_cast<float>(mTrack->GetStream()->getLength()) / kFramesPerSecond : 0.0f;
}

float CSoundEntity::GetPosition() const {
  return mTrack ? static_cast<float>(mTrack->GetStream()->getPosition()) / kFramesPerSecond : 0.0f;
}

void CSoundEntity::SetPosition(float seconds) {
  if (!mTrack || !mTrack->GetStream()->isSeekable()) return;
  // Beyond the int range the nearest int, NaN the start; the stream holds the
  // frame to its length.
  mTrack->GetStream()->setPosition(TruncateToInt(seconds * kFramesPerSecond));
}

bool CSoundEntity::IsPlaying() const { return mTrack && mTrack->GetStream()->isPlaying(); }

CSoundEntity* CreateSoundEntity(const std::string& trackName) {
  auto* entity = new CSoundEntity(trackName);
  ZOLTFramework::CEngine* engine = entity->GetEngine();
  if (EntityManager* manager = engine ? engine->GetEntityManager() : nullptr) manager->RegisterEntity(entity);
  return entity;
}

}  // namespace Kestrum
