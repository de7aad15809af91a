/*
 * Gives scripts one music track as an invisible entity. The track pointer is looked up once in the
 * audio manager when the entity is built, and the entity never owns it. Each action sets the fade
 * flag and then calls Play or Stop on the track directly, passing any end callback into Play.
 * Without a track every call does nothing, and the queries return fading rate 1 and false.
 */
#include "Kestrum/Audio/CMusicEntity.h"

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"

namespace Kestrum {

CMusicEntity::CMusicEntity(const std::string& trackName) : mTrackName(trackName) {
  mVisible = false;
  AudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  if (!trackName.empty() && audio) mTrack = audio->GetMusic(trackName);
}

CMusicEntity::~CMusicEntity() {
  if (!mTrack) return;
  mTrack->SetFading(false);
  mTrack->Stop();
}

// `nullptr` becomes an empty callback, which selects the repeating play.
void CMusicEntity::PlayMusic(bool fade) { PlayMusic(fade, nullptr); }

void CMusicEntity::PlayMusic(bool fade, ZOLTFramework::CMusicTrack::EndCallback onEnd) {
  if (!mTrack) return;
  mTrack->SetFading(fade);
  mTrack->Play(std::move(onEnd));
}

void CMusicEntity::StopMusic(bool fade) {
  if (!mTrack) return;
  mTrack->SetFading(fade);
  mTrack->Stop();
}

void CMusicEntity::PauseMusic() {
  if (mTrack) mTrack->Pause();
}

void CMusicEntity::SetVolume(float volume) {
  if (mTrack) mTrack->SetVolume(volume);
}

void CMusicEntity::SetFadingRate(float rate) {
  if (mTrack) mTrack->SetFadingRate(rate);
}

float CMusicEntity::GetFadingRate() const { return mTrack ? mTrack->GetFadingRate() : 1.0f; }

bool CMusicEntity::IsFading() const { return mTrack && mTrack->IsFading(); }

// The stream is dereferenced without a check; the manager's loader only creates tracks that have a
// stream.
bool CMusicEntity::IsPlaying() const { return mTrack && mTrack->GetStream()->isPlaying(); }

// The entity is registered only when the engine has an entity manager; the caller gets it either
// way.
CMusicEntity* CreateMusicEntity(const std::string& trackName) {
  auto* entity = new CMusicEntity(trackName);
  ZOLTFramework::CEngine* engine = entity->GetEngine();
  if (EntityManager* manager = engine ? engine->GetEntityManager() : nullptr) manager->RegisterEntity(entity);
  return entity;
}

}  // namespace Kestrum
