#pragma once
// The Preferences element of a state file:
//
//   <Preferences>
//       <MusicVolume>0.5</MusicVolume>    volumes: 32-bit floats, up to 9 digits
//       <SoundVolume>0.5</SoundVolume>
//       <VoiceVolume>0.5</VoiceVolume>
//       <Fullscreen>1</Fullscreen>        flags: 1 or 0; "true"/"false" read too
//       <Widescreem>0</Widescreem>
//       <CustomCursor>1</CustomCursor>
//   </Preferences>
//
// inside each Data element of the document.
#include "Kestrum/Core/XMLDocument.h"
#include "src/Base/GameManager/Player.h"

namespace Kestrum {

// Every Preferences child of every Data root child sets the preference of its
// name; unknown children are skipped, missing ones leave the value as it is.
// Volumes are held to 0..1. Returns whether a VoiceVolume child was read.
bool ReadPlayerPreferences(const XMLDocument& document, PlayerPreferences& preferences);

// Gives an existing Preferences element of a Data element the current values;
// when there is none, appends a new one to every Data element.
void WritePlayerPreferences(XMLDocument& document, const PlayerPreferences& preferences);

}  // namespace Kestrum
