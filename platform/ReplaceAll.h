#pragma once
#include <string>

// Every occurrence of `what` in the text replaced with `with`, found left to
// right without overlaps; the replacements are not searched again. `what`
// is not empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);
