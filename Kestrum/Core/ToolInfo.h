#pragma once
#include <string>

namespace Kestrum {

// One tool of a tools folder: its name and the images found in its folder.
struct SToolInfo {
  std::string toolName;        // the tool folder's name up to its last dot
  std::string toolInvPath;     // inventory image
  std::string toolWindowPath;  // window image
  std::string toolEmptyPath;
  std::string toolExtraPath;   // filled by no scan; kept for the record's shape
  std::string toolInvGrayPath;
  std::string toolInvShadowPath;
};

}  // namespace Kestrum
