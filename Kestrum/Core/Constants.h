#pragma once
// Process-wide text constants: the system messages with their built-in
// English texts, the string table's markers, the default game-state tag, the
// names of the player preferences, the tool-folder icon keys and the
// game-state keys of the edition and play mode.
//
// Header-only on purpose: the string table and the texture cache below the
// framework layer read these too, and constexpr texts need no start-up order.

namespace Kestrum {

// String-table keys of the system messages and the texts used when the
// loaded string table does not define them.
struct SSystemMessage {
  const char* key;
  const char* text;
};

inline constexpr char NO_SOUND_CARD[] = "NO_SOUND_CARD";
inline constexpr char WARNING_CAPTION[] = "WARNING";
inline constexpr char ERROR_CAPTION[] = "ERRORS";
inline constexpr char RESOLUTION_NOT_SUPPORTED[] = "RESOLUTION_NOT_SUPPORTED";
inline constexpr char FORCING_FULLSCREEN[] = "FORCING_FULLSCREEN";
inline constexpr char FORCING_WINDOW[] = "FORCING_WINDOW";
inline constexpr char CANNOT_SWITCH_WINDOWED[] = "CANNOT_SWITCH_WINDOWED";
inline constexpr char FULLSCREEN_NOT_SUPPORTED[] = "FULLSCREEN_NOT_SUPPORTED";

inline constexpr SSystemMessage SYSTEM_MESSAGES[] = {
    {NO_SOUND_CARD, "Sound card not detected. The game will continue without audio."},
    {WARNING_CAPTION, "Warning!"},
    {ERROR_CAPTION, "Error!"},
    {RESOLUTION_NOT_SUPPORTED, "Your screen resolution is not supported. The game will be closed."},
    {FORCING_FULLSCREEN,
     "Your screen resolution is not supported for windowed game mode.\n"
     "Game will be automatically switched to full screen."},
    {FORCING_WINDOW,
     "Your screen resolution is not supported for full screen game mode.\n"
     "Game will be automatically switched to window."},
    {CANNOT_SWITCH_WINDOWED,
     "The game cannot be switched to windowed mode\n"
     "because your screen resolution is not supported."},
    {FULLSCREEN_NOT_SUPPORTED, "Your screen resolution is not supported for full screen game mode."},
};

// String-table markers: the text returned for a missing key (followed by the
// key), and the key that closes a complete string table.
inline constexpr char NO_STRING_MARKER[] = "$ NO STRING $";
inline constexpr char END_OF_STRINGS[] = "END_OF_STRINGS";

// Tag of the game-state store when a caller gives none (script DEFAULT_TAG_NAME).
inline constexpr char DEFAULT_TAG_NAME[] = "Default";

// Element names of the player preferences in a player's state file.
inline constexpr char PREF_MUSIC_VOLUME[] = "MusicVolume";
inline constexpr char PREF_SOUND_VOLUME[] = "SoundVolume";
inline constexpr char PREF_VOICE_VOLUME[] = "VoiceVolume";
inline constexpr char PREF_FULLSCREEN[] = "Fullscreen";
inline constexpr char PREF_WIDESCREEN[] = "Widescreem";
inline constexpr char PREF_CUSTOM_CURSOR[] = "CustomCursor";
inline constexpr char PREFERENCES[] = "Preferences";

// Image names (without extension) inside a tool folder.
inline constexpr char TOOL_INV_ICON[] = "InvIcon";
inline constexpr char TOOL_WND_ICON[] = "WndIcon";
inline constexpr char TOOL_EMPTY_ICON[] = "EmptyIcon";
inline constexpr char TOOL_INV_GRAY_ICON[] = "InvGrayIcon";
inline constexpr char TOOL_INV_SHADOW_ICON[] = "InvShadowIcon";

// Game-state keys of the edition and the play mode.
inline constexpr char COLLECTORS_EDITION_OPENED[] = "CollectorsEditionOpened";
inline constexpr char COLLECTORS_EDITION_COMPLETED[] = "CollectorsEditionCompleted";
inline constexpr char COMPLETE_QUEST[] = "CompleteMainQuest";
inline constexpr char PLAY_MODE[] = "ChosedPlayMode";
inline constexpr char EXPERT_MODE[] = "Expert";
inline constexpr char REGULAR_MODE[] = "Regular";

// The program's compile date and time, "Wed Jan  4 16:04:54 2012".
const char* BuildStamp();

}  // namespace Kestrum
