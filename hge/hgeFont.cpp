/*
 * Builds a bitmap font from an "[HGEFONT]" description and draws text with it. The description's
 * first line must be the header, a "Bitmap" line loads the glyph sheet from the font file's
 * folder, and each "Char" line makes a sprite for one byte with its pre and post advances. Drawing
 * walks the text byte by byte, uses the '?' glyph for bytes that have none, and places each line
 * from its own measured width. The formatted prints share one static buffer: text is copied or
 * formatted into it, WrapBuffer turns spaces into newlines there in place, and Render draws from
 * it, so each call overwrites the last call's text.
 */
#include "hge/hgeFont.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hge/ColorRGBA.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"

// Shared by every font: each Init assigns it a new CreateEngine result and each destructor calls
// Release on it.
HGE* hgeFont::hge = nullptr;
char hgeFont::sBuffer[hgeFont::kBufferSize];

namespace {

const char kHeader[] = "[HGEFONT]";
// Description lines and font paths are cut at this length.
const size_t kMaxLine = 255;

// Cuts the next line: the bytes up to the first CR or LF, then every CR and
// LF after it are skipped.
bool GetLine(const std::string& text, size_t& pos, std::string& line) {
  if (pos >= text.size()) return false;
  size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string::npos) end = text.size();
  line.assign(text, pos, end - pos);
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  // Runs of CR and LF are skipped together, so "a\r\n\r\nb" yields "a" and then "b".
  pos = text.find_first_not_of("\r\n", end);
  if (pos == std::string::npos) pos = text.size();
  return true;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void SkipSpace(const char*& p) {
  while (IsSpace(*p)) ++p;
}

// Reads a decimal int the way "%d" does (leading white space, optional sign),
// clamping values outside the int range. False when no digit follows.
bool ReadInt(const char*& p, int& value) {
  SkipSpace(p);
  const char* start = p;
  // A sign must be followed by a digit; otherwise p is put back and nothing is read, so "-x"
  // fails.
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') {
    p = start;
    return false;
  }
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(start, &end, 10);
  // Clamped because long can be wider than int: "99999999999" reads as INT_MAX.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  p = end;
  return true;
}

// A description of the right form without a "Bitmap" line: its glyphs lie
// on no picture. (Fonts made from descriptions in memory get theirs given.)
bool NamesNoPicture(const std::string& text) {
  size_t pos = 0;
  std::string line;
  if (!GetLine(text, pos, line) || line != kHeader) return false;
  while (GetLine(text, pos, line)) {
    if (StartsWith(line, "Bitmap")) return false;
  }
  return true;
}

}  // namespace

void hgeFont::Init() {
  hge = CreateEngine(ENGINE_VERSION);
  texture = 0;
  for (int i = 0; i < 256; ++i) {
    glyphs[i] = nullptr;
    pre[i] = 0;
    post[i] = 0;
  }
  height = 0;
  scale = 1.0f;
  proportion = 1.0f;
  rotation = 0;
  tracking = 0;
  spacing = 1.0f;
  justifyWidth = 0;
  color = 0xFFFFFFFF;
  z = 0.5f;
  blendMode = BlendDefault;
}

hgeFont::hgeFont(const char* filename, bool mipmap) {
  Init();
  std::string name = filename ? filename : "";
  if (!hge) return;
  uint32_t size = 0;
  void* data = hge->LoadResourceFile(name.c_str(), &size);
  if (!data) {
    GameLog::Instance().Warning("Font \"" + name + "\" cannot be read; its texts are not drawn");
    return;
  }
  std::string text(static_cast<const char*>(data), size);
  hge->FreeResourceFile(data);
  ParseDescription(text, name, mipmap);
  // ParseDescription already warns on a bad header and on an unloadable sheet, so this adds the
  // remaining case of a well-formed description with no Bitmap line at all.
  if (!texture && NamesNoPicture(text)) {
    GameLog::Instance().Warning("Font \"" + name + "\" names no glyph picture; its texts are not drawn");
  }
}

hgeFont::hgeFont(uint32_t size, const char* description, const char* name, TextureHandle tex,
                 bool mipmap) {
  Init();
  texture = tex;
  // A texture passed in is kept and freed by the destructor even when there is no description to
  // parse.
  if (!hge || !description) return;
  ParseDescription(std::string(description, size), name ? name : "", mipmap);
}

hgeFont::~hgeFont() {
  for (hgeSprite*& g : glyphs) {
    delete g;
    g = nullptr;
  }
  if (hge) {
    if (texture) hge->FreeTexture(texture);
    hge->Release();
  }
}

void hgeFont::ParseDescription(const std::string& text, const std::string& name, bool mipmap) {
  size_t pos = 0;
  std::string line;
  if (!GetLine(text, pos, line) || line != kHeader) {
    hge->WriteLogLine("Font %s has incorrect format.", name.c_str());
    GameLog::Instance().Warning("Font \"" + name + "\" has incorrect format (its first line is not " + kHeader +
                                "); its texts are not drawn");
    return;
  }
  int malformedLines = 0;
  while (GetLine(text, pos, line)) {
    if (StartsWith(line, "Bitmap")) {
      // Once a texture exists, every further Bitmap line is skipped, so the memory constructor's
      // texture or the first sheet that loads is the one used.
      if (texture) continue;
      // A sheet that cannot be loaded ends the description here.
      const bool namesAFile = ParseBitmapLine(line, name, mipmap);
      if (!namesAFile) ++malformedLines;
      // Stopping here leaves any later Char lines unread; sprites made by earlier Char lines were
      // given texture 0.
      if (namesAFile && !texture) {
        GameLog::Instance().Warning("Font \"" + name + "\": its glyph picture (" + line +
                                    ") cannot be loaded; its texts are not drawn");
        return;
      }
    } else if (StartsWith(line, "Char")) {
      if (!ParseCharLine(line, name)) ++malformedLines;
    }
  }
  if (malformedLines > 0) {
    GameLog::Instance().Warning("Font \"" + name + "\": " + std::to_string(malformedLines) +
                                " of its lines cannot be read and are ignored; their characters are drawn as '?'");
  }
}

bool hgeFont::ParseBitmapLine(const std::string& line, const std::string& name, bool mipmap) {
  // "Bitmap = name": spaces around '=' are free, the name has none.
  const char* p = line.c_str() + 6;
  SkipSpace(p);
  const char* file = nullptr;
  if (*p == '=') {
    ++p;
    SkipSpace(p);
    if (*p) file = p;
  }
  if (!file) {
    hge->WriteLogLine("-WARNING: Font %s: malformed line \"%s\", ignored.", name.c_str(),
                      line.c_str());
    return false;
  }
  // The name ends at its first white space, so trailing text on the line is ignored.
  const char* end = file;
  while (*end && !IsSpace(*end)) ++end;

  // The sheet lies in the font file's folder.
  size_t slash = name.find_last_of('\\');
  if (slash == std::string::npos) slash = name.find_last_of('/');
  std::string path = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  path.append(file, end);
  if (path.size() > kMaxLine) path.resize(kMaxLine);
  // A zero result makes ParseDescription stop reading the description.
  texture = hge->LoadTexture(path.c_str(), 0, mipmap);
  return true;
}

bool hgeFont::ParseCharLine(const std::string& line, const std::string& name) {
  const char* p = std::strchr(line.c_str() + 4, '=');
  int code = -1;
  if (p) {
    ++p;
    SkipSpace(p);
    if (*p == '"') {
      // "c": the byte between the quotes, so a quote is written """.
      if (p[1] && p[2] == '"') {
        code = static_cast<unsigned char>(p[1]);
        p += 3;
      }
    } else if (std::isxdigit(static_cast<unsigned char>(*p))) {
      long value = 0;
      for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
        int digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
        if (value <= 0xFF) value = value * 16 + digit;
      }
      // A code such as 100 (256) is logged and skipped but not counted among the malformed lines.
      if (value > 0xFF) {
        hge->WriteLogLine("-WARNING: Font %s: character code above FF in \"%s\", ignored.",
                          name.c_str(), line.c_str());
        return true;
      }
      code = static_cast<int>(value);
    }
  }
  // Six comma-led integers follow the code: x, y, width and height passed to the sprite, then the
  // pre and post advances. Char="A",0,0,12,16,1,2 gives a 12x16 glyph with one unit before it and
  // two after.
  int numbers[6];
  bool ok = code >= 0;
  for (int i = 0; ok && i < 6; ++i) {
    SkipSpace(p);
    ok = *p == ',';
    if (ok) {
      ++p;
      ok = ReadInt(p, numbers[i]);
    }
  }
  if (!ok) {
    hge->WriteLogLine("-WARNING: Font %s: malformed line \"%s\", ignored.", name.c_str(),
                      line.c_str());
    return false;
  }

  float h = static_cast<float>(numbers[3]);
  // A repeated code replaces the earlier sprite. The sprite takes the texture as it stands now, so
  // Char lines before the Bitmap line get texture 0.
  delete glyphs[code];
  glyphs[code] = new hgeSprite(texture, static_cast<float>(numbers[0]),
                               static_cast<float>(numbers[1]), static_cast<float>(numbers[2]), h);
  pre[code] = static_cast<float>(numbers[4]);
  post[code] = static_cast<float>(numbers[5]);
  if (h > height) height = h;
  return true;
}

hgeSprite* hgeFont::GlyphFor(unsigned char chr, unsigned char* code) const {
  if (glyphs[chr]) {
    *code = chr;
    return glyphs[chr];
  }
  *code = '?';
  return glyphs[static_cast<unsigned char>('?')];
}

void hgeFont::AddAdvance(unsigned char chr, float* lineWidth) const {
  unsigned char code;
  // The advance is pre + width + post + tracking of the byte whose glyph is drawn, so a byte shown
  // as '?' moves the pen by '?''s advances.
  if (hgeSprite* g = GlyphFor(chr, &code)) *lineWidth += pre[code] + g->GetWidth() + post[code] + tracking;
}

float hgeFont::CalcStringWidth(const char* text, bool multiline) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  float widest = 0;
  while (*p) {
    float lineWidth = 0;
    for (; *p && *p != '\n'; ++p) AddAdvance(*p, &lineWidth);
    // A single-line measure stops at the first newline and returns that line's width.
    if (!multiline) return lineWidth * scale * proportion;
    if (lineWidth > widest) widest = lineWidth;
    while (*p == '\n' || *p == '\r') ++p;
  }
  return widest * scale * proportion;
}

float hgeFont::GetStringWidth(const char* text, bool multiline) {
  float w = CalcStringWidth(text, multiline);
  // justifyWidth replaces a narrower measure, except for a single-line measure of a text with no
  // newline. Render's alignment therefore places each non-final line at the justified width.
  if (justifyWidth > w && (multiline || std::strchr(text, '\n'))) return justifyWidth;
  return w;
}

float hgeFont::JustifyExtra(const char* text, float firstLineWidth) const {
  // The last line, the one with no newline after it, is never justified. Example: justifyWidth
  // 200, line width 170 and three spaces give 5 extra on each side of each space, 10 per space.
  if (justifyWidth <= 0 || !std::strchr(text, '\n')) return 0;
  int spaces = CountSpacesInLine(text);
  if (spaces == 0) return 0;
  return (justifyWidth - firstLineWidth) / spaces * 0.5f;
}

void hgeFont::Render(float x, float y, int align, const char* text) {
  // Vertical bits are dropped here; only RenderInBox uses them.
  align &= HGETEXT_HORZMASK;
  auto lineStart = [&](const char* rest) {
    if (align == HGETEXT_RIGHT) return x - GetStringWidth(rest, false);
    if (align == HGETEXT_CENTER) return x - TruncateToInt(GetStringWidth(rest, false) / 2.0f);
    return x;
  };
  float penX = lineStart(text);
  float extra = JustifyExtra(text, CalcStringWidth(text, false));

  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      y += height * scale * spacing;
      penX = lineStart(p + 1);
      // Alignment and justification are worked out again for each line from the text after the
      // newline.
      extra = JustifyExtra(p + 1, CalcStringWidth(p + 1, false));
      continue;
    }
    unsigned char code;
    hgeSprite* g = GlyphFor(static_cast<unsigned char>(*p), &code);
    // A byte with no glyph and no '?' glyph draws nothing and does not move the pen.
    if (!g) continue;
    bool stretch = extra > 0 && *p == ' ';
    if (stretch) penX += extra;
    penX += pre[code] * scale * proportion;
    g->RenderTransformed(penX, y, rotation, scale * proportion, scale);
    penX += (g->GetWidth() + post[code] + tracking) * scale * proportion;
    if (stretch) penX += extra;
  }
}

void hgeFont::FormatLiteral(const char* text) {
  int n = 0;
  // Copies at most kBufferSize - 1 bytes and cuts the rest. Only "%%" is changed, so "50%% off"
  // becomes "50% off" and a lone '%' stays as it is.
  for (const char* p = text; *p && n < kBufferSize - 1; ++p) {
    if (p[0] == '%' && p[1] == '%') ++p;
    sBuffer[n++] = *p;
  }
  sBuffer[n] = 0;
}

void hgeFont::FormatArgs(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(sBuffer, kBufferSize, format, args);
  va_end(args);
  // vsnprintf cuts the output to the buffer and terminates it; on an encoding error the buffer is
  // emptied so Render draws nothing.
  if (n < 0) sBuffer[0] = 0;
}

void hgeFont::PrintFormatted(float x, float y, int align, const char* text) {
  FormatLiteral(text ? text : "");
  Render(x, y, align, sBuffer);
}

void hgeFont::PrintFormattedInBox(float x, float y, float w, float h, int align,
                                  const char* text) {
  FormatLiteral(text ? text : "");
  RenderInBox(x, y, w, h, align);
}

int hgeFont::CountWrappedLines(float width, const char* text) {
  FormatLiteral(text ? text : "");
  return WrapBuffer(width);
}

int hgeFont::WrapBuffer(float w) {
  char* lineStart = sBuffer;
  char* wordStart = sBuffer;
  char* previousWordEnd = nullptr;
  int count = 0;
  for (;;) {
    char* wordEnd = wordStart;
    while (*wordEnd && *wordEnd != ' ' && *wordEnd != '\n') ++wordEnd;

    // The NUL written at the word end makes the measure cover the line only up to this word, and
    // the byte is restored right after.
    char saved = *wordEnd;
    *wordEnd = 0;
    float width = GetStringWidth(lineStart, true);
    *wordEnd = saved;

    // When the word is not the first on its line, the space before it becomes the newline.
    // Example: with a box as wide as "aaa bbb" and the text "aaa bbb ccc", at "ccc" the space
    // after "bbb" becomes '\n' and the result is 2 lines.
    if (width > w) {
      if (wordStart == lineStart || !previousWordEnd) {
        // A word wider than the box keeps a line of its own.
        if (*wordEnd) {
          *wordEnd = '\n';
          lineStart = wordEnd + 1;
        }
      } else {
        *previousWordEnd = '\n';
        lineStart = previousWordEnd + 1;
      }
      ++count;
    }
    // An over-wide word that ended in a space or newline is counted a second
    // time here; callers' layouts rely on this count.
    if (*wordEnd == '\n') {
      ++count;
      lineStart = wordStart = wordEnd + 1;
    } else if (!*wordEnd) {
      break;
    } else {
      previousWordEnd = wordEnd;
      wordStart = wordEnd + 1;
    }
  }
  // Lines are the counted breaks plus one, so an empty buffer with w of at least 0 gives 1.
  return count + 1;
}

void hgeFont::RenderInBox(float x, float y, float w, float h, int align) {
  int lines = WrapBuffer(w);
  int horizontal = align & HGETEXT_HORZMASK;
  // Render aligns from x, so x first moves to the box's right edge or centre.
  if (horizontal == HGETEXT_RIGHT) x += w;
  if (horizontal == HGETEXT_CENTER) x += w * 0.5f;
  float textHeight = spacing * height * scale * lines;
  int vertical = align & HGETEXT_VERTMASK;
  // Example: a box 100 high with three lines of height 16, scale 1 and spacing 1 (48 in all) puts
  // the top 26 lower for MIDDLE and 52 lower for BOTTOM.
  if (vertical == HGETEXT_BOTTOM) y += h - textHeight;
  if (vertical == HGETEXT_MIDDLE) y += (h - textHeight) * 0.5f;
  Render(x, y, align, sBuffer);
}

void hgeFont::SetColor(uint32_t c) {
  color = c;
  for (hgeSprite* g : glyphs)
    if (g) g->SetColor(c);
}

void hgeFont::SetZ(float value) {
  z = value;
  for (hgeSprite* g : glyphs)
    if (g) g->SetZ(value);
}

void hgeFont::SetBlendMode(int blend) {
  blendMode = blend;
  for (hgeSprite* g : glyphs)
    if (g) g->SetBlendMode(blend);
}

bool hgeFont::IsLastLine(const char* text) { return !std::strchr(text, '\n'); }

int hgeFont::CountSpacesInLine(const char* text) {
  int n = 0;
  for (const char* p = text; *p && *p != '\n'; ++p)
    if (*p == ' ') ++n;
  return n;
}

int hgeFont::CountWordsInLine(const char* text) {
  int n = 0;
  // A word ends at each non-space byte that is followed by a space, CR, newline or the end, so "ab
  // c" counts 2.
  for (const char* p = text; *p && *p != '\n'; ++p) {
    if (*p == ' ' || *p == '\r') continue;
    char next = p[1];
    if (next == ' ' || next == '\r' || next == '\n' || next == 0) ++n;
  }
  return n;
}
