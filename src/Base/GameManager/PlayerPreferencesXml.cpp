/*
 * Moves PlayerPreferences to and from the Preferences elements of a state document. Writing turns
 * each value into text (volumes with nine significant digits, flags as 1 or 0) and sets or adds
 * the child of that name. Reading walks every Data/Preferences child and parses each known name
 * back, clamping volumes and accepting words or numbers for flags.
 */
#include "src/Base/GameManager/PlayerPreferencesXml.h"

#include <charconv>
#include <memory>
#include <utility>
#include <vector>

#include "ZOLTFramework/ClampNumber.h"
#include "platform/NumberText.h"

namespace Kestrum {

namespace {

using Element = XMLDocument::XMLElement;

const char kData[] = "Data";
const char kPreferences[] = "Preferences";
const char kMusicVolume[] = "MusicVolume";
const char kSoundVolume[] = "SoundVolume";
const char kVoiceVolume[] = "VoiceVolume";
const char kFullscreen[] = "Fullscreen";
// Reading and writing both match this name exactly, so changing its spelling would leave the
// widescreen value of existing files unread.
const char kWidescreen[] = "Widescreem";
const char kCustomCursor[] = "CustomCursor";

// printf's "%.9g": enough digits to read the same float back.
std::string VolumeText(float volume) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(volume),
                                    std::chars_format::general, 9);
  // When to_chars cannot produce the text, the volume is written as "0".
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// A hand-edited "nan" or "inf" is brought into the audio's range, so that
// the Options sliders keep their knobs.
float ReadVolume(const std::string& text) {
  // Example: "1.5" reads as 1 and "-0.2" as 0.
  return ZOLTFramework::ClampNumber(static_cast<float>(ParseLeadingDouble(text)), 0.0f, 1.0f);
}

std::string FlagText(bool flag) { return flag ? "1" : "0"; }

// Only the exact words "true" and "false" are taken as words. Any other text is read as a number
// and is true when not zero, so both "1" and "2" are true.
bool ReadFlag(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return ParseLeadingDouble(text) != 0.0;
}

void SetChildren(Element& preferencesElement, const PlayerPreferences& p) {
  const std::pair<const char*, std::string> values[] = {
      {kMusicVolume, VolumeText(p.musicVolume)}, {kSoundVolume, VolumeText(p.soundVolume)},
      {kVoiceVolume, VolumeText(p.voiceVolume)}, {kFullscreen, FlagText(p.fullScreen)},
      {kWidescreen, FlagText(p.widescreen)},     {kCustomCursor, FlagText(p.customCursor)},
  };
  for (const auto& [name, text] : values) {
    Element* child = nullptr;
    for (const auto& existing : preferencesElement.GetElements()) {
      // With several children of the same name, the last one gets the value; ReadPlayerPreferences
      // also ends on that one.
      if (existing->GetName() == name) child = existing.get();
    }
    if (child == nullptr) {
      auto made = std::make_shared<Element>(name);
      preferencesElement.AddElement(made);
      child = made.get();
    }
    child->SetText(text);
  }
}

}  // namespace

bool ReadPlayerPreferences(const XMLDocument& document, PlayerPreferences& preferences) {
  bool voiceVolumeRead = false;
  for (const auto& data : document.GetRootElement()->GetElements()) {
    if (data->GetName() != kData) continue;
    for (const auto& prefs : data->GetElements()) {
      if (prefs->GetName() != kPreferences) continue;
      for (const auto& child : prefs->GetElements()) {
        const std::string& name = child->GetName();
        const std::string& text = child->GetText();
        if (name == kMusicVolume) {
          preferences.musicVolume = ReadVolume(text);
        } else if (name == kSoundVolume) {
          preferences.soundVolume = ReadVolume(text);
        } else if (name == kVoiceVolume) {
          preferences.voiceVolume = ReadVolume(text);
          voiceVolumeRead = true;
        } else if (name == kFullscreen) {
          preferences.fullScreen = ReadFlag(text);
        } else if (name == kWidescreen) {
          preferences.widescreen = ReadFlag(text);
        } else if (name == kCustomCursor) {
          preferences.customCursor = ReadFlag(text);
        }
      }
    }
  }
  return voiceVolumeRead;
}

void WritePlayerPreferences(XMLDocument& document, const PlayerPreferences& preferences) {
  std::vector<Element*> dataElements;
  for (const auto& data : document.GetRootElement()->GetElements()) {
    if (data->GetName() != kData) continue;
    for (const auto& child : data->GetElements()) {
      if (child->GetName() == kPreferences) {
        SetChildren(*child, preferences);
        // Only the first Preferences element found is updated; the function then returns and
        // nothing is appended.
        return;
      }
    }
    dataElements.push_back(data.get());
  }
  // Reached only when no Data element holds Preferences. With no Data element at all, nothing is
  // written.
  for (Element* data : dataElements) {
    auto prefs = std::make_shared<Element>(kPreferences);
    SetChildren(*prefs, preferences);
    data->AddElement(prefs);
  }
}

}  // namespace Kestrum
