/*
 * Creates the developer console on first use as an entity of the engine's entity manager, and
 * publishes it to the scripts as the global `Console` before the scripts register their commands.
 * A file-wide pointer holds the one console. LeaveLists clears that pointer and the script-console
 * hookup, so later script errors and lookups no longer find the console. While the console is
 * visible, Update drains its own input queue into the key handlers. Render draws the output lines
 * above the input line, using a font from a replaceable lookup.
 */
#include "Kestrum/Core/CConsole.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>

#include <luabind/luabind.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/DrawHelpers.h"
#include "hge/hgeFont.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "resources/CResourceManager.h"

namespace Kestrum {
namespace {

// Set in Instance; LeaveLists clears it only when it points at the console being removed.
CConsole* gConsole = nullptr;

CConsole::FontLookup& FontLookupSlot() {
  static CConsole::FontLookup lookup;
  return lookup;
}

hgeFont* ConsoleFont() {
  // A set lookup wins even when it returns null, and then Render draws nothing.
  if (const CConsole::FontLookup& lookup = FontLookupSlot()) return lookup();
  // The cache keeps its built-in font for good; the pointer outlives the handle.
  return CResourceManager::GetInstance().GetFont("SystemFont").Get();
}

constexpr float kTextScale = 0.6f;
constexpr uint32_t kOutputColor = 0xFF00CC00;
constexpr uint32_t kInputColor = 0xFFFFFFFF;
// The shaded band always spans this width, whatever the console's x position.
constexpr float kScreenWidth = 1024.0f;

}  // namespace

CConsole* CConsole::Instance() {
  if (gConsole) return gConsole;
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  EntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
  // Before the entity manager exists, and once its teardown has begun, the
  // script host keeps the lines.
  if (!manager || manager->IsTearingDown()) return nullptr;

  auto* console = new CConsole(engine->GetSaveFolder() + "ConsoleHistory.txt");
  manager->RegisterEntity(console);
  console->SetZ(10000.0f);
  console->SetLayer(100.0f);
  // Stays hidden and stopped until Reveal.
  console->Stop();
  console->SetVisible(false);
  // Set before any script runs: an error in the scripts below comes back here.
  gConsole = console;
  InstallScriptConsole(console);
  console->Publish();
  // Runs after Publish, so `Console` already exists as a global when this script function runs.
  CScriptManager::Instance().CallFunction("RegisterConsoleCommands");
  return console;
}

CConsole* CConsole::Current() { return gConsole; }

void CConsole::SetFontLookup(FontLookup lookup) { FontLookupSlot() = std::move(lookup); }

CConsole::CConsole(const std::string& historyPath)
    : mHistoryPath(historyPath), mHge(CreateEngine(ENGINE_VERSION)) {
  SetName("app_console");
  mHistory = CConsoleHistory::Load(mHistoryPath);
  if (mHistory.damaged) {
    GameLog::Instance().Warning("The console history \"" + port::os::paths::DisplayPath(mHistoryPath) +
                                "\" is damaged; what could be read is kept.");
  }
}

CConsole::~CConsole() {
  mHistory.Save(mHistoryPath);
  CConsole::LeaveLists();
  if (mHge) mHge->Release();
}

// Entities deleted after the console may still report script errors or
// reach for `Console`; neither may find this object.
void CConsole::LeaveLists() {
  if (gConsole == this) {
    gConsole = nullptr;
    InstallScriptConsole(nullptr);
  }
  Unpublish();
  CEntity::LeaveLists();
}

void CConsole::Publish() {
  lua_State* L = CScriptManager::Instance().GetState();
  // The stack goes back to this height whether the push succeeded or threw.
  const int top = lua_gettop(L);
  try {
    luabind::object(L, this).push(L);
    CScriptManager::SetRawGlobal(L, "Console");
    // Set only on success, so Unpublish never clears a global this console did not set.
    mPublished = true;
  } catch (const std::exception& e) {
    GameLog::Instance().Error(std::string("The console cannot be given to the scripts: ") + e.what());
  }
  lua_settop(L, top);
}

void CConsole::Unpublish() {
  // Also skips when the script manager is already gone.
  if (!mPublished || !CScriptManager::HasInstance()) return;
  lua_State* L = CScriptManager::Instance().GetState();
  lua_pushnil(L);
  CScriptManager::SetRawGlobal(L, "Console");
  mPublished = false;
}

void CConsole::Update(float) {
  if (!IsVisible() || !mHge) return;
  InputEvent event;
  while (mHge->PopInputEvent(&event)) {
    // Other events are still taken from the queue, but they are dropped.
    if (event.type != InputKeyDown) continue;
    // HandleKey only sees keys that are not control keys.
    if (!HandleControlKey(event)) HandleKey(event);
  }
}

void CConsole::Render() {
  hgeFont* font = ConsoleFont();
  if (!font) return;
  const float lineHeight = font->GetHeight();
  // One unscaled line is added to the height, so the input line drawn at the bottom stays inside
  // the band.
  RenderShadeRect(SRect(0.0f, 0.0f, kScreenWidth, static_cast<float>(mHeight) + lineHeight));

  const float savedScale = font->GetScale();
  const uint32_t savedColor = font->GetColor();
  const float x = GetX() + 10.0f;
  const float bottom = GetY() + static_cast<float>(mHeight);

  font->SetScale(kTextScale);
  font->SetColor(kOutputColor);
  float line = 1.0f;
  for (const std::string& text : mOutputLines) {
    // The newest line comes first and sits lowest. With a font height of 20, it is 12 pixels above
    // the input line, the next one 24.
    font->PrintFormatted(x, bottom - lineHeight * kTextScale * line, HGETEXT_LEFT, "%s", text.c_str());
    line += 1.0f;
  }
  font->SetColor(kInputColor);
  font->PrintFormatted(x, bottom, HGETEXT_LEFT, "> %s_", mInputLine.c_str());

  // Restored so that other users of the same font see its scale and colour unchanged.
  font->SetScale(savedScale);
  font->SetColor(savedColor);
}

float CConsole::LineHeight() const {
  const hgeFont* font = ConsoleFont();
  return font ? font->GetHeight() : 0.0f;
}

void CConsole::AddLine(const std::string& text) {
  mOutputLines.push_front(text);
  // Each call adds one line, so dropping one line keeps the count at 25.
  if (mOutputLines.size() > kMaxOutputLines) mOutputLines.pop_back();
}

void CConsole::Reveal() {
  SetVisible(true);
  Go();
}

void CConsole::Log(const std::string& text) { AddLine(text); }

void CConsole::Log(float number) {
  char buffer[32];
  // Nine significant digits: 0.1f prints as "0.100000001".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 9);
  AddLine(std::string(buffer, result.ptr));
}

void CConsole::RegisterCommand(const std::string& name) {
  // The names keep their registration order, each one once.
  for (const std::string& command : mCommands) {
    if (command == name) return;
  }
  mCommands.push_back(name);
}

bool CConsole::RunFile(const std::string& path) {
  FILE* file = port::os::paths::OpenFile(path, "rb");
  if (!file) {
    AddLine(std::string("Error: ") + std::strerror(errno) + "\n");
    return false;
  }
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);

  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Removes one trailing '\r' from a Windows line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  // The lines are run only after the file is closed and fully split.
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] != ';') ProcessCommand(line);
  }
  return true;
}

void CConsole::ClearHistory() {
  // Position 0 with no entries equals the count, which means nothing is selected.
  mHistory.position = 0;
  mHistory.entries.clear();
}

void ConsolePrint(const std::string& text) { ScriptConsoleAddLine(text); }

}  // namespace Kestrum
