#pragma once
// A resource script that has been read, and the reader of resource scripts:
// "Include" lines and the typed resource blocks, each handed to the
// descriptor of its type.
#include <string>

#include "resources/ResDesc.h"

class RScriptParser;
class ResourceScriptManager;

class RScript : public ResDesc {
 public:
  // Which value keywords a flag parameter takes.
  enum FlagKind { BlendFlags, ModeFlags };

  uintptr_t Get(ResourceScriptManager*) override { return 0; }
  void Free() override {}
  void CopyFrom(const ResDesc&) override {}

  // Reads one script, and the scripts it includes, into the manager's
  // descriptor lists. parent is the including script's parser, or null.
  static void Parse(ResourceScriptManager* rm, RScriptParser* parent, const std::string& scriptName);

  // Steps to the block's next parameter; true while there is one for the
  // block reader. With skipUnknown the current token is reported as an
  // unsupported parameter and skipped with its values.
  static bool SkipToNextParameter(RScriptParser* sp, bool skipUnknown);

  // Reads "= VALUE, VALUE, ..." into the bits of flags.
  static void ParseValueFlags(RScriptParser* sp, int& flags, FlagKind kind);

 private:
  static void ParseBlock(ResourceScriptManager* rm, RScriptParser* sp, int type, const std::string& name,
                         const ResDesc* base);
  static void SkipToNextResource(RScriptParser* sp);
};
