#include "Kestrum/Core/XMLDocument.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <tinyxml.h>

#include "platform/GameLog.h"
#include "platform/PlatformUtils.h"
#include "port/os/AtomicFile.h"
#include "port/os/CodePage.h"
#include "port/os/Paths.h"

namespace Kestrum {

const int XMLDocument::ERROR_OPENING_FILE = TiXmlBase::TIXML_ERROR_OPENING_FILE;

namespace {

const char kChildIndent[] = "    ";

// Deeper files are refused before the parser sees them: it descends one call
// level per element and a hand-made file could exhaust the stack. The save
// files are five levels deep.
constexpr int kMaxDepth = 256;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

std::string CharacterReference(char c) { return "&#" + std::to_string(static_cast<unsigned char>(c)) + ";"; }

// What a value must not hold as it stands: the quote that ends it, '&' and
// '<', which start markup, and control characters, which other readers turn
// into blanks (tab, line feed, carriage return) or refuse. A NUL cannot be
// stored in XML at all and is left out. Files written before '<' and control
// characters were escaped (EscapingOf::Former) keep their checksums through
// the former form.
std::string EscapeAttributeValue(const std::string& value, XMLDocument::EscapingOf form) {
  const bool former = form == XMLDocument::EscapingOf::Former;
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += former ? "<" : "&lt;"; break;
      case '\0': break;
      default:
        if (IsControl(c) && (!former || c == '\r')) {
          out += CharacterReference(c);
        } else {
          out += c;
        }
    }
  }
  return out;
}

bool IsParserSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The parser folds white space in element text: it drops it at both ends and
// reads any run of it as one blank. So only a blank between two other
// characters stays as it is; other white space and every other control
// character are written as character references, which read back unchanged.
std::string EscapeText(std::string text, XMLDocument::EscapingOf form) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  std::string out;
  out.reserve(text.size());
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsParserSpace(c)) {
      const bool keepsItself = c == ' ' && i > 0 && i + 1 < text.size() && !IsParserSpace(text[i - 1]) &&
                               !IsParserSpace(text[i + 1]);
      if (keepsItself) {
        out += c;
      } else {
        out += CharacterReference(c);
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      default:
        if (IsControl(c) && form == XMLDocument::EscapingOf::Current) {
          out += CharacterReference(c);
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string::size_type SkipPast(const std::string& text, std::string::size_type from, const char* end) {
  const auto at = text.find(end, from);
  return at == std::string::npos ? std::string::npos : at + std::char_traits<char>::length(end);
}

// "<?xml" in any case, as the parser finds a declaration.
bool StartsDeclaration(const std::string& text, std::string::size_type at) {
  static const char kDeclaration[] = "<?xml";
  if (text.size() - at < sizeof kDeclaration - 1) return false;
  for (std::string::size_type i = 0; i < sizeof kDeclaration - 1; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != kDeclaration[i]) return false;
  }
  return true;
}

// Whether elements in the text nest deeper than `limit`. Reads the markup
// the way the parser does, erring towards counting too deep.
bool NestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  std::string::size_type at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = SkipPast(text, at + 4, "-->");
    } else if (text.compare(at, 9, "<![CDATA[") == 0) {
      at = SkipPast(text, at + 9, "]]>");
    } else if (text.compare(at, 2, "</") == 0) {
      if (depth > 0) --depth;
      at = SkipPast(text, at + 2, ">");
    } else if (depth > 0 && StartsDeclaration(text, at)) {
      // The parser reads a declaration's quoted values whole, so an end tag
      // written inside one would not be seen as one here. A declaration
      // belongs at the start of a file: inside an element it is refused.
      return true;
    } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
      at = SkipPast(text, at + 2, ">");
    } else {
      char quote = 0;
      std::string::size_type end = at + 1;
      for (; end < text.size(); ++end) {
        const char c = text[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>' || c == '<') {
          break;
        }
      }
      if (end >= text.size()) break;
      if (text[end] == '>' && text[end - 1] == '/') {
        at = end + 1;
        continue;
      }
      if (++depth > limit) return true;
      at = text[end] == '>' ? end + 1 : end;
    }
    if (at == std::string::npos) break;
  }
  return false;
}

// Parses the bytes as a whole file; `document` holds the result.
int ParseFileBytes(const std::string& bytes, TiXmlDocument& document) {
  if (NestsDeeperThan(bytes, kMaxDepth)) return TiXmlBase::TIXML_ERROR;
  // Line ends as the file loader reads them.
  std::string text;
  text.reserve(bytes.size());
  for (std::string::size_type i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\0') {
      return TiXmlBase::TIXML_ERROR_EMBEDDED_NULL;
    } else {
      text += bytes[i];
    }
  }
  // The parser may step up to three bytes past the end of a truncated UTF-8
  // sequence; it finds more terminators there.
  text.append(8, '\0');
  document.Parse(text.c_str());
  if (document.Error()) return document.ErrorId();
  if (document.RootElement() == nullptr) return TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
  return 0;
}

// The tree holds the game's code-page text, which other XML readers would
// take for UTF-8 and refuse. A file that holds anything beyond ASCII is
// therefore written in UTF-8 and says so in a declaration, by which Load
// knows to turn it back; files without such bytes are written as they are,
// with no declaration, as every file was before (old files, which hold
// code-page bytes and no declaration, read as they always did). The
// checksums are taken over the tree's own text form, which this leaves as
// it is.
const char kUtf8Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// XML cannot hold the control characters other than tab, line feed and
// carriage return, not even as character references; in a UTF-8 file they
// are written as the private-use characters U+E001 to U+E01F, which no
// code-page text turns into.
constexpr unsigned char kControlLead0 = 0xEE, kControlLead1 = 0x80;

bool IsRefusedControl(long code) { return code > 0 && code < 0x20 && code != '\t' && code != '\n' && code != '\r'; }

// The control character of a character reference at text[at], or 0.
long RefusedControlAt(const std::string& text, std::string::size_type at, std::string::size_type& end) {
  if (text.compare(at, 2, "&#") != 0) return 0;
  end = text.find(';', at);
  if (end == std::string::npos || end - at > 4) return 0;
  long code = 0;
  for (std::string::size_type i = at + 2; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    code = code * 10 + (text[i] - '0');
  }
  return IsRefusedControl(code) ? code : 0;
}

bool NeedsUtf8(const std::string& text) {
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    std::string::size_type end;
    if (static_cast<unsigned char>(text[i]) >= 0x80 || RefusedControlAt(text, i, end) != 0) return true;
  }
  return false;
}

// The file's bytes for the tree's text form.
std::string FileText(const std::string& text) {
  if (!NeedsUtf8(text)) return text;
  std::string out = kUtf8Declaration;
  std::string::size_type from = 0;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    std::string::size_type end;
    const long control = RefusedControlAt(text, i, end);
    if (control == 0) continue;
    out += port::os::CodePageToUtf8(text.substr(from, i - from));
    out += static_cast<char>(kControlLead0);
    out += static_cast<char>(kControlLead1);
    out += static_cast<char>(0x80 + control);
    from = end + 1;
    i = end;
  }
  out += port::os::CodePageToUtf8(text.substr(from));
  return out;
}

// A text read from a UTF-8 file, back in the code page.
std::string FromUtf8File(const std::string& text) {
  std::string out;
  std::string::size_type from = 0;
  for (std::string::size_type i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]),
               b2 = static_cast<unsigned char>(text[i + 2]);
    if (b0 != kControlLead0 || b1 != kControlLead1 || !IsRefusedControl(b2 - 0x80L)) continue;
    out += port::os::Utf8ToCodePage(text.substr(from, i - from));
    out += static_cast<char>(b2 - 0x80);
    from = i + 3;
    i += 2;
  }
  out += port::os::Utf8ToCodePage(text.substr(from));
  return out;
}

// A name read from a UTF-8 file, in the code page; false when the code page
// cannot hold it. The tree could not write such a name back: what stands in
// for a missing character ('?') or a control character is no name character,
// so the file it wrote would not load.
bool NameFromUtf8File(const std::string& read, std::string& name) {
  name = port::os::Utf8ToCodePage(read);
  return port::os::CodePageToUtf8(name) == read;
}

// Whether the parser read the file as UTF-8: it does so for a byte-order
// mark, or for a declaration before the root that names UTF-8 or no
// encoding at all.
bool ParsedAsUtf8(const std::string& bytes, const TiXmlDocument& document) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
    if (node->ToElement() != nullptr) return false;
    if (const TiXmlDeclaration* declaration = node->ToDeclaration()) {
      std::string encoding = declaration->Encoding();
      for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return encoding.empty() || encoding == "UTF-8" || encoding == "UTF8";
    }
  }
  return false;
}

// Keeps the file about to be replaced as its backup, when it can be read:
// a damaged file never replaces the last good copy. False when a backup was
// due and could not be written.
bool KeepBackup(const std::string& path) {
  std::string old;
  if (!port::os::paths::Exists(path) || !port::os::ReadWholeFile(path, old)) return true;
  TiXmlDocument parsed;
  if (ParseFileBytes(old, parsed) != 0) return true;
  return port::os::ReplaceFile(XMLDocument::BackupPath(path), old, port::os::WriteMode::Replace,
                               port::os::Durability::Synced);
}

}  // namespace

std::string XMLDocument::XMLAttribute::GetString(EscapingOf form) const {
  return mName + "=\"" + EscapeAttributeValue(mValue, form) + "\"";
}

void XMLDocument::XMLElement::AddAttribute(const std::string& name, const std::string& value) {
  mAttributes.push_back(std::make_shared<XMLAttribute>(name, value));
}

XMLDocument::XMLAttribute* XMLDocument::XMLElement::GetAttribute(const std::string& name) const {
  for (const auto& attribute : mAttributes) {
    if (attribute->GetName() == name) return attribute.get();
  }
  return nullptr;
}

std::shared_ptr<XMLDocument::XMLAttribute> XMLDocument::XMLElement::FindAttribute(const std::string& name) const {
  for (const auto& attribute : mAttributes) {
    if (attribute->GetName() == name) return attribute;
  }
  return nullptr;
}

std::string XMLDocument::XMLElement::GetString(const std::string& indent, EscapingOf form) const {
  std::string out;
  AppendString(out, indent, form);
  return out;
}

void XMLDocument::XMLElement::AppendString(std::string& out, const std::string& indent, EscapingOf form) const {
  out += indent;
  out += "<";
  out += mName;
  for (const auto& attribute : mAttributes) out += " " + attribute->GetString(form);
  if (mText.empty() && mChildren.empty()) {
    out += "/>";
    return;
  }
  out += ">";
  out += mText.empty() ? std::string("\n") : EscapeText(mText, form);
  const std::string childIndent = indent + kChildIndent;
  for (const auto& child : mChildren) {
    child->AppendString(out, childIndent, form);
    out += "\n";
  }
  if (mText.empty()) out += indent;
  out += "</";
  out += mName;
  out += ">";
}

XMLDocument::XMLDocument(const std::string& rootName) : mRoot(std::make_shared<XMLElement>(rootName)) {}

bool XMLDocument::Load(const std::string& path) {
  std::string bytes;
  if (!port::os::ReadWholeFile(path, bytes)) {
    mErrorId = ERROR_OPENING_FILE;
    return false;
  }
  TiXmlDocument parsed;
  mErrorId = ParseFileBytes(bytes, parsed);
  if (mErrorId != 0) return false;
  auto converted = std::make_shared<XMLElement>("");
  mErrorId = ConvertElement(parsed.RootElement(), converted.get(), ParsedAsUtf8(bytes, parsed));
  if (mErrorId != 0) return false;
  mRoot = converted;
  return true;
}

int XMLDocument::ConvertElement(const TiXmlElement* from, XMLElement* to, bool fromUtf8) {
  const auto text = [fromUtf8](const std::string& read) { return fromUtf8 ? FromUtf8File(read) : read; };
  const auto readName = [fromUtf8](const std::string& read, std::string& name) {
    if (fromUtf8) return NameFromUtf8File(read, name);
    name = read;
    return true;
  };
  std::string elementName;
  if (!readName(from->ValueStr(), elementName)) return TiXmlBase::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME;
  to->SetName(elementName);
  const TiXmlNode* first = from->FirstChild();
  if (first != nullptr && first->ToText() != nullptr && !first->ValueStr().empty()) {
    to->SetText(text(first->ValueStr()));
  }
  for (const TiXmlAttribute* a = from->FirstAttribute(); a != nullptr; a = a->Next()) {
    std::string attributeName;
    if (!readName(a->NameTStr(), attributeName)) return TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES;
    to->AddAttribute(attributeName, text(a->ValueStr()));
  }
  for (const TiXmlElement* e = from->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    auto child = std::make_shared<XMLElement>("");
    if (const int error = ConvertElement(e, child.get(), fromUtf8)) return error;
    to->AddElement(child);
  }
  return 0;
}

bool XMLDocument::Save(const std::string& path) const {
  const std::string target = MakeAbsolutePath(path);
  const auto folderEnd = target.find_last_of('\\');
  if (folderEnd == std::string::npos || folderEnd + 1 == target.size()) {
    GameLog::Instance().Error("Cannot save an XML document to \"" + port::os::paths::DisplayPath(path) + "\": no file name");
    errno = EISDIR;
    return false;
  }
  // Levels that exist already fail harmlessly.
  port::os::paths::CreateFolders(target.substr(0, folderEnd + 1));

  // The backup and the file are replaced together, while other copies of
  // the game wait.
  const std::string text = FileText(mRoot->GetString(""));
  bool backupKept = false, written = false;
  int error = 0;
  {
    port::os::WriteLock lock(target);
    backupKept = KeepBackup(target);
    written = port::os::ReplaceFile(target, text, port::os::WriteMode::Replace, port::os::Durability::Synced);
    error = errno;
  }
  if (!backupKept) GameLog::Instance().Warning("Cannot keep a backup copy of \"" + port::os::paths::DisplayPath(target) + "\"");
  if (!written) {
    // A device, a pipe or a socket in the file's place is left as it is.
    const char* inTheWay = error == EINVAL ? port::os::NotAFileAt(target) : nullptr;
    if (inTheWay) {
      GameLog::Instance().Warning("Cannot write \"" + port::os::paths::DisplayPath(target) + "\": it is " + inTheWay +
                                  ", not a file, and is left as it is");
    } else {
      GameLog::Instance().Error("Cannot write \"" + port::os::paths::DisplayPath(target) + "\": " + std::strerror(error));
    }
    errno = error;
    return false;
  }
  return true;
}

}  // namespace Kestrum
