#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <type_traits>

#include "hge/HGE.h"

class hgeSprite;

// Horizontal alignment (bits 0-1) and, for PrintFormattedInBox only,
// vertical alignment (bits 2-3).
enum {
  HGETEXT_LEFT = 0,
  HGETEXT_RIGHT = 1,
  HGETEXT_CENTER = 2,
  HGETEXT_HORZMASK = 0x03,
  HGETEXT_TOP = 0,
  HGETEXT_BOTTOM = 4,
  HGETEXT_MIDDLE = 8,
  HGETEXT_VERTMASK = 0x0C
};

// A bitmap font: one glyph sheet and an "[HGEFONT]" description of where each
// byte's glyph lies and how far the pen moves around it.
//
// The formatted prints take either a text alone, in which "%%" stands for one
// '%' and nothing else is interpreted (texts from scripts and data always go
// this way), or a printf format followed by arguments (engine code only).
class hgeFont {
 public:
  hgeFont(const char* filename, bool mipmap = false);
  // A description in memory; the font takes over the texture.
  hgeFont(uint32_t size, const char* description, const char* name, TextureHandle texture,
          bool mipmap = false);
  virtual ~hgeFont();
  hgeFont(const hgeFont&) = delete;
  hgeFont& operator=(const hgeFont&) = delete;

  virtual void Render(float x, float y, int align, const char* text);
  virtual float GetStringWidth(const char* text, bool multiline = true);
  float CalcStringWidth(const char* text, bool multiline = true);
  // Adds what one byte moves the pen, unscaled, to a line's width, exactly
  // as CalcStringWidth adds it (nothing for a byte without a glyph).
  void AddAdvance(unsigned char chr, float* lineWidth) const;

  void PrintFormatted(float x, float y, int align, const char* text);
  template <typename... Args>
  void PrintFormatted(float x, float y, int align, const char* format, Args... args) {
    CheckFormatArgs<Args...>();
    FormatArgs(format, args...);
    Render(x, y, align, sBuffer);
  }
  void PrintFormattedInBox(float x, float y, float w, float h, int align, const char* text);
  template <typename... Args>
  void PrintFormattedInBox(float x, float y, float w, float h, int align, const char* format,
                           Args... args) {
    CheckFormatArgs<Args...>();
    FormatArgs(format, args...);
    RenderInBox(x, y, w, h, align);
  }
  int CountWrappedLines(float width, const char* text);
  template <typename... Args>
  int CountWrappedLines(float width, const char* format, Args... args) {
    CheckFormatArgs<Args...>();
    FormatArgs(format, args...);
    return WrapBuffer(width);
  }

  void SetColor(uint32_t color);
  void SetZ(float z);
  void SetBlendMode(int blend);
  uint32_t GetColor() const { return color; }
  float GetHeight() const { return height; }
  float GetScale() const { return scale; }
  void SetScale(float s) { scale = s; }

  hgeSprite* GetSprite(unsigned char chr) const { return glyphs[chr]; }
  float GetPreWidth(unsigned char chr) const { return pre[chr]; }
  float GetPostWidth(unsigned char chr) const { return post[chr]; }

  // True when no newline follows before the end of the text.
  static bool IsLastLine(const char* text);
  // Spaces and words before the next newline or the end.
  static int CountSpacesInLine(const char* text);
  static int CountWordsInLine(const char* text);

  // The formatted prints' shared text buffer holds at most this many bytes.
  static const int kBufferSize = 2048;

  TextureHandle texture;
  hgeSprite* glyphs[256];
  float pre[256];
  float post[256];
  float height;
  float scale;
  float proportion;
  float rotation;
  float tracking;
  float spacing;
  float justifyWidth;
  uint32_t color;
  float z;
  int blendMode;

 protected:
  static HGE* hge;
  static char sBuffer[kBufferSize];

  // The glyph drawn for a byte: its own, or that of '?'. Null when neither
  // exists; code receives the byte whose advances apply.
  hgeSprite* GlyphFor(unsigned char chr, unsigned char* code) const;
  // Extra advance on each side of a space when justifying the first line of
  // text; firstLineWidth is that line's width.
  float JustifyExtra(const char* text, float firstLineWidth) const;

 private:
  void Init();
  void ParseDescription(const std::string& text, const std::string& name, bool mipmap);
  // False when the line names no file.
  bool ParseBitmapLine(const std::string& line, const std::string& name, bool mipmap);
  // False when the line cannot be read (a code above FF is no fault).
  bool ParseCharLine(const std::string& line, const std::string& name);

  // Copies text into the shared buffer with "%%" turned into '%'.
  static void FormatLiteral(const char* text);
  static void FormatArgs(const char* format, ...);
  // Wraps the shared buffer in place to width w; returns the number of lines.
  int WrapBuffer(float w);
  void RenderInBox(float x, float y, float w, float h, int align);

  template <typename... Args>
  static void CheckFormatArgs() {
    static_assert(sizeof...(Args) > 0, "use the text-only overload");
    static_assert(((std::is_arithmetic<Args>::value || std::is_pointer<Args>::value) && ...),
                  "formatted print arguments must be numbers or C strings");
  }
};
