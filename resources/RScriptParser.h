#pragma once
// The tokenizer of resource scripts ("data\Resource\main.res" and what it
// includes). It reads one script text token by token, with a one-token
// push-back, and writes the script's diagnostics to the engine's text log.
#include <cstdint>
#include <string>

#include "hge/HGE.h"

// Token classes. The keyword codes are grouped: 11-23 resource types,
// 26-48 parameters, 51-65 values.
enum RScriptToken : int {
  TTEND = 1,
  TTNUMBER = 2,
  TTSTRING = 3,
  TTBOOL = 4,
  TTEQUALS = 5,
  TTSEPARATOR = 6,  // ":"
  TTCOMMA = 7,
  TTOPENBLOCK = 8,
  TTCLOSEBLOCK = 9,

  TTRES_INCLUDE = 11,
  TTRES_RESOURCE = 12,
  TTRES_TEXTURE = 13,
  TTRES_SOUND = 14,
  TTRES_MUSIC = 15,
  TTRES_STREAM = 16,
  TTRES_TARGET = 17,
  TTRES_SPRITE = 18,
  TTRES_ANIMATION = 19,
  TTRES_FONT = 20,
  TTRES_PARTICLE = 21,
  TTRES_DISTORTION = 22,
  TTRES_STRTABLE = 23,

  TTPAR_FILENAME = 26,
  TTPAR_RESGROUP = 27,
  TTPAR_MIPMAP = 28,
  TTPAR_AMPLIFY = 29,
  TTPAR_SIZE = 30,
  TTPAR_ZBUFFER = 31,
  TTPAR_TEXTURE = 32,
  TTPAR_RECT = 33,
  TTPAR_HOTSPOT = 34,
  TTPAR_BLENDMODE = 35,
  TTPAR_COLOR = 36,
  TTPAR_ZORDER = 37,
  TTPAR_FLIP = 38,
  TTPAR_SCALE = 39,
  TTPAR_PROPORTION = 40,
  TTPAR_ROTATION = 41,
  TTPAR_FRAMES = 42,
  TTPAR_FPS = 43,
  TTPAR_MODE = 44,
  TTPAR_TRACKING = 45,
  TTPAR_SPACING = 46,
  TTPAR_SPRITE = 47,
  TTPAR_MESH = 48,

  TTCON_COLORMUL = 51,
  TTCON_COLORADD = 52,
  TTCON_ALPHABLND = 53,
  TTCON_ALPHAADD = 54,
  TTCON_ZWRITE = 55,
  TTCON_NOZWRITE = 56,
  TTCON_FORWARD = 57,
  TTCON_REVERSE = 58,
  TTCON_PINGPONG = 59,
  TTCON_NOPINGPONG = 60,
  TTCON_LOOP = 61,
  TTCON_NOLOOP = 62,
  TTCON_CIRCLE = 63,
  TTCON_RECT = 64,
  TTCON_ALPHA = 65,
};

inline bool IsResourceTypeToken(int token) { return token >= TTRES_INCLUDE && token <= TTRES_STRTABLE; }
inline bool IsParameterToken(int token) { return token >= TTPAR_FILENAME && token <= TTPAR_MESH; }

class RScriptParser {
 public:
  RScriptParser(const std::string& scriptName, const char* text);
  ~RScriptParser();
  RScriptParser(const RScriptParser&) = delete;
  RScriptParser& operator=(const RScriptParser&) = delete;

  // Reads the next token; returns and keeps its class.
  int GetToken();
  // Steps back to the start of the token just read, so that the next
  // GetToken reads it again.
  void PutBack();

  int TokenType() const { return tokenType; }
  const std::string& TokenText() const { return tokenText; }
  int Line() const { return line; }
  const std::string& ScriptName() const { return scriptName; }

  // The decimal number at the start of the token (0 when there is none).
  int TokenAsInt() const;
  // The floating-point number at the start of the token.
  float TokenAsFloat() const;
  // True when the token begins with 't' or 'T'.
  bool TokenAsBool() const;
  // The token read as hexadecimal digits, without a prefix.
  uint32_t GetHex() const;

  // One line in the engine's text log: "<script>, line <n>: <prefix>'<token>'<suffix>".
  void ScriptError(const char* prefix, const char* suffix) const;

 private:
  bool MatchKeyword();

  int tokenType = TTEND;
  std::string tokenText;
  std::string text;
  size_t position = 0;
  size_t tokenStart = 0;
  std::string scriptName;
  int line = 1;
  HGE* hge;
};
