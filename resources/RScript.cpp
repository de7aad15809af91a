/*
 * Turns resource scripts into descriptors held by the manager. Parse loads the script text through
 * the kernel, registers the script as an RES_SCRIPT entry, then reads tokens: Include recurses
 * with this parser as parent, and each typed block gets a descriptor from MakeResourceDescriptor,
 * optionally copied from a base, whose ReadParameter reads the block and calls back into
 * SkipToNextParameter and ParseValueFlags. Errors are logged and reading resumes at the next
 * resource or parameter.
 */
#include "resources/RScript.h"

#include <memory>

#include "resources/KernelRef.h"
#include "resources/RScriptParser.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"

void RScript::Parse(ResourceScriptManager* rm, RScriptParser* parent, const std::string& scriptName) {
  // A script already registered is not read again, which also ends an Include cycle.
  if (FindRes(rm, RES_SCRIPT, scriptName)) {
    if (parent) parent->ScriptError("Script ", " already has been parsed.");
    return;
  }

  KernelRef kernel;
  if (!kernel.hge) return;
  uint32_t size = 0;
  void* data = kernel.hge->LoadResourceFile(scriptName.c_str(), &size);
  if (!data) {
    if (parent)
      parent->ScriptError("Script ", " not found.");
    else
      kernel.hge->WriteLogLine("Script '%s' not found.", scriptName.c_str());
    return;
  }
  // The text is copied before the kernel buffer is freed, because the parser reads it afterwards.
  const std::string text(static_cast<const char*>(data), size);
  kernel.hge->FreeResourceFile(data);

  auto script = std::make_unique<RScript>();
  script->name = ResourceName(scriptName);
  // Registering before reading tokens makes an Include of this same script, direct or through
  // others, stop at the check above.
  rm->Add(RES_SCRIPT, std::move(script));

  RScriptParser sp(scriptName, text.c_str());
  for (;;) {
    const int token = sp.GetToken();
    if (token == TTEND) break;

    if (token == TTRES_INCLUDE) {
      sp.GetToken();
      const std::string included = sp.TokenText();
      // The including parser is passed so a missing or repeated script is reported at this
      // script's line.
      Parse(rm, &sp, included);
      continue;
    }

    if (token < TTRES_RESOURCE || token > TTRES_STRTABLE) {
      sp.ScriptError("Unrecognized resource specificator ", ".");
      SkipToNextResource(&sp);
      continue;
    }

    // The type is the token's offset from Resource; for example Texture (13) gives RES_RESOURCE +
    // 1.
    const int type = token - TTRES_RESOURCE + RES_RESOURCE;
    sp.GetToken();
    const std::string name = ResourceName(sp.TokenText());
    if (FindRes(rm, type, name)) {
      sp.ScriptError("Resource ", " of the same type already has been defined.");
      SkipToNextResource(&sp);
      continue;
    }

    const ResDesc* base = nullptr;
    // An optional ": base" names a descriptor of the same type whose settings are copied; a
    // missing base is reported, but the block still parses from the fresh descriptor's values.
    if (sp.GetToken() == TTSEPARATOR) {
      sp.GetToken();
      base = FindRes(rm, type, sp.TokenText());
      if (!base) sp.ScriptError("Base resource ", " is not defined.");
      sp.GetToken();
    }

    if (sp.TokenType() != TTOPENBLOCK) {
      sp.ScriptError("Illegal resource syntax, ", " found; '{' expected.");
      SkipToNextResource(&sp);
      continue;
    }
    ParseBlock(rm, &sp, type, name, base);
  }
}

void RScript::ParseBlock(ResourceScriptManager* rm, RScriptParser* sp, int type, const std::string& name,
                         const ResDesc* base) {
  std::unique_ptr<ResDesc> desc = MakeResourceDescriptor(type);
  if (!desc) return;
  if (base) desc->CopyFrom(*base);
  // The copied handle is cleared so the new descriptor builds its own object instead of sharing
  // the base's.
  desc->handle = 0;
  desc->name = name;
  while (SkipToNextParameter(sp, false)) {
    if (!desc->ReadParameter(sp)) SkipToNextParameter(sp, true);
  }
  // The descriptor is stored even when its block ended with an error.
  rm->Add(type, std::move(desc));
}

void RScript::SkipToNextResource(RScriptParser* sp) {
  int token;
  do {
    token = sp->GetToken();
  } while (token != TTEND && !IsResourceTypeToken(token));
  // The resource keyword or end that stopped the skip is left for Parse's loop.
  sp->PutBack();
}

bool RScript::SkipToNextParameter(RScriptParser* sp, bool skipUnknown) {
  auto endsBlock = [](int token) { return token == TTCLOSEBLOCK || token == TTEND || IsResourceTypeToken(token); };

  if (!skipUnknown) {
    const int token = sp->GetToken();
    if (token == TTCLOSEBLOCK) return false;
    if (token == TTEND || IsResourceTypeToken(token)) {
      sp->PutBack();
      sp->ScriptError("'}' missed, ", " encountered.");
      return false;
    }
    return true;
  }

  // Re-reads the last token read; a block end found here is put back and true returned, so the
  // next non-skipping call ends the block.
  sp->PutBack();
  int token = sp->GetToken();
  if (endsBlock(token)) {
    sp->PutBack();
    return true;
  }
  sp->ScriptError("Unsupported resource parameter ", ".");
  do {
    token = sp->GetToken();
  } while (!endsBlock(token) && !IsParameterToken(token));
  // Whatever ends the skip is left for the block's next read: a parameter
  // to apply, or the end of the block.
  sp->PutBack();
  return !endsBlock(token);
}

void RScript::ParseValueFlags(RScriptParser* sp, int& flags, FlagKind kind) {
  for (;;) {
    const int separator = sp->GetToken();
    if (separator != TTEQUALS && separator != TTCOMMA) {
      sp->PutBack();
      return;
    }
    const int value = sp->GetToken();
    if (kind == BlendFlags) {
      switch (value) {
        // continue goes on to the next separator, so only an unknown value reaches the error
        // below; "= COLORADD, ALPHABLEND" sets both bits.
        case TTCON_COLORMUL: flags &= ~BlendColorAdd; continue;
        case TTCON_COLORADD: flags |= BlendColorAdd; continue;
        case TTCON_ALPHABLND: flags |= BlendAlphaBlend; continue;
        case TTCON_ALPHAADD: flags &= ~BlendAlphaBlend; continue;
        case TTCON_ZWRITE: flags |= BlendZWrite; continue;
        case TTCON_NOZWRITE: flags &= ~BlendZWrite; continue;
        default: break;
      }
    } else {
      switch (value) {
        // Mode bits: 1 reverse, 2 ping-pong, 4 loop; "= REVERSE, LOOP" on 0 gives 5.
        case TTCON_FORWARD: flags &= ~1; continue;
        case TTCON_REVERSE: flags |= 1; continue;
        case TTCON_PINGPONG: flags |= 2; continue;
        case TTCON_NOPINGPONG: flags &= ~2; continue;
        case TTCON_LOOP: flags |= 4; continue;
        case TTCON_NOLOOP: flags &= ~4; continue;
        default: break;
      }
    }
    sp->ScriptError("Unsupported value ", ".");
  }
}
