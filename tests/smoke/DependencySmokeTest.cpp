// Proves that every library the engine stands on links and works headless.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/luabind.hpp>

#include <SDL.h>
#include <SDL_opengl.h>
#include <sndfile.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>
#include <tinyxml.h>
#include <unzip.h>
#include <zip.h>

#include <cstring>
#include <string>
#include <vector>

#include "port/testing/Headless.h"

namespace {

// A plain C++ type with no Lua code of its own. It is bound below so that a script can make one
// and also call into a host-owned instance.
struct Counter {
  int value = 0;
  void Add(int n) { value += n; }
  int Get() const { return value; }
};

TEST(DependencySmoke, LuabindCallsABoundClassFromAScript) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luabind::open(L);
  luabind::module(L)[luabind::class_<Counter>("Counter")
                         .def(luabind::constructor<>())
                         .def("Add", &Counter::Add)
                         .def("Get", &Counter::Get)];
  Counter shared;
  // The global holds a pointer to the stack object, so the script's Add calls change `shared`
  // itself. The check on shared.value below relies on that.
  luabind::globals(L)["shared"] = &shared;
  // The script makes a Counter, adds 2 and 3 to get 5, and adds 5 * 10 = 50 to `shared`. `result`
  // is 50 only when luaL_openlibs has loaded the coroutine library; otherwise the `and` yields
  // false and the int cast below fails.
  ASSERT_EQ(0, luaL_dostring(L, "local c = Counter() c:Add(2) c:Add(3) shared:Add(c:Get() * 10) "
                                "result = coroutine ~= nil and shared:Get()"));
  EXPECT_EQ(50, shared.value);
  EXPECT_EQ(50, luabind::object_cast<int>(luabind::globals(L)["result"]));
  lua_close(L);
}

TEST(DependencySmoke, OffscreenWindowDrawsWithOpenGLAndReadsPixelsBack) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  // A zero profile mask asks for no core or ES profile, because the drawing below uses
  // immediate-mode calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(nullptr, window) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  ASSERT_NE(nullptr, context) << SDL_GetError();

  glViewport(0, 0, 64, 64);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4ub(255, 0, 0, 255);
  // In clip space, the quad spans -1..0 on both axes. That is the lower-left quarter, window
  // pixels 0..31 of the 64.
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(0, -1);
  glVertex2f(0, 0);
  glVertex2f(-1, 0);
  glEnd();
  glFinish();
  unsigned char pixel[4] = {};
  // glReadPixels counts from the bottom-left corner, so (8,8) lies inside the red quad. (50,50)
  // lies outside it, on the green clear colour.
  glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(255, pixel[0]);
  EXPECT_EQ(0, pixel[1]);
  glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(0, pixel[0]);
  EXPECT_EQ(255, pixel[1]);

  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DependencySmoke, AudioOpensUnderTheDummyDriver) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  // Every buffer the device pulls is filled with zeros, which is silence for float samples.
  want.callback = [](void*, Uint8* stream, int len) { std::memset(stream, 0, len); };
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  ASSERT_NE(0u, device) << SDL_GetError();
  // With zero allowed changes, SDL converts internally rather than altering the spec, so `have`
  // should report the requested 44100.
  EXPECT_EQ(44100, have.freq);
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(DependencySmoke, TinyXmlParsesAndPrints) {
  TiXmlDocument doc;
  // The attribute holds the entity &amp;, so the check below proves TinyXml decodes entities.
  doc.Parse("<root><item name=\"a&amp;b\">text</item></root>");
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  const TiXmlElement* item = doc.RootElement()->FirstChildElement("item");
  ASSERT_NE(nullptr, item);
  EXPECT_STREQ("a&b", item->Attribute("name"));
  EXPECT_STREQ("text", item->GetText());
}

TEST(DependencySmoke, MinizipWritesAndReadsAnEntry) {
  const std::string path = port::testing::MakeTempFolder("zip") + "pack.zip";
  const char payload[] = "hello from the pack";
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(nullptr, zf);
  zip_fileinfo info{};
  ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zf, "a.txt", &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, 9));
  // sizeof payload counts the trailing NUL: 19 characters plus 1 is 20 bytes. The read's byte
  // count and the string compare both rely on that NUL.
  ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zf, payload, sizeof payload));
  zipCloseFileInZip(zf);
  zipClose(zf, nullptr);

  unzFile uf = unzOpen(path.c_str());
  ASSERT_NE(nullptr, uf);
  // In minizip a case-sensitivity value of 2 means case-insensitive matching, so "A.TXT" finds the
  // entry stored as "a.txt".
  ASSERT_EQ(UNZ_OK, unzLocateFile(uf, "A.TXT", 2));
  ASSERT_EQ(UNZ_OK, unzOpenCurrentFile(uf));
  char out[64] = {};
  // The 64-byte buffer is larger than the entry, so one read returns the whole entry: 20 bytes.
  EXPECT_EQ(static_cast<int>(sizeof payload), unzReadCurrentFile(uf, out, sizeof out));
  EXPECT_STREQ(payload, out);
  unzCloseCurrentFile(uf);
  unzClose(uf);
}

TEST(DependencySmoke, TheoraEncodesAndDecodesHeaders) {
  th_info info;
  th_info_init(&info);
  info.frame_width = 64;
  info.frame_height = 48;
  info.pic_width = 64;
  info.pic_height = 48;
  info.fps_numerator = 10;
  info.fps_denominator = 1;
  info.pixel_fmt = TH_PF_420;
  info.quality = 48;
  th_enc_ctx* enc = th_encode_alloc(&info);
  ASSERT_NE(nullptr, enc);
  th_comment comment;
  th_comment_init(&comment);
  std::vector<std::vector<unsigned char>> headers;
  ogg_packet packet;
  // The call returns a positive value for each header packet and 0 once none remain. Theora emits
  // three: info, comment and setup.
  while (th_encode_flushheader(enc, &comment, &packet) > 0) {
    // The packet bytes are copied out because the encoder may reuse its buffer on the next call.
    headers.emplace_back(packet.packet, packet.packet + packet.bytes);
  }
  ASSERT_EQ(3u, headers.size());

  th_info decoded;
  th_info_init(&decoded);
  th_comment decodedComment;
  th_comment_init(&decodedComment);
  th_setup_info* setup = nullptr;
  for (size_t i = 0; i < headers.size(); ++i) {
    ogg_packet p{};
    p.packet = headers[i].data();
    p.bytes = static_cast<long>(headers[i].size());
    // The decoder expects the info header first, flagged as the beginning of the stream.
    p.b_o_s = i == 0;
    ASSERT_GE(th_decode_headerin(&decoded, &decodedComment, &setup, &p), 0);
  }
  EXPECT_EQ(64u, decoded.pic_width);
  EXPECT_EQ(48u, decoded.pic_height);
  // The setup structure was allocated by the decoder while it read the third header, and it is
  // freed separately from the info and comment.
  th_setup_free(setup);
  th_comment_clear(&decodedComment);
  th_info_clear(&decoded);
  th_comment_clear(&comment);
  th_info_clear(&info);
  th_encode_free(enc);
}

TEST(DependencySmoke, SndfileWritesAndReadsAWave) {
  const std::string path = port::testing::MakeTempFolder("snd") + "tone.wav";
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(nullptr, out) << sf_strerror(nullptr);
  // 2205 samples at 22050 Hz is a tenth of a second of a constant value.
  std::vector<short> samples(2205, 1000);
  EXPECT_EQ(2205, sf_write_short(out, samples.data(), 2205));
  sf_close(out);

  SF_INFO readInfo{};
  SNDFILE* in = sf_open(path.c_str(), SFM_READ, &readInfo);
  ASSERT_NE(nullptr, in);
  EXPECT_EQ(22050, readInfo.samplerate);
  // With one channel, the frame count equals the 2205 samples written.
  EXPECT_EQ(2205, readInfo.frames);
  sf_close(in);
}

TEST(DependencySmoke, StbImageRoundTripsAPng) {
  // The pixels are a 2x2 RGBA image. The last pixel's alpha of 128 checks that partial alpha
  // survives the round trip.
  const unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 128};
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  // The stride of 8 is 2 pixels times 4 bytes per row.
  ASSERT_NE(0, stbi_write_png_to_func(append, &png, 2, 2, 4, pixels, 8));
  int w = 0, h = 0, n = 0;
  // Forcing 4 channels makes the decoded layout match `pixels` whatever `n` reports. Because PNG
  // is lossless, the 16 bytes must compare equal.
  unsigned char* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(nullptr, decoded);
  EXPECT_EQ(2, w);
  EXPECT_EQ(2, h);
  EXPECT_EQ(0, std::memcmp(pixels, decoded, sizeof pixels));
  stbi_image_free(decoded);
}

}  // namespace
