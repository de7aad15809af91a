#pragma once
// An audio manager on the recording audio library (device present unless a
// test says otherwise) and the Warning rows of a game log in a temporary
// folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CAmbientSoundTrack.h"
#include "ZOLTFramework/CMusicTrack.h"
#include "ZOLTFramework/CSoundTrack.h"
#include "ZOLTFramework/CVoiceTrack.h"
#include "platform/GameLog.h"
#include "port/audio/fake/FakeFactory.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace audio_test {

using port::audio::fake::Stream;

inline std::vector<std::string> GameLogRows(const std::string& folder, const std::string& level) {
  std::ifstream in(folder + "Log.html", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::string head = ">" + level + ":</FONT>\n\t\t</STRONG></FONT>";
  const std::string tail = "\t</FONT></TD>";
  std::vector<std::string> rows;
  for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
    at += head.size();
    rows.push_back(text.substr(at, text.find(tail, at) - at));
  }
  return rows;
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    services->audio = &factory;
    GameLog::Instance().SetFolder(folder);
    manager = std::make_unique<AudioManager>();
    manager->OpenDevice();
  }

  // The stream of the last track loaded from the file.
  Stream& StreamOf(const std::string& file) {
    Stream* stream = factory.StreamOf(file);
    EXPECT_TRUE(stream) << file;
    return *stream;
  }

  std::vector<std::string> WarningRows() const { return GameLogRows(folder, "Warning"); }

  port::testing::ScopedServices services;
  port::audio::fake::Factory factory;
  std::string folder = port::testing::MakeTempFolder("audio");
  std::unique_ptr<AudioManager> manager;
};

}  // namespace audio_test
