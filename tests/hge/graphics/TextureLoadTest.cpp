// Texture paths as scripts name them: other extensions of a missing file, JPEG
// colour images joined with their alpha images, and the game-log diagnosis of
// a texture that cannot be found.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "GraphicsFixture.h"
#include "hge/TextureLoad.h"
#include "platform/GameLog.h"
#include "port/testing/ImageFixtures.h"

namespace graphics_test {
namespace {

namespace gfx = port::gfx;
namespace fixtures = port::testing;

// Fixture for TextureLoad: each test starts a recording device and points the game log at the test
// folder, so that GameLogText can read back what TextureLoad wrote there.
class TextureLoadTest : public GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
    GameLog::Instance().SetFolder(folder);
  }

  // Writes bytes under the test folder after creating its folders. For "case0/x.png" the folder
  // part is "case0/". With no '/', find_last_of gives npos, npos + 1 wraps to 0, and the folder
  // part is empty. ForgetListings afterwards drops remembered folder listings, so the lookup that
  // follows sees the new file.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    port::os::paths::CreateFolders(folder + name.substr(0, name.find_last_of('/') + 1));
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    port::os::paths::ForgetListings();
  }
  // An image of the kind its extension names, size x size, in one colour.
  std::vector<uint8_t> Image(const std::string& ext, int size, uint32_t argb = 0xFF808080) {
    const std::vector<uint32_t> texels(static_cast<size_t>(size * size), argb);
    if (ext == "png") return fixtures::PngBytes(size, size, texels);
    if (ext == "dds") return fixtures::DdsBytes(gfx::fmt::A8R8G8B8, size, size, texels);
    if (ext == "bmp" || ext == "dib") return fixtures::BmpBytes(size, size, texels);
    if (ext == "tga") return fixtures::TgaBytes(size, size, texels);
    // Any other extension, such as "jpg", "jpeg" or "rgb.jpg", gets a JPEG at quality 100.
    return fixtures::JpegBytes(size, size, texels, 100);
  }
  // Reads the top byte (alpha) of each texel through a read-only lock. Returns an empty vector
  // when the lock is refused, which then fails the comparison in the callers.
  std::vector<uint32_t> Alphas(TextureHandle texture) {
    std::vector<uint32_t> alphas;
    const int count = kernel->GetTextureWidth(texture) * kernel->GetTextureHeight(texture);
    const uint32_t* texels = kernel->LockTexture(texture, true);
    if (!texels) return alphas;
    for (int i = 0; i < count; ++i) alphas.push_back(texels[i] >> 24);
    kernel->UnlockTexture(texture);
    return alphas;
  }
  // The whole game log as text, read from Log.html in the folder given to GameLog in SetUp.
  std::string GameLogText() const {
    std::ifstream in(folder + "Log.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// An existing named file loads outright. Otherwise the cases expect the last existing file in an
// extension order where dds comes after jpg and tga after jpeg and png.
TEST_F(TextureLoadTest, MissingFilesAreFoundUnderTheLastExistingExtension) {
  // Each extension's image has its own size, so the size tells which loaded.
  const std::map<std::string, int> sizes = {{"png", 1}, {"jpg", 2}, {"rgb.jpg", 3}, {"dds", 4},
                                            {"bmp", 5}, {"dib", 6}, {"jpeg", 7}, {"tga", 8}};
  struct Case {
    const char* name;
    std::vector<std::string> present;
    const char* request;  // in the case's folder
    int loadedSize;       // 0: none
  } cases[] = {
      {"the named file", {"png", "dds"}, "x.png", 1},
      {"last in list order", {"jpg", "dds"}, "x.png", 4},
      {"tga after jpeg", {"jpeg", "png", "tga"}, "x.bmp", 8},
      {"no extension", {"dib"}, "x", 6},
      {"a JPEG colour image without its alpha", {"rgb.jpg"}, "x.png", 3},
      {"nothing", {}, "x.png", 0},
  };
  // n gives each case its own folder, so files written by earlier cases cannot be found.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "case" + std::to_string(n++);
    for (const auto& ext : c.present) Write(dir + "/x." + ext, Image(ext, sizes.at(ext)));
    // Files are written with '/' but requested with '\\' as scripts name paths. For example,
    // "case1\\x.png" with only x.jpg and x.dds present loads the 4x4 dds.
    const TextureHandle texture = TextureLoad(dir + "\\" + c.request);
    // A failed load gives handle 0, whose width reads as 0; the "nothing" case expects exactly
    // that.
    EXPECT_EQ(kernel->GetTextureWidth(texture), c.loadedSize);
    if (texture) {
      // Every image was written opaque, and an rgb.jpg without its alpha image still loads fully
      // opaque.
      EXPECT_EQ(Alphas(texture), std::vector<uint32_t>(static_cast<size_t>(c.loadedSize * c.loadedSize), 0xFF));
    }
  }
  // Without a folder there is nothing to search.
  Write("top.jpg", Image("jpg", 2));
  // top.jpg exists beside the requested top.png, yet it is not tried.
  EXPECT_EQ(TextureLoad("top.png"), 0u);
}

TEST_F(TextureLoadTest, JpegColourTakesItsAlphaFromTheRedOfTheAlphaImage) {
  std::vector<uint32_t> checker;
  // A 4x4 checkerboard: (i + i / 4) % 2 shifts the pattern by one each row. Row 0 is black, red,
  // black, red and row 1 is red, black, red, black.
  for (int i = 0; i < 16; ++i) checker.push_back(((i + i / 4) % 2) ? 0xFFFF0000 : 0xFF000000);
  std::vector<uint32_t> checkerAlpha;
  // The joined texture's alpha is the alpha image's red channel: 0xFF on red squares, 0 on black
  // ones.
  for (uint32_t texel : checker) checkerAlpha.push_back((texel >> 16) & 0xFF);
  Write("art/x.rgb.jpg", Image("jpg", 4, 0xFF4080C0));
  Write("art/x.alpha.png", fixtures::PngBytes(4, 4, checker));
  Write("art/other.png", Image("png", 4, 0xFF800000));
  Write("art/small.rgb.jpg", Image("jpg", 4));
  // A 2x2 alpha image against a 4x4 colour image, to reach the size check.
  Write("art/small.alpha.png", Image("png", 2, 0xFFFF0000));

  // In the cases, "x.png" finds x.rgb.jpg and joins its x.alpha.png. A given alpha path replaces
  // that, so other.png's red 0x80 becomes every alpha. Naming x.rgb.jpg itself gives no join, and
  // small.* differ in size and stay opaque.
  struct Case {
    const char* request;
    const char* alphaPath;
    std::vector<uint32_t> alphas;
  } cases[] = {
      {"art\\x.png", "", checkerAlpha},
      {"art\\x.tga", "art/other.png", std::vector<uint32_t>(16, 0x80)},
      {"art\\x.rgb.jpg", "", std::vector<uint32_t>(16, 0xFF)},  // named directly: extension "jpg"
      {"art\\small.png", "", std::vector<uint32_t>(16, 0xFF)},  // sizes differ: no join
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const TextureHandle texture = TextureLoad(c.request, c.alphaPath);
    // ASSERT ends the test on a failed load, since the lines below read through the locked
    // pointer.
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(Alphas(texture), c.alphas);
    // The colour stays the JPEG's.
    const uint32_t texel = kernel->LockTexture(texture)[5];
    kernel->UnlockTexture(texture);
    // Only the x.* requests load the 0xFF4080C0 JPEG; small.rgb.jpg is grey.
    if (std::string(c.request).find("x.") != std::string::npos) {
      EXPECT_TRUE(PixelIs(gfx::Pixels{1, 1, {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                                             static_cast<uint8_t>(texel >> 16), 0xFF}},
                          0, 0, 0xFF4080C0, 3));
    }
  }
  // The size mismatch is logged with both sizes, alpha image first.
  EXPECT_NE(GameLogText().find("TextureLoad: the alpha image is 2x2, the colour image 4x4"), std::string::npos);
  // The alpha images were freed again: only the four colour textures remain.
  EXPECT_EQ(state().textures.size(), 4u);
}

TEST_F(TextureLoadTest, TextureNotFoundIsDiagnosedWithTheFolderListing) {
  // A text file, an image and (below) an empty subfolder, so the listing holds ., .., a.png, b.txt
  // and sub.
  Write("pics/b.txt", {'b'});
  Write("pics/a.png", Image("png", 1));
  port::os::paths::CreateFolder(folder + "pics/sub");
  // CreateFolder does not go through Write, so the listings are forgotten here by hand.
  port::os::paths::ForgetListings();

  EXPECT_EQ(TextureLoad("pics\\gone.jpeg"), 0u);
  std::string log = GameLogText();
  // The row splits the request into existence, extension, name and folder, keeping the backslash
  // as written.
  const std::string row =
      "TextureLoad: Specified wrong texture file name \"pics\\gone.jpeg\" \n"
      "fileExists: false\n"
      "fileExt:\t \"jpeg\"\n"
      "fileName:\t \"gone\"\n"
      "filePath:\t \"pics\"\n";
  const size_t at = log.find(row);
  ASSERT_NE(at, std::string::npos) << log;
  std::vector<size_t> places;
  // Each entry is searched from the row onward, and is_sorted then requires the header and entries
  // in exactly this order after the row. A missing entry gives npos, which also breaks the order.
  for (const char* entry : {"Folder contents :\n", ">.\t<", ">..\t<", ">a.png\t<", ">b.txt\t<", ">sub\t<"}) {
    places.push_back(log.find(entry, at));
    EXPECT_NE(places.back(), std::string::npos) << entry;
  }
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));

  EXPECT_EQ(TextureLoad("nowhere/x.png"), 0u);
  log = GameLogText();
  EXPECT_NE(log.find("filePath:\t \"nowhere\"\n"), std::string::npos);
  // A folder that does not exist has nothing to list; the failed search is logged with its error
  // code instead.
  EXPECT_NE(log.find("FindFirstFile failed. ErrorCode : 2\n"), std::string::npos);

  // A name without a folder is looked up in the application folder, so that
  // is the folder listed (never the file system's root).
  EXPECT_EQ(TextureLoad("gone.png"), 0u);
  log = GameLogText();
  // An empty filePath marks the bare name. The listing after it must hold the pics folder made
  // above and no etc entry.
  const size_t bare = log.find("filePath:\t \"\"\n");
  ASSERT_NE(bare, std::string::npos);
  EXPECT_NE(log.find(">pics\t<", bare), std::string::npos);
  EXPECT_EQ(log.find(">etc\t<", bare), std::string::npos);
}

}  // namespace
}  // namespace graphics_test
