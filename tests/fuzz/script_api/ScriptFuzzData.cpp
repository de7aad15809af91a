/*
 * Builds the fuzzer's data folder on disk. It copies the minimal game from the source tree,
 * appends Lua and resource-script text to two of the copied files, and writes one-line screen and
 * level scripts. It then generates small pictures, sounds, a video and an atlas list. The Lua
 * appended to GameInit.lua routes named engine callbacks to the globals fuzz_cb0 to fuzz_cb3,
 * picking slot i % 4, which is why CallbackName and kCallbackCount use the same prefix and count.
 * KnownResourceNames lists names that exist in the written folder, and any failed write or read
 * aborts the process.
 */
#include "tests/fuzz/script_api/ScriptFuzzData.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "port/os/Paths.h"
#include "port/testing/AudioFixtures.h"
#include "port/testing/ImageFixtures.h"
#include "port/testing/TheoraFixtures.h"

namespace script_fuzz {
namespace {

// Creates every folder up to the last '/', with an empty prefix when there is none, then truncates
// or appends. A stream left failed after the write aborts the process, so an input never runs
// against a half-written folder.
void Write(const std::string& path, const std::string& bytes, bool append = false) {
  port::os::paths::CreateFolders(path.substr(0, path.rfind('/') + 1));
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << bytes;
  if (!out) std::abort();
}

// Writes raw bytes, always truncating.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  Write(path, std::string(bytes.begin(), bytes.end()));
}

// Returns the whole file as bytes; a file that cannot be opened aborts.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) std::abort();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a PNG of width by height ARGB pixels, row by row. With ring set, pixels strictly inside
// the middle half of both axes are fully transparent white, and the rest are opaque with x * 16 +
// y in the low bits, spilling into the next channel past 255. For 16 by 16 the middle is x and y
// from 5 to 11, a 7 by 7 square.
std::vector<uint8_t> Picture(int width, int height, bool ring) {
  std::vector<uint32_t> argb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
      argb.push_back(ring && inside ? 0x00FFFFFFu : 0xFF000000u | static_cast<uint32_t>(x * 16 + y));
    }
  }
  return port::testing::PngBytes(width, height, argb);
}

// Forwards every call the engine makes by name to one of the fuzzer's
// callback globals, so that the engine's own calls re-enter the API.
constexpr const char* kGameInitAddition = R"lua(

function fuzz_forward(slot, ...)
  local f = rawget(_G, 'fuzz_cb' .. slot)
  if type(f) == 'function' then return f(...) end
end

local minimalInitResources = InitResources
function InitResources()
  minimalInitResources()
  LoadSound('click', 'data/sound/click.wav')
  LoadMusic('theme', 'data/music/theme.ogg')
  LoadAmbientSound('wind', 'data/ambient/wind.ogg')
end

local forwarded = { 'DisplayMessage', 'AppFocusLost', 'AppFocusGain', 'FullScreenChange',
  'ScreenButtonMouseEnter', 'ScreenButtonMouseLeave', 'GetAdditionalHintObjects', 'PlayHintComposition' }
for i, name in ipairs(forwarded) do
  _G[name] = function(...) return fuzz_forward(i % 4, ...) end
end

-- A script class: calling it makes an instance whose every engine callback
-- is forwarded.
local callbacks = { 'OnDefaultLoaded', 'OnDefaultDestroy', 'OnDefaultButtonPress', 'OnButtonEnter',
  'OnButtonLeave', 'OnDefaultMouseMove', 'OnUpdateCursorOverObject', 'OnDefaultUpdate',
  'OnDefaultObjectMouseEnter', 'OnDefaultObjectMouseLeave', 'OnDefaultToolApply', 'OnObjectMouseDown',
  'OnDefaultObjectMouseUp', 'OnDefaultToolFound', 'OnDefaultGainFocus', 'OnDefaultLostFocus',
  'OnDefaultButtonDepress', 'OnDefaultButtonMouseEnter', 'OnDefaultButtonMouseLeave', 'OnListboxClicked',
  'OnDefaultBeforeDestroy' }
function FuzzClass()
  local cls = {}
  cls.__index = cls
  for i, name in ipairs(callbacks) do
    cls[name] = function(self, ...) return fuzz_forward(i % 4, ...) end
  end
  return setmetatable(cls, { __call = function(c, className, screen)
    return setmetatable({ className = className, screen = screen }, c)
  end })
end
)lua";

// Appended to the copied main.res. The sprite, particle system and animation it defines are the
// names the factories and KnownResourceNames use, such as GetAnimation('FuzzWalk') and the
// particle entity's 'FuzzSpark'.
constexpr const char* kResourceAddition = R"res(
Sprite "FuzzSpark" { texture = "CursorSheet" rect = 0, 0, 8, 8 hotspot = 4, 4 }
Particle "FuzzSparks" { filename = "data/particles/sparks.psi" sprite = "FuzzSpark" }
Animation "FuzzWalk" { texture = "CursorSheet" rect = 0, 0, 16, 16 frames = 4 fps = 8 hotspot = 8, 8 }
)res";

// Written as the hall's list.tai: two lines of text first, then one line per packed picture giving
// its source path and its atlas. chair.png is the path the CreateAnimation factory and the known
// names give.
constexpr const char* kAtlasList =
    "atlas list\n"
    "of the hall\n"
    "data/texture/scenes/hall/chair.png data/texture/scenes/hall/atlases/atlas0.png 0 0 0 16 16\n"
    "data/texture/scenes/hall/lamp.png data/texture/scenes/hall/atlases/atlas0.png 1 16 0 16 16\n";

}  // namespace

// Matches the lookup fuzz_forward makes with rawget('fuzz_cb' .. slot); slots run from 0 to
// kCallbackCount - 1.
std::string CallbackName(int slot) { return "fuzz_cb" + std::to_string(slot); }

// Built once, on the first call. Its order is part of what an input means, since PushValue picks
// entry byte % 22: byte 23 gives data/texture/fuzz/ring.png.
const std::vector<std::string>& KnownResourceNames() {
  static const std::vector<std::string> names = {
      "data/texture/fuzz/a.png", "data/texture/fuzz/ring.png", "data/texture/scenes/hall/chair.png",
      "data/texture/minimal/moon.png", "data/texture/fuzz", "click", "theme", "wind",
      "data/sound/click.wav", "data/music/theme.ogg", "data/video/clip.ogv", "data/Font/main.fnt",
      "data/particles/sparks.psi", "FuzzSpark", "FuzzSparks", "FuzzWalk", "CursorDefault",
      kLevelFile, kLevelClass, "data/Scripts/Screens/Inventory.lua", "CInventory", "TITLE_SE",
  };
  return names;
}

// appFolder is joined to relative paths with no separator added, so it must end in '/'.
void WriteDataFolder(const std::string& appFolder, const std::string& sourceFolder) {
  namespace fs = std::filesystem;
  // Copied first and with overwrite, so the appends below extend the minimal game's own
  // GameInit.lua and main.res, and the later writes replace copied files.
  fs::copy(sourceFolder + "/tests/data/minimal", appFolder,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string data = appFolder + "data/";
  // No time budget for the scripts: it counts wall time, which a loaded
  // machine stretches, and an input must run the same everywhere (libFuzzer
  // finds what hangs). The cap on the scripts' heap stays.
  Write(appFolder + "app.ini", "[SYSTEM]\nWindowed=1\nScriptTimeLimit=0\n");

  // Appended, not replaced: the addition saves the minimal game's InitResources before redefining
  // it, so that function must already be defined earlier in the same file.
  Write(data + "Scripts/GameInit.lua", kGameInitAddition, true);
  Write(data + "Resource/main.res", kResourceAddition, true);
  // Each screen script and the level script assign a fresh FuzzClass() to their class global, so
  // every engine callback on their instances goes to a fuzz_cb slot.
  const std::string screen = " = FuzzClass()\n";
  Write(data + "Scripts/Screens/Inventory.lua", "CInventory" + screen);
  Write(data + "Scripts/Screens/Panel.lua", "CPanel" + screen);
  Write(data + "Scripts/Screens/MetaInventory.lua", "CMetaInventory" + screen);
  // kLevelFile starts with data/, so it is joined to the application folder rather than to data.
  Write(appFolder + kLevelFile, std::string(kLevelClass) + screen);
  // Screens the fuzzer opens: one class for all, so that a callback set on
  // it stays for the next.
  Write(data + "Scripts/Screens/Overlay.lua", "COverlay = COverlay or FuzzClass()\n");

  // The minimal game's pictures, small: each input decodes them again.
  Write(data + "texture/minimal/background.png", Picture(32, 24, false));
  // The moon and ring pictures get transparent middles; the others are opaque throughout.
  Write(data + "texture/minimal/moon.png", Picture(16, 16, true));
  Write(data + "Font/system.png", Picture(64, 64, false));
  Write(data + "texture/fuzz/a.png", Picture(16, 16, false));
  Write(data + "texture/fuzz/ring.png", Picture(16, 16, true));
  Write(data + "texture/scenes/hall/atlases/atlas0.png", Picture(32, 16, false));
  Write(data + "texture/scenes/hall/atlases/list.tai", kAtlasList);

  const std::vector<float> beep = port::testing::Sine(2205, 1, 22050, 440.0f, 0.5f);
  Write(data + "sound/click.wav", port::testing::WavBytes(22050, 1, 16, beep));
  const std::vector<float> tune = port::testing::Sine(11025, 2, 22050, 220.0f, 0.3f);
  Write(data + "music/theme.ogg", port::testing::OggVorbisBytes(22050, 2, tune));
  // The ambient sound gets the same bytes as the music.
  Write(data + "ambient/wind.ogg", port::testing::OggVorbisBytes(22050, 2, tune));

  port::testing::TheoraClipSpec clip;
  clip.width = 16;
  clip.height = 16;
  clip.frames = 3;
  Write(data + "video/clip.ogv", port::testing::TheoraClipBytes(clip));
  // The particle file is copied from the fuzz corpus in the source tree; Read aborts if it is
  // absent.
  Write(data + "particles/sparks.psi", Read(sourceFolder + "/tests/fuzz/corpus/fuzz_particles/sparks.psi"));
}

}  // namespace script_fuzz
