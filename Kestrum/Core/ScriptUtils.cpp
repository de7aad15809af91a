/*
 * Lists folders through the port layer, splits text in two ways, finds tool folders by their icon
 * files and guards spline step counts. ListFolder feeds ParseDirectoryEx and the tools scan, and
 * every path it returns is joined and turned to backslash form. Tool scans are cached per folder
 * for the life of the process.
 */
#include "Kestrum/Core/ScriptUtils.h"

#include "Kestrum/Core/ScriptSizeLimits.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace Kestrum {
namespace {

// Only ASCII letters are folded, whatever the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, "a/" with "b" gives "a/b", and "a" with "b" gives "a\b".
  if (folder.empty() || IsPathSeparator(folder.back())) return folder + name;
  return folder + "\\" + name;
}

std::string WindowsForm(std::string path) {
  // Every forward slash is turned into a backslash, including those inside the folder part.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

enum class EntryKind { File, Folder };

struct Entry {
  std::string name;
  EntryKind kind;
};

// The folder's entries in listing order; nothing when it cannot be read.
std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> entries;
  // An empty folder returns nothing instead of listing the pattern "\*".
  if (folder.empty()) return entries;
  const std::string pattern = IsPathSeparator(folder.back()) ? folder + "*" : folder + "\\*";
  for (const auto& found : port::os::paths::ListFolder(pattern, port::os::paths::kFilesAndFolders)) {
    // The "." and ".." entries are skipped so that neither callers nor the tools scan see them.
    if (found.name == "." || found.name == "..") continue;
    entries.push_back({found.name, found.isFolder ? EntryKind::Folder : EntryKind::File});
  }
  return entries;
}

std::string Trim(const std::string& text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  // The reverse search stops at begin, so text made only of spaces gives an empty string instead
  // of crossing the two ends.
  auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
  return std::string(begin, end);
}

SToolInfo ScanToolFolder(const std::string& toolFolder, const std::string& invKey, const std::string& wndKey) {
  SToolInfo tool;
  for (const Entry& file : ListFolder(toolFolder)) {
    if (file.kind != EntryKind::File) continue;
    const std::string stem = PathBaseName(file.name);
    const std::string path = WindowsForm(Join(toolFolder, file.name));
    // When two files share a stem, the one listed later overwrites the earlier path.
    if (EqualsIgnoreCase(stem, invKey)) tool.toolInvPath = path;
    else if (EqualsIgnoreCase(stem, TOOL_INV_GRAY_ICON)) tool.toolInvGrayPath = path;
    else if (EqualsIgnoreCase(stem, TOOL_INV_SHADOW_ICON)) tool.toolInvShadowPath = path;
    else if (EqualsIgnoreCase(stem, wndKey)) tool.toolWindowPath = path;
    else if (EqualsIgnoreCase(stem, TOOL_EMPTY_ICON)) tool.toolEmptyPath = path;
  }
  // A missing gray icon falls back to the inventory icon, and a missing shadow icon falls back to
  // the gray one, which may itself be the inventory icon.
  if (tool.toolInvGrayPath.empty()) tool.toolInvGrayPath = tool.toolInvPath;
  if (tool.toolInvShadowPath.empty()) tool.toolInvShadowPath = tool.toolInvGrayPath;
  return tool;
}

}  // namespace

std::vector<std::string> ParseDirectoryEx(const std::string& folder, bool all) {
  std::vector<std::string> paths;
  for (const Entry& entry : ListFolder(folder)) {
    // With all false, only files are kept; with all true, folders are kept too.
    if (all || entry.kind == EntryKind::File) paths.push_back(WindowsForm(Join(folder, entry.name)));
  }
  return paths;
}

std::vector<std::string> ParseDirectory(const std::string& folder) { return ParseDirectoryEx(folder, false); }

std::vector<std::string> ExplodeString(const std::string& text, const std::string& delimiters) {
  // A table of the delimiters: each byte of the text is looked at once,
  // however many delimiters a script gives.
  bool isDelimiter[256] = {};
  for (char c : delimiters) isDelimiter[static_cast<unsigned char>(c)] = true;
  std::vector<std::string> pieces;
  std::string::size_type pos = 0;
  for (std::string::size_type at = 0; at < text.size(); ++at) {
    if (!isDelimiter[static_cast<unsigned char>(text[at])]) continue;
    // Empty pieces are skipped but the rest is always pushed, so "a,,b," with "," gives "a", "b",
    // "" and an empty text gives one empty piece.
    if (at > pos) pieces.push_back(text.substr(pos, at - pos));
    pos = at + 1;
  }
  pieces.push_back(text.substr(pos));
  return pieces;
}

std::vector<std::string> SplitKeepingSeparators(const std::string& text, const std::vector<std::string>& separators) {
  std::vector<std::string> pieces;
  const std::string trimmed = Trim(text);
  // The text is trimmed before this check, but no pieces are returned when there are no
  // separators.
  if (separators.empty()) return pieces;
  // Where each separator occurs next: searched again only once the pieces
  // have passed it, so the text is searched once per separator.
  std::vector<std::string::size_type> next;
  for (const std::string& sep : separators) next.push_back(trimmed.find(sep));
  std::string::size_type pos = 0;
  for (;;) {
    std::string::size_type best = std::string::npos;
    std::string::size_type bestLength = 0;
    for (size_t j = 0; j < separators.size(); ++j) {
      const std::string& sep = separators[j];
      if (sep.empty()) continue;
      // A cached position is searched again only once it lies behind pos; npos stays npos, because
      // that separator does not occur again.
      if (next[j] != std::string::npos && next[j] < pos) next[j] = trimmed.find(sep, pos);
      const auto found = next[j];
      if (found == std::string::npos) continue;
      // On a tie the longer separator wins, so "<=" beats "<" at the same place.
      if (found < best || (found == best && sep.size() > bestLength)) {
        best = found;
        bestLength = sep.size();
      }
    }
    if (best == std::string::npos) break;
    // Each piece ends with its separator; "a, b; c" with "," and ";" gives "a,", " b;" and then "
    // c" from the tail.
    pieces.push_back(trimmed.substr(pos, best + bestLength - pos));
    pos = best + bestLength;
  }
  if (pos < trimmed.size()) pieces.push_back(trimmed.substr(pos));
  return pieces;
}

std::vector<SToolInfo> ParseToolsDirectory(const std::string& folder, const std::string& invKey,
                                           const std::string& wndKey) {
  // The cache is keyed by folder only, so later calls get a copy of the first result whatever keys
  // they pass.
  static std::map<std::string, std::vector<SToolInfo>> cache;
  const auto cached = cache.find(folder);
  if (cached != cache.end()) return cached->second;

  std::vector<SToolInfo> tools;
  for (const Entry& entry : ListFolder(folder)) {
    if (entry.kind != EntryKind::Folder) continue;
    SToolInfo tool = ScanToolFolder(Join(folder, entry.name), invKey, wndKey);
    // A sub-folder without both an inventory and a window image is not a tool.
    if (tool.toolInvPath.empty() || tool.toolWindowPath.empty()) continue;
    tool.toolName = PathBaseName(entry.name);
    tools.push_back(std::move(tool));
  }
  // Empty results are cached too, so a folder filled later is not scanned again.
  cache.emplace(folder, tools);
  return tools;
}

std::vector<SToolInfo> ParseToolsDirectory(const std::string& folder) {
  return ParseToolsDirectory(folder, TOOL_INV_ICON, TOOL_WND_ICON);
}

bool AreSplineStepsUsable(int steps) {
  // Zero and negative counts pass this check.
  if (steps <= script_limits::kMaxSplineSteps) return true;
  GameLog::Instance().Warning("MakePositionKeysBySpline: " + std::to_string(steps) + " steps are more than the " +
                              std::to_string(script_limits::kMaxSplineSteps) +
                              " an effector can use; no keys are set.");
  return false;
}

}  // namespace Kestrum
