/*
 * Gives scripts one ambient track as an invisible entity. The track pointer is looked up once in
 * the audio manager when the entity is built, and the entity never owns it. Each action sets the
 * track's fade flag and then calls Play or Stop on it directly. Without a track every call does
 * nothing, and the queries return volume 0, fading rate 1 and false.
 */
#include "Kestrum/Audio/CAmbientSoundEntity.h"

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"

namespace Kestrum {

// An empty name, a missing engine or a missing audio manager leaves `mTrack` null for the entity's
// whole life.
CAmbientSoundEntity::CAmbientSoundEntity(const std::string& trackName) : mTrackName(trackName) {
  mVisible = false;
  AudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  if (!trackName.empty() && audio) mTrack = audio->GetAmbientSound(trackName);
}

CAmbientSoundEntity::~CAmbientSoundEntity() {
  if (!mTrack) return;
  mTrack->SetFading(false);
  mTrack->Stop();
}

void CAmbientSoundEntity::PlayAmbientSound(bool fade) {
  if (!mTrack) return;
  // The fade flag stays on the track between calls, so it is set again before each Play and Stop.
  mTrack->SetFading(fade);
  mTrack->Play();
}

void CAmbientSoundEntity::StopAmbientSound(bool fade) {
  if (!mTrack) return;
  mTrack->SetFading(fade);
  mTrack->Stop();
}

void CAmbientSoundEntity::PauseAmbientSound() {
  if (mTrack) mTrack->Pause();
}

void CAmbientSoundEntity::SetVolume(float volume) {
  if (mTrack) mTrack->SetVolume(volume);
}

float CAmbientSoundEntity::GetVolume() const { return mTrack ? mTrack->GetVolume() : 0.0f; }

void CAmbientSoundEntity::SetFadingRate(float rate) {
  if (mTrack) mTrack->SetFadingRate(rate);
}

float CAmbientSoundEntity::GetFadingRate() const { return mTrack ? mTrack->GetFadingRate() : 1.0f; }

bool CAmbientSoundEntity::IsFading() const { return mTrack && mTrack->IsFading(); }

// The stream is dereferenced without a check; tracks made by the manager's loader always get a
// non-null stream.
bool CAmbientSoundEntity::IsPlaying() const { return mTrack && mTrack->GetStream()->isPlaying(); }

// The entity is registered only when an engine with an entity manager exists; otherwise it is
// still returned, unregistered.
CAmbientSoundEntity* CreateAmbientSoundEntity(const std::string& trackName) {
  auto* entity = new CAmbientSoundEntity(trackName);
  ZOLTFramework::CEngine* engine = entity->GetEngine();
  if (EntityManager* manager = engine ? engine->GetEntityManager() : nullptr) manager->RegisterEntity(entity);
  return entity;
}

}  // namespace Kestrum
