// The start-up list of script bindings: the classes and functions every
// part of the engine and the game publishes to the scripts, in the order
// they must be registered. Derived classes come after their bases, across the
// list and inside each binding function.
//
// To add a binding: write its function beside its class (wrap_<Class>.cpp),
// declare it below, and put it in its position in place of NOT_WRITTEN_YET.
#include "src/Base/StartupBindings.h"

#include <iterator>

// These declarations follow no order that matters; registration order comes from the rows of
// kStartupBindings alone. Each is a bool function with no arguments, the form a row's bind field
// takes.
bool BindTimer();
bool BindConsole();
bool BindScreenController();
bool BindAnimation();
bool BindRenderClipper();
// Position 4. The SpriteEntity class published at 38 names CEntity as its base, so this row must
// stay ahead of that one.
bool BindEntity();
bool BindCompositionElement();
bool BindCompositionSequence();
bool BindMouseHolder();
bool BindGUIControl();
bool BindSlider();
bool BindCheckBox();
bool BindTextField();
bool BindAnimationEffector();
bool BindAutoRegAnimationEffector();
bool BindFramesEffector();
bool BindGameState();
bool BindPlayer();
bool BindDesktopIntegration();
bool RegisterPreloadManagerBindings();
bool BindMovieEntity();
bool BindSoundEntity();
bool BindMusicEntity();
bool BindAmbientSoundEntity();
bool BindVideoEntity();
bool BindGameObjectBase();
bool BindGameObject();
bool BindScriptedGameScreen();
bool BindLevelScreen();
bool BindPlayField();
bool BindParticleSystemEntity();
bool BindSprite();
bool BindAnimEntity();
bool BindListbox();
bool BindScreenEntity();
bool BindScreenEx();
bool BindGameScreen();
bool RegisterTextEntityBindings();
bool BindButtonEntity();
bool BindButtonEntityEx();
bool BindCreditsText();
// Position 38. Timer is in its globals column and in position 1's; this row is queued later, so
// the rows' order decides which Timer scripts end up with.
bool BindGlobalScriptApi();

namespace {

// Typed as the Binding pointer so it can fill a row's bind field; RegisterStartupBindings skips
// such rows, so a planned binding keeps its position and globals column while nothing is queued
// for it. In the table as it stands every row names a function, so none is skipped.
constexpr ScriptRegistrars::Binding NOT_WRITTEN_YET = nullptr;

// clang-format off
const SStartupBinding kStartupBindings[] = {
  // #  binding function                 written?                   script globals
  {  1, "BindTimer",                     &BindTimer,                "Timer"},
  {  2, "BindAnimation",                 &BindAnimation,            "spr Animation CAnimation CreateEmptyAnimation CreateAnimationByTextureName "
                                                                    "SetSpriteColor GetSpriteColorStr CloneAnimation"},
  {  3, "BindRenderClipper",             &BindRenderClipper,        "CRenderClipper"},
  {  4, "BindEntity",                    &BindEntity,               "CEntity CAutoRegisterEntity CreateAutoRegisterEntity"},
  {  5, "BindSprite",                    &BindSprite,                "Sprite CreateSpriteEntity"},
  {  6, "BindCompositionElement",        &BindCompositionElement,   "CompositionElement CreateCompositionElement"},
  {  7, "BindCompositionSequence",       &BindCompositionSequence,  "CompositionSequence CreateCompositionSequence"},
  {  8, "BindMouseHolder",               &BindMouseHolder,          "CMouseHolder"},
  {  9, "BindCreditsText",               &BindCreditsText,          "CreditsText CreateCreditsText"},
  { 10, "BindAnimationEffector",         &BindAnimationEffector,    "ZOLTAnimationEffector AnimationEffector"},
  { 11, "BindAutoRegAnimationEffector",  &BindAutoRegAnimationEffector, "AutoRegAnimationEffector CreateAnimationEffector"},
  { 12, "BindFramesEffector",            &BindFramesEffector,       "FramesEffector CreateFramesEffector"},
  { 13, "BindAnimEntity",                &BindAnimEntity,            "AnimEntity CreateAnimationEntity"},
  { 14, "BindGUIControl",                &BindGUIControl,           "GUIControl RefCounter"},
  { 15, "BindSlider",                    &BindSlider,               "Slider CreateSlider"},
  { 16, "BindCheckBox",                  &BindCheckBox,             "CheckBox CreateCheckBox"},
  { 17, "BindTextField",                 &BindTextField,            "Text CreateTextField"},
  { 18, "RegisterTextEntityBindings",    &RegisterTextEntityBindings, "CTextEntity CreateTextEntity CreateTextEntityWOLocalization"},
  { 19, "BindButtonEntity",              &BindButtonEntity,         "CButtonEntity CreateButton"},
  { 20, "BindButtonEntityEx",            &BindButtonEntityEx,       "CButtonEntityEx CreateButtonEx"},
  { 21, "BindListbox",                   &BindListbox,               "GUIEntity ListboxEntity ListboxEntityEx CreateListBoxEntityEx"},
  { 22, "BindScreenEntity",              &BindScreenEntity,           "ScreenEntity"},
  { 23, "BindScreenEx",                  &BindScreenEx,               "CScreenEx ListboxListener ButtonListener CreateScreen"},
  { 24, "BindConsole",                   &BindConsole,              "Console"},
  { 25, "BindScreenController",          &BindScreenController,     "ScreentController"},
  { 26, "BindPlayer",                    &BindPlayer,               "SPlayer"},
  { 27, "BindGameScreen",                &BindGameScreen,             "CGameScreen"},
  { 28, "BindScriptedGameScreen",        &BindScriptedGameScreen,    "CScriptedGameScreen CreateScriptedScreen"},
  { 29, "BindLevelScreen",               &BindLevelScreen,           "CLevelScreen load_level"},
  { 30, "BindGameState",                 &BindGameState,            "CGameStateRecord CGameState DEFAULT_TAG_NAME"},
  { 31, "BindPlayField",                 &BindPlayField,            "CPlayField"},
  { 32, "BindGameObjectBase",            &BindGameObjectBase,       "CGameObjectBase IsIntersect"},
  { 33, "BindGameObject",                &BindGameObject,           "CGameObject"},
  { 34, "BindParticleSystemEntity",      &BindParticleSystemEntity, "CParticleSystemEntity CreateParticleSystemEntity"},
  { 35, "BindSoundEntity",               &BindSoundEntity,          "SoundEntity CreateSoundEntity"},
  { 36, "BindMusicEntity",               &BindMusicEntity,          "MusicEntity CreateMusicEntity"},
  { 37, "BindAmbientSoundEntity",        &BindAmbientSoundEntity,   "AmbientSoundEntity CreateAmbientSoundEntity"},
  { 38, "BindGlobalScriptApi",           &BindGlobalScriptApi,      "ToolInfo hgeParticleSystem hgeParticleSystemInfo CGameManager SpriteEntity Rect Vector Engine "
                                                                    "vector_players vector_tool_info vector_string "
                                                                    "ExtractFileExtention ExtractFileName ExtractFilePath IsFileExists IsDirectory "
                                                                    "ParseDirectory ParseDirectoryEx ExplodeString MakePositionKeysBySpline ParseToolsDirectory ParseCardsDirectory "
                                                                    "LoadSound LoadMusic LoadAmbientSound IsAmbientSoundLoaded PlaySound PlayMusic StopMusic "
                                                                    "PlayAmbientSound StopAmbientSound GetCurrentMusicTrackName GetCurrentAmbientSoundTrackName "
                                                                    "Input_KeyDown Input_GetKey Input_GetKeyState GetMousePos SetFocusTo ReleaseFocus "
                                                                    "GetAnimation CreateAnimation PreCacheTexture PreCacheDirectory SetStringTable GetString "
                                                                    "GetGameManager GetEngine Timer TimerDoString GTimerDoString GTimerPause GTimerContinue "
                                                                    "GTimerPaused GTimerClear Log LogInt LogFloat GetRandomFloat IsDebugMode IsBuildForCustomerMode"},
  { 39, "RegisterPreloadManagerBindings", &RegisterPreloadManagerBindings, "CResourcePreloadManager IsPreloadManagerEnabled"},
  { 40, "BindDesktopIntegration",        &BindDesktopIntegration,   "SaveResourceIntoMyPicturesFolder SaveResourceIntoMyMusicFolder SaveResourceIntoMyDocumetsFolder "
                                                                    "SetSystemScreenSaver SetSystemWallpaper"},
  { 41, "BindMovieEntity",               &BindMovieEntity,          "MovieEntity CreateMovieEntity"},
  { 42, "BindVideoEntity",               &BindVideoEntity,          "CVideoEntity CreateStreamVideoEntity CreateVideoEntity"},
};
// clang-format on

}  // namespace

// Pointers to the first row and one past the last, so other code can walk the rows in order
// without the array; with 42 rows, end minus begin is 42.
const SStartupBinding* StartupBindingsBegin() { return std::begin(kStartupBindings); }
// Nothing in this file reads the position or globals columns; they are there for whoever walks the
// rows through these two pointers.
const SStartupBinding* StartupBindingsEnd() { return std::end(kStartupBindings); }

// Queues rows in array order; the position numbers are never read, so a row numbered 5 placed
// below row 6 would be queued after it. Keeping bases ahead of derived classes therefore depends
// on where a row sits, not on its number.
void RegisterStartupBindings() {
  for (const SStartupBinding& binding : kStartupBindings) {
    // Passes the pointer together with the row's function name to ScriptRegistrars; rows whose
    // bind is null are left out, so no null pointer is ever queued.
    if (binding.bind != NOT_WRITTEN_YET) ScriptRegistrars::Instance().Add(binding.bind, binding.function);
  }
}
