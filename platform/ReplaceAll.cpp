#include "platform/ReplaceAll.h"

// Built in one pass: replacing in place would move the rest of the text
// once for every occurrence.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  if (at == std::string::npos) return;
  std::string replaced;
  replaced.reserve(text.size());
  size_t from = 0;
  for (; at != std::string::npos; at = text.find(what, from)) {
    replaced.append(text, from, at - from);
    replaced += with;
    from = at + what.size();
  }
  replaced.append(text, from, std::string::npos);
  text = std::move(replaced);
}
