/*
 * Resolves a texture path to an existing file, loads it through a kernel created for the call, and
 * for the "rgb.jpg" variant copies transparency into it from a companion image. When the path is
 * missing, the same folder and stem are tried with each listed extension. When none of them
 * exists, Diagnose logs the path's parts and its folder's listing. MergeTextureAlpha locks both
 * textures and rewrites each colour texel's alpha byte from the alpha texel's red.
 */
#include "hge/TextureLoad.h"

#include <cerrno>
#include <cstdint>

#include "platform/GameLog.h"
#include "port/os/Paths.h"

namespace paths = port::os::paths;

namespace {

// Tried in this order; the last one that exists wins.
const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};

struct SplitPath {
  std::string folder;  // before the last separator
  std::string stem;    // the file name without its last extension
  std::string ext;     // after the last dot of the file name
};

SplitPath Split(const std::string& path) {
  SplitPath split;
  const size_t separator = path.find_last_of("/\\");
  std::string name = path;
  if (separator != std::string::npos) {
    split.folder = path.substr(0, separator);
    name = path.substr(separator + 1);
  }
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) {
    split.stem = name;
  } else {
    split.stem = name.substr(0, dot);
    split.ext = name.substr(dot + 1);
  }
  return split;
}

void Diagnose(const std::string& path, const SplitPath& split) {
  GameLog& log = GameLog::Instance();
  log.Error("TextureLoad: Specified wrong texture file name \"" + path + "\" \n" +
            "fileExists: false\n" +
            "fileExt:\t \"" + split.ext + "\"\n" +
            "fileName:\t \"" + split.stem + "\"\n" +
            "filePath:\t \"" + split.folder + "\"\n");
  // Cleared so the logged code comes from ListFolder alone; an empty listing is reported as that
  // failure.
  errno = 0;
  // A name without a folder is looked up in the application folder.
  const std::string pattern = split.folder.empty() ? "*" : split.folder + "\\*";
  const auto entries = paths::ListFolder(pattern, paths::kFilesAndFolders);
  const int error = errno;
  if (entries.empty()) {
    log.Error("FindFirstFile failed. ErrorCode : " + std::to_string(error) + "\n");
    return;
  }
  log.Info("Folder contents :\n");
  for (const auto& entry : entries) log.Info(entry.name);
}

// The kernel as CreateEngine hands it out, released at scope end.
class Kernel {
 public:
  Kernel() : mHge(CreateEngine(ENGINE_VERSION)) {}
  ~Kernel() {
    if (mHge) mHge->Release();
  }
  // Copying is deleted so Release runs once for the one CreateEngine call.
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;
  HGE* get() const { return mHge; }

 private:
  HGE* mHge;
};

}  // namespace

TextureHandle TextureLoad(const std::string& path, const std::string& alphaPath) {
  SplitPath split = Split(path);
  std::string found = path;
  if (!paths::Exists(path)) {
    bool any = false;
    // A bare file name is never retried. Every extension is checked and the later existing one
    // wins: with both "tex/a.png" and "tex/a.dds" present, the dds file is loaded.
    if (!split.stem.empty() && !split.folder.empty()) {
      for (const char* ext : kExtensions) {
        const std::string candidate = split.folder + "/" + split.stem + "." + ext;
        if (paths::Exists(candidate)) {
          found = candidate;
          // Split keeps only the text after the last dot, so the alpha merge below applies only
          // when this loop picked the "rgb.jpg" entry.
          split.ext = ext;
          any = true;
        }
      }
    }
    if (!any) {
      Diagnose(path, split);
      return 0;
    }
  }

  Kernel kernel;
  if (!kernel.get()) return 0;
  HGE& hge = *kernel.get();
  const TextureHandle colour = hge.LoadTexture(found.c_str(), 0, false);
  if (!colour || split.ext != "rgb.jpg") return colour;

  const std::string alphaName =
      alphaPath.empty() ? split.folder + "/" + split.stem + ".alpha.png" : alphaPath;
  // Without the alpha file the colour image keeps its own alpha; the alpha texture is freed
  // whether or not the merge succeeded.
  if (paths::Exists(alphaName)) {
    const TextureHandle alpha = hge.LoadTexture(alphaName.c_str(), 0, false);
    if (alpha) {
      MergeTextureAlpha(hge, colour, alpha);
      hge.FreeTexture(alpha);
    }
  }
  return colour;
}

bool MergeTextureAlpha(HGE& kernel, TextureHandle colour, TextureHandle alpha) {
  const int width = kernel.GetTextureWidth(colour);
  const int height = kernel.GetTextureHeight(colour);
  if (width != kernel.GetTextureWidth(alpha) || height != kernel.GetTextureHeight(alpha)) {
    GameLog::Instance().Warning("TextureLoad: the alpha image is " +
                                std::to_string(kernel.GetTextureWidth(alpha)) + "x" +
                                std::to_string(kernel.GetTextureHeight(alpha)) +
                                ", the colour image " + std::to_string(width) + "x" +
                                std::to_string(height) + "; the colour image keeps its own alpha");
    return false;
  }
  uint32_t* target = kernel.LockTexture(colour, false);
  if (!target) {
    GameLog::Instance().Warning("TextureLoad: can't lock the colour image for its alpha");
    return false;
  }
  const uint32_t* source = kernel.LockTexture(alpha, true);
  if (!source) {
    // The colour lock is released before returning so it is never left locked.
    kernel.UnlockTexture(colour);
    GameLog::Instance().Warning("TextureLoad: can't lock the alpha image");
    return false;
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Example: colour 0x80112233 with alpha texel 0xFFAB1234 gives 0xAB112233.
  for (size_t i = 0; i < count; ++i) {
    // Texels are 0xAARRGGBB: the alpha byte takes the alpha image's red.
    target[i] = (target[i] & 0x00FFFFFFu) | ((source[i] << 8) & 0xFF000000u);
  }
  kernel.UnlockTexture(alpha);
  kernel.UnlockTexture(colour);
  return true;
}
