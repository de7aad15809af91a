/*
 * Answers whether a texture path is packed in a scene atlas, and where. HasTexture lower-cases the
 * name, derives the scene's atlas folder, has LoadAtlasFolder and LoadList read that folder's .tai
 * lists once, then looks the key up in mEntries. GetAtlasEntry only reads mEntries, so it finds a
 * texture only after HasTexture or LoadAtlasFolder has read that texture's scene. Tokens and
 * LeadingNumber turn each list line into an SAtlasEntry.
 */
#include "resources/CAnimationRegistry.h"

#include <cstdio>
#include <vector>

#include "Kestrum/Core/PathUtils.h"
#include "platform/NumberText.h"
#include "port/os/Paths.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

namespace paths = port::os::paths;

// kScenes finds the part of a list path that becomes the key; kScenesFolder, with its trailing
// slash, marks where the scene name begins.
const char kScenes[] = "data/texture/scenes";
const char kScenesFolder[] = "data/texture/scenes/";

// Only ASCII A to Z change; every other byte passes unchanged.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits on the blanks of IsBlank, not on line feeds; runs of blanks give no empty tokens, and a
// trailing carriage return is dropped as a blank.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    if (pos > start) tokens.push_back(line.substr(start, pos - start));
  }
  return tokens;
}

// The longest decimal number at the start of the token (sign, digits,
// fraction, exponent); 0 when it does not begin with one.
float LeadingNumber(const std::string& token) {
  // For example "12.5px" gives 12.5, and "-3e" gives -3 because an exponent without digits is left
  // off. ".5" gives 0.5, while "-." gives 0 because no digit was seen; only the cut prefix reaches
  // ParseLeadingDouble.
  size_t end = 0;
  if (end < token.size() && (token[end] == '+' || token[end] == '-')) ++end;
  size_t digits = 0;
  while (end < token.size() && IsDigit(token[end])) ++end, ++digits;
  if (end < token.size() && token[end] == '.') {
    ++end;
    while (end < token.size() && IsDigit(token[end])) ++end, ++digits;
  }
  if (digits == 0) return 0.0f;
  if (end < token.size() && (token[end] == 'e' || token[end] == 'E')) {
    size_t exp = end + 1;
    if (exp < token.size() && (token[exp] == '+' || token[exp] == '-')) ++exp;
    if (exp < token.size() && IsDigit(token[exp])) {
      end = exp;
      while (end < token.size() && IsDigit(token[end])) ++end;
    }
  }
  return static_cast<float>(ParseLeadingDouble(token.substr(0, end)));
}

}  // namespace

CAnimationRegistry& CAnimationRegistry::GetInstance() {
  static CAnimationRegistry instance;
  return instance;
}

bool CAnimationRegistry::HasTexture(const std::string& name) {
  const std::string key = LowerCase(name);
  const std::string folder = GetAtlasFolder(key);
  if (folder.empty()) return false;
  // A folder that does not exist is never marked, so each question about its textures looks for it
  // again.
  if (mScannedFolders.find(folder) == mScannedFolders.end()) LoadAtlasFolder(folder);
  return mEntries.find(key) != mEntries.end();
}

SAtlasEntry CAnimationRegistry::GetAtlasEntry(const std::string& name) const {
  // Looked up without adding: an unknown name must not become a known one.
  auto it = mEntries.find(LowerCase(name));
  return it == mEntries.end() ? SAtlasEntry() : it->second;
}

std::string CAnimationRegistry::GetAtlasFolder(const std::string& path) {
  // Matched with exact case anywhere in the path; any text before the match is dropped from the
  // result.
  const size_t at = path.find(kScenesFolder);
  if (at == std::string::npos) return std::string();
  // sizeof counts the closing NUL, hence the minus one. For "data/texture/scenes/intro/bg/sky.png"
  // the scene is "intro" and the result is "data/texture/scenes/intro/atlases/"; with no slash
  // after the scene name, the rest of the path is the scene.
  const size_t start = at + sizeof(kScenesFolder) - 1;
  const size_t end = path.find('/', start);
  const std::string scene = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return LowerCase(kScenesFolder + scene + "/atlases/");
}

void CAnimationRegistry::LoadAtlasFolder(const std::string& folder) {
  if (!paths::IsFolder(folder)) return;
  // Listed in name order, so that of two lists naming one texture the later
  // one in that order wins.
  for (const paths::FolderEntry& entry : paths::ListFolder(folder + "*", paths::kFiles)) {
    if (PathExtension(entry.name) == ".tai") LoadList(folder + entry.name);
  }
  // Marked only after every list of the folder was read.
  mScannedFolders[folder] = true;
}

void CAnimationRegistry::LoadList(const std::string& path) {
  FILE* file = paths::OpenFile(path, "rb");
  if (!file) return;
  std::string text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);

  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string content = text.substr(start, end - start);
    // start moves past the line feed before the header check, so skipped lines still advance the
    // scan.
    start = end + 1;
    if (line <= 2) continue;

    // Lines of fewer than seven tokens, or whose path lies in no scene
    // folder, say nothing usable: they are reported and passed over.
    const std::vector<std::string> tokens = Tokens(content);
    if (tokens.empty()) continue;
    // Searched with forward slashes and exact case, so only the part after the match may use
    // backslashes; the key keeps nothing before it.
    const size_t scenes = tokens[0].find(kScenes);
    if (tokens.size() < 7 || scenes == std::string::npos) {
      // The warning is written only when a kernel is available.
      KernelRef hge;
      if (hge)
        hge->WriteLogLine("-WARNING: Atlas list %s, line %d: %s; the line is skipped.", path.c_str(), line,
                          tokens.size() < 7 ? "fewer than seven fields" : "the texture lies in no scene folder");
      continue;
    }
    std::string key = LowerCase(tokens[0].substr(scenes));
    for (char& c : key)
      if (c == '\\') c = '/';

    SAtlasEntry entry;
    // Token 2 is not read.
    entry.mAtlasTexture = tokens[1];
    entry.mX = LeadingNumber(tokens[3]);
    entry.mY = LeadingNumber(tokens[4]);
    entry.mWidth = LeadingNumber(tokens[5]);
    entry.mHeight = LeadingNumber(tokens[6]);
    // A later line for the same key replaces the earlier entry.
    mEntries[key] = entry;
  }
}

}  // namespace Kestrum
