/*
 * Implements the engine side of global script functions: audio, input, animations, the string
 * table, the cursor, logging and randomness. Each function reaches the engine, its audio or
 * resource manager, or pHGE only when it is called. When that object is absent, the function does
 * nothing or returns false, 0, an empty string, null or the given minimum.
 */
#include "src/Base/ScriptApi/GlobalScriptApi.h"

#include <cstdio>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/CEngine.h"
#include "hge/HGE_Impl.h"
#include "hge/hgeParticleSystem.h"
#include "platform/GameLog.h"
#include "resources/CStringTable.h"
#include "resources/ResourceScriptManager.h"

namespace script_api {

namespace {

// Null when there is no engine or the engine has no audio manager; every audio function below
// checks for that.
AudioManager* Audio() {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  return engine != nullptr ? engine->GetAudioManager() : nullptr;
}

void LogRow(const std::string& text) { GameLog::Instance().Info("Lua: " + text); }

}  // namespace

// Scripts always load at full volume; the group volumes apply on top.
bool LoadSound(const std::string& name, const std::string& file) {
  AudioManager* audio = Audio();
  if (audio == nullptr) return false;
  // A name that is already loaded counts as success and is not loaded again, so a second call with
  // another file keeps the first file's sound.
  return audio->IsSoundLoaded(name) || audio->LoadSound(name, file, 1.0f);
}

bool LoadMusic(const std::string& name, const std::string& file) {
  AudioManager* audio = Audio();
  if (audio == nullptr) return false;
  return audio->IsMusicLoaded(name) || audio->LoadMusic(name, file, 1.0f);
}

bool LoadAmbientSound(const std::string& name, const std::string& file) {
  AudioManager* audio = Audio();
  if (audio == nullptr) return false;
  return audio->IsAmbientSoundLoaded(name) || audio->LoadAmbientSound(name, file, 1.0f);
}

bool IsAmbientSoundLoaded(const std::string& name) {
  AudioManager* audio = Audio();
  return audio != nullptr && audio->IsAmbientSoundLoaded(name);
}

void PlaySound(const std::string& name) {
  if (AudioManager* audio = Audio()) audio->PlaySound(name, false);
}

void PlayMusic(const std::string& name, bool fade) {
  if (AudioManager* audio = Audio()) audio->PlayMusic(name, fade);
}

void PlayMusicThenCall(const std::string& name, bool fade, const std::string& function) {
  if (AudioManager* audio = Audio()) {
    // The script function is looked up by name only when the audio manager runs the callback, not
    // when the music starts.
    audio->PlayMusic(name, fade, [function] { Kestrum::CScriptManager::Instance().CallFunction(function); });
  }
}

void PlayMusicThenCallMethod(const std::string& name, bool fade, const std::string& method,
                             const luabind::object& object) {
  if (AudioManager* audio = Audio()) {
    audio->PlayMusic(name, fade,
                     [method, object = Kestrum::KeepScriptValue(object)] {
                       Kestrum::CScriptManager::Instance().CallMethod(object, method);
                     });
  }
}

// Without a fade only the first track of that name stops, at once.
void StopMusic(const std::string& name, bool fade) {
  AudioManager* audio = Audio();
  if (audio == nullptr) return;
  if (fade) {
    audio->StopMusic(name, true);
  } else {
    audio->StopMusic(name);
  }
}

void PlayAmbientSound(const std::string& name, bool fade) {
  if (AudioManager* audio = Audio()) audio->PlayAmbientSound(name, fade);
}

// Without a fade the track stops at once and stays the current ambient track.
void StopAmbientSound(const std::string& name, bool fade) {
  AudioManager* audio = Audio();
  if (audio == nullptr) return;
  if (fade) {
    audio->StopAmbientSound(name, true);
  } else {
    audio->StopAmbientSound(name);
  }
}

std::string GetCurrentMusicTrackName() {
  AudioManager* audio = Audio();
  return audio != nullptr ? audio->GetCurrentMusicTrackName() : std::string();
}

std::string GetCurrentAmbientSoundTrackName() {
  AudioManager* audio = Audio();
  return audio != nullptr ? audio->GetCurrentAmbientSoundTrackName() : std::string();
}

// Without HGE no key reads as pressed or held, and GetKey returns 0.
bool Input_KeyDown(int key) { return pHGE != nullptr && pHGE->WasKeyPressed(key); }

int Input_GetKey() { return pHGE != nullptr ? pHGE->GetLastKey() : 0; }

bool Input_GetKeyState(int key) { return pHGE != nullptr && pHGE->IsKeyHeld(key); }

// Without HGE the position is the hgeVector as constructed.
hgeVector GetMousePos() {
  hgeVector position;
  if (pHGE != nullptr) pHGE->GetMousePos(&position.x, &position.y);
  return position;
}

hgeAnimation* GetAnimation(const std::string& name) {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  // Null when there is no engine or no resource manager.
  ResourceScriptManager* resources = engine != nullptr ? engine->GetResourceManager() : nullptr;
  return resources != nullptr ? resources->GetAnimation(name) : nullptr;
}

void SetStringTable(const std::string& file) { CStringTable::GetInstance().Load(file); }

std::string GetString(const std::string& key) { return CStringTable::GetInstance().GetString(key); }

ZOLTFramework::CEngine* GetEngine() { return ZOLTFramework::CEngine::GetInstance(); }

// Only stores the sprite name on the engine; GetCursor reads the same field back.
void SetCursor(ZOLTFramework::CEngine& engine, const std::string& sprite) { engine.mCursorSprite = sprite; }

std::string GetCursor(const ZOLTFramework::CEngine& engine) { return engine.mCursorSprite; }

void Log(const std::string& text) { LogRow(text); }

void LogInt(int value) { LogRow(std::to_string(value)); }

void LogFloat(float value) {
  char text[32];
  // Nine significant digits are enough to read the same float back; for example, 0.1f logs as
  // 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  LogRow(text);
}

// Without HGE the result is min, whatever max is.
float GetRandomFloat(float min, float max) { return pHGE != nullptr ? pHGE->RandomFloat(min, max) : min; }

// Fixed results: scripts always see a non-debug, customer build.
bool IsDebugMode() { return false; }

bool IsBuildForCustomerMode() { return true; }

void StopParticleSystem(hgeParticleSystem& system) { system.Stop(); }

}  // namespace script_api
