#pragma once
// Base of the resource descriptors: what the resource script says about one
// named resource, and the resource built from it on first request.
#include <cstdint>
#include <string>

#include "hge/HGE.h"
#include "resources/RScriptParser.h"

class ResourceScriptManager;

// Index of each resource type's descriptor list.
enum ResourceType : int {
  RES_SCRIPT = 0,
  RES_RESOURCE = 1,
  RES_TEXTURE = 2,
  RES_EFFECT = 3,
  RES_MUSIC = 4,
  RES_STREAM = 5,
  RES_TARGET = 6,
  RES_SPRITE = 7,
  RES_ANIMATION = 8,
  RES_FONT = 9,
  RES_PARTICLE = 10,
  RES_DISTORT = 11,
  RES_STRTABLE = 12,
  RESTYPES = 13,
};

// Names and file names keep at most this many characters.
constexpr size_t kMaxResourceNameLength = 127;
inline std::string ResourceName(const std::string& text) { return text.substr(0, kMaxResourceNameLength); }

class ResDesc {
 public:
  ResDesc();
  virtual ~ResDesc();
  ResDesc(const ResDesc&) = delete;
  // Copies what the script said (a block's base); the kernel reference stays.
  ResDesc& operator=(const ResDesc& other);

  // The built resource (a kernel handle or an object pointer); builds it on
  // the first call. 0 when it cannot be built; the next call tries again.
  virtual uintptr_t Get(ResourceScriptManager* rm) = 0;
  // Releases the built resource; the descriptor stays.
  virtual void Free() = 0;

  // Takes over every field of a descriptor of the same type.
  virtual void CopyFrom(const ResDesc& base) = 0;
  // Reads the parameter whose keyword the parser has just read; false when
  // this type has no such parameter.
  virtual bool ReadParameter(RScriptParser* sp);

  std::string name;
  int resgroup = 0;
  uintptr_t handle = 0;

 protected:
  HGE* hge;
};

// A value as block readers read it: the separator token (whatever it holds)
// and then the value token.
int ReadIntValue(RScriptParser* sp);
float ReadFloatValue(RScriptParser* sp);
bool ReadBoolValue(RScriptParser* sp);
uint32_t ReadHexValue(RScriptParser* sp);
std::string ReadNameValue(RScriptParser* sp);

// A block's base: every field of a descriptor of the same type.
template <class T>
void CopyDescriptor(T& to, const ResDesc& from) {
  if (const T* base = dynamic_cast<const T*>(&from)) to = *base;
}

// "filename" and "resgroup", the parameters every file-based type takes.
template <class T>
bool ReadFileParameter(T& desc, RScriptParser* sp) {
  if (sp->TokenType() != TTPAR_FILENAME) return desc.ResDesc::ReadParameter(sp);
  desc.filename = ReadNameValue(sp);
  return true;
}
