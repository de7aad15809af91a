#pragma once
// The global functions every game script can call: thin forwards to the
// audio manager, the kernel's input and random numbers, the resource script,
// the string table and the game log. Each one does nothing (or returns the
// empty answer) when the engine part behind it does not exist yet, so a
// script that runs early gets no crash.
#include <string>
#include <vector>

#include <luabind/object.hpp>

#include "hge/hgeVector.h"

class AudioManager;
class hgeAnimation;
class hgeParticleSystem;
namespace Kestrum {
class CAnimation;
}
namespace ZOLTFramework {
class CEngine;
class CEntity;
}

namespace script_api {

// Sound and music. The load functions keep a track already loaded under that
// name, even when another file is asked for.
bool LoadSound(const std::string& name, const std::string& file);
bool LoadMusic(const std::string& name, const std::string& file);
bool LoadAmbientSound(const std::string& name, const std::string& file);
bool IsAmbientSoundLoaded(const std::string& name);
void PlaySound(const std::string& name);
void PlayMusic(const std::string& name, bool fade);
// The track's end calls the global function of that name.
void PlayMusicThenCall(const std::string& name, bool fade, const std::string& function);
// The track's end calls that method on the object.
void PlayMusicThenCallMethod(const std::string& name, bool fade, const std::string& method,
                             const luabind::object& object);
void StopMusic(const std::string& name, bool fade);
void PlayAmbientSound(const std::string& name, bool fade);
void StopAmbientSound(const std::string& name, bool fade);
std::string GetCurrentMusicTrackName();
std::string GetCurrentAmbientSoundTrackName();

// Input: key codes are the system's virtual-key codes.
bool Input_KeyDown(int key);
int Input_GetKey();
bool Input_GetKeyState(int key);
hgeVector GetMousePos();

// Resources and texts.
hgeAnimation* GetAnimation(const std::string& name);
// Frames of width x height from (x, y) on the texture of the file
// (CGameManager::LoadTexture).
Kestrum::CAnimation* CreateAnimation(const std::string& textureFile, float x, float y, float width, float height,
                                     int frames, float fps);
// Loads a JPEG, PNG or DDS file into the texture cache for the whole run;
// whether a texture is held. Other files: false.
bool PreCacheTexture(const std::string& file);
// PreCacheTexture on every file of the folder and its sub-folders.
void PreCacheDirectory(const std::string& folder);
// The files directly in the folder, with '\' separators. The first list that
// is not empty is kept for the whole run and returned for any folder.
std::vector<std::string> ParseCardsDirectory(const std::string& folder);
// Tests: forgets the kept card list.
void ForgetCardsDirectory();
void SetStringTable(const std::string& file);
std::string GetString(const std::string& key);

// The entity manager's focus stack.
void SetFocusTo(ZOLTFramework::CEntity* entity);
void ReleaseFocus(ZOLTFramework::CEntity* entity);

ZOLTFramework::CEngine* GetEngine();
void SetCursor(ZOLTFramework::CEngine& engine, const std::string& sprite);
std::string GetCursor(const ZOLTFramework::CEngine& engine);

// Logging and build queries.
void Log(const std::string& text);
void LogInt(int value);
void LogFloat(float value);
float GetRandomFloat(float min, float max);
bool IsDebugMode();
bool IsBuildForCustomerMode();

// Particle systems seen from a script.
void StopParticleSystem(hgeParticleSystem& system);

}  // namespace script_api
