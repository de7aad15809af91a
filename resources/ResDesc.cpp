/*
 * Holds the base descriptor's resgroup parameter and kernel reference, plus the value readers that
 * every block reader calls after a keyword: each skips the separator token, reads the value token
 * and converts it through the parser.
 */
#include "resources/ResDesc.h"

#include "resources/RScriptParser.h"

ResDesc::ResDesc() : hge(CreateEngine(ENGINE_VERSION)) {}

ResDesc::~ResDesc() {
  if (hge) hge->Release();
}

ResDesc& ResDesc::operator=(const ResDesc& other) {
  name = other.name;
  resgroup = other.resgroup;
  handle = other.handle;
  return *this;
}

bool ResDesc::ReadParameter(RScriptParser* sp) {
  if (sp->TokenType() != TTPAR_RESGROUP) return false;
  resgroup = ReadIntValue(sp);
  return true;
}

namespace {
// The first read consumes the separator and the second leaves the value as the current token for
// the caller's conversion.
void SkipSeparatorAndRead(RScriptParser* sp) {
  sp->GetToken();
  sp->GetToken();
}
}  // namespace

int ReadIntValue(RScriptParser* sp) {
  SkipSeparatorAndRead(sp);
  return sp->TokenAsInt();
}

float ReadFloatValue(RScriptParser* sp) {
  SkipSeparatorAndRead(sp);
  return sp->TokenAsFloat();
}

bool ReadBoolValue(RScriptParser* sp) {
  SkipSeparatorAndRead(sp);
  return sp->TokenAsBool();
}

uint32_t ReadHexValue(RScriptParser* sp) {
  SkipSeparatorAndRead(sp);
  return sp->GetHex();
}

std::string ReadNameValue(RScriptParser* sp) {
  SkipSeparatorAndRead(sp);
  return ResourceName(sp->TokenText());
}
