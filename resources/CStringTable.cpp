/*
 * Loads the process's string table and answers lookups from whichever store is in use: a map for a
 * CSV file, or an hgeStringTable for any other extension. Load checks for the END_OF_STRINGS key
 * to tell a table that ends early, keeping the last entry read in lastValidString. It then fills
 * in any missing system messages, so they are there even without a table.
 */
#include "resources/CStringTable.h"

#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/PathUtils.h"
#include "resources/CCSVData.h"

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

CStringTable& CStringTable::GetInstance() {
  static CStringTable instance;
  return instance;
}

void CStringTable::Load(const std::string& path) {
  strings.clear();
  table.reset();
  lastCsvEntry.clear();

  // The extension is compared lower-cased, so ".CSV" also counts.
  if (LowerCase(Kestrum::ExtractFileExtention(path)) == "csv")
    LoadCSV(path);
  else
    table = std::make_shared<hgeStringTable>(path.c_str());

  // Without the end marker the table counts as cut short, and the last entry read is kept for the
  // report.
  if (!HasString(Kestrum::END_OF_STRINGS)) {
    corrupted = true;
    std::string name, text;
    if (table) {
      if (table->GetNewestEntry(&name, &text)) lastValidString = name + "=" + text;
    } else if (!lastCsvEntry.empty()) {
      lastValidString = lastCsvEntry;
    }
  }

  // The texts the application needs before (or without) a table.
  for (const Kestrum::SSystemMessage& message : Kestrum::SYSTEM_MESSAGES)
    if (!HasString(message.key)) SetString(message.key, message.text);
}

bool CStringTable::LoadCSV(const std::string& path) {
  CCSVData csv;
  csv.SetSeparator(';');
  csv.SetQuote('"');
  const bool loaded = csv.Load(path);
  for (size_t row = 0; row < csv.GetRowCount(); ++row) {
    const std::string key = csv.GetCell(row, 0);
    // Rows whose first cell is empty or starts with '#' are skipped; a row without a second cell
    // stores empty text.
    if (key.empty() || key[0] == '#') continue;
    const std::string text = csv.GetCell(row, 1);
    SetString(key, text);
    // Only the last stored row is kept, for the truncation report in Load.
    lastCsvEntry = key + "=" + text;
  }
  return loaded;
}

void CStringTable::SetString(const std::string& key, const std::string& text) {
  if (table)
    table->SetString(key.c_str(), text.c_str());
  else
    strings[key] = text;
}

bool CStringTable::HasString(const std::string& key) const {
  // Both stores are checked, though SetString writes to only one of them.
  return (table && table->GetString(key.c_str())) || strings.count(key) != 0;
}

std::string CStringTable::GetString(const std::string& key) const {
  if (table) {
    if (const char* text = table->GetString(key.c_str())) return text;
  } else {
    auto it = strings.find(key);
    if (it != strings.end()) return it->second;
  }
  // A missing key comes back as the marker followed by the key, never as empty text.
  return Kestrum::NO_STRING_MARKER + key;
}
