/*
 * Plays an Ogg Theora movie file as a renderable entity, optionally paced by a separate sound.
 * PlayMovie opens the file, and OpenStreams reads the headers through SMovieOgg, which owns every
 * SMovieStream, and picks one Theora stream as mTheora. Update pulls pages and packets until the
 * decoded time reaches the sound position or the elapsed clock. DrawFrame then packs the picture
 * as YCbCr, which Upload converts into the texture that CreateFrameTexture made. At the end of the
 * data EndOfMovie repeats, releases or just halts, and Close frees streams, sound, sprite and
 * texture together.
 */
#include "Kestrum/Video/CMovieEntity.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "port/video/Colour.h"
#include "port/video/PictureLimits.h"

namespace ZOLTFramework {

namespace {
constexpr int kReadChunk = 4096;
// Labels for SMovieStream::kind; a stream stays kOther until one of its header packets is accepted
// as Theora.
constexpr int kTheora = 1;
constexpr int kOther = 2;

// The length of the open file, which is left at its start.
uint64_t LengthOf(std::ifstream& file) {
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  // tellg gives the end offset. clear() drops any fail state from the end seek so the seek back to
  // 0 works, and a failed tellg (-1) yields 0.
  file.clear();
  file.seekg(0);
  return end > 0 ? static_cast<uint64_t>(end) : 0;
}
}  // namespace

// One logical stream of the file.
struct SMovieStream {
  explicit SMovieStream(int serialNumber) : serial(serialNumber) {
    ogg_stream_init(&stream, serial);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~SMovieStream() {
    if (kind == kTheora) {
      if (setup) th_setup_free(setup);
      if (decoder) th_decode_free(decoder);
    }
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_info_clear(&info);
  }
  // Each object owns libogg and libtheora state that its destructor frees, so copying is deleted.
  SMovieStream(const SMovieStream&) = delete;
  SMovieStream& operator=(const SMovieStream&) = delete;

  int serial;
  ogg_stream_state stream;
  int kind = kOther;
  // Cleared for every stream but the chosen Theora one; Update passes pages only to active
  // streams.
  bool active = true;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
};

// The file's Ogg side: raw bytes waiting to become pages, and every stream.
struct SMovieOgg {
  SMovieOgg() { ogg_sync_init(&sync); }
  ~SMovieOgg() { ogg_sync_clear(&sync); }

  // A page, reading 4096 bytes at a time as needed; false at the end.
  bool ReadPage(std::ifstream& file, ogg_page& page) {
    // Once the file is at its end or has failed, nothing more is read, and only pages already
    // buffered in sync can come out.
    if (!file.good()) return ogg_sync_pageout(&sync, &page) == 1;
    while (ogg_sync_pageout(&sync, &page) != 1) {
      char* buffer = ogg_sync_buffer(&sync, kReadChunk);
      file.read(buffer, kReadChunk);
      const std::streamsize got = file.gcount();
      if (got <= 0) return ogg_sync_pageout(&sync, &page) == 1;
      ogg_sync_wrote(&sync, static_cast<long>(got));
    }
    return true;
  }

  // Header packets go to every stream that began; reading ends with the
  // first packet that is neither a header nor foreign to Theora.
  void ReadHeaders(std::ifstream& file) {
    ogg_page page;
    while (ReadPage(file, page)) {
      const int serial = ogg_page_serialno(&page);
      // A beginning-of-stream page creates the stream for its serial number; pages of serials that
      // never began are skipped.
      if (ogg_page_bos(&page)) streams[serial] = std::make_unique<SMovieStream>(serial);
      auto it = streams.find(serial);
      if (it == streams.end()) continue;
      SMovieStream& s = *it->second;
      ogg_stream_pagein(&s.stream, &page);
      ogg_packet packet;
      while (ogg_stream_packetpeek(&s.stream, &packet) == 1) {
        // A positive result accepts a Theora header, and TH_ENOTFORMAT packets are consumed and
        // ignored. A 0 or any other error ends header reading for every stream. Peeking rather
        // than taking the packet is what leaves it queued for Update.
        const int result = th_decode_headerin(&s.info, &s.comment, &s.setup, &packet);
        if (result > 0) {
          s.kind = kTheora;
        } else if (result != TH_ENOTFORMAT) {
          return;  // the first frame, or a broken header: it stays
        }
        ogg_stream_packetout(&s.stream, &packet);
      }
    }
  }

  ogg_sync_state sync;
  std::map<int, std::unique_ptr<SMovieStream>> streams;
};

CMovieEntity::CMovieEntity() : mHge(CreateEngine(ENGINE_VERSION)) {}

CMovieEntity::~CMovieEntity() {
  // Close runs again after StopMovie because StopMovie skips it when nothing plays and
  // mDestroyOnEnd is set.
  StopMovie();
  Close();
  mPixels.clear();
  mFile.close();
  if (mHge) mHge->Release();
}

// --- starting and ending ---

int CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile) {
  // Returns -1 while a movie plays, 0 when the file cannot be opened or has no usable Theora
  // stream, and 1 on start. A sound that fails to open does not fail the call.
  if (mPlaying) return -1;
  // A finished movie still held is let go before the next one starts.
  Close();
  mFile.clear();
  mFile.open(port::os::paths::NativePath(movieFile), std::ios::in | std::ios::binary);
  if (!mFile.is_open()) {
    GameLog::Instance().Warning("Can't open movie file: " + movieFile);
    return 0;
  }
  mFile.seekg(0);
  mMovieFile = movieFile;
  mSoundFile = soundFile;
  if (!OpenStreams()) {
    Close();
    return 0;
  }
  // The texture is sized from mTheora's picture, so it can only follow a successful OpenStreams.
  CreateFrameTexture();
  if (!soundFile.empty()) {
    mSound = OpenMovieSound(soundFile);
    if (mSound) {
      // The rate lets Update turn the sound position into seconds; a rate of 0 makes Update fall
      // back to mClock.
      mSoundRate = mSound->GetSampleRate();
      mSoundChannels = mSound->GetChannelCount();
      mSound->Play();
      ApplyVolume();
    }
  }
  mClock = 0.0;
  mGranulePos = 0;
  mPlaying = true;
  return 1;
}

// Reads the headers and chooses the first Theora stream by serial number,
// with its decoder; every other stream is dropped while playing. False, with
// a Warning row, when there is none or its picture is beyond what the file
// can hold. Every start and repeat reads the file anew and comes here.
bool CMovieEntity::OpenStreams() {
  // The length is measured, and the file rewound, before header reading; it goes with the picture
  // size to FilmPictureProblem.
  const uint64_t length = LengthOf(mFile);
  mOgg = std::make_unique<SMovieOgg>();
  mOgg->ReadHeaders(mFile);
  mTheora = nullptr;
  std::string refused;
  for (auto& [serial, stream] : mOgg->streams) {
    // Only the first Theora stream in serial order is judged. Once it is refused no later one is
    // tried, so one refused picture fails the whole file.
    if (!mTheora && refused.empty() && stream->kind == kTheora) {
      refused = port::video::FilmPictureProblem(stream->info.frame_width, stream->info.frame_height, length);
      if (!refused.empty()) {
        stream->active = false;
        continue;
      }
      stream->decoder = th_decode_alloc(&stream->info, stream->setup);
      // Headers that never completed give no decoder: not a playable stream.
      if (stream->decoder) {
        int level = 0;
        // Level 0 turns the decoder's post-processing off.
        th_decode_ctl(stream->decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
        mTheora = stream.get();
        continue;
      }
    }
    // Reached for every stream other than the chosen one, including a Theora stream whose decoder
    // allocation failed.
    stream->active = false;
  }
  if (!refused.empty()) {
    GameLog::Instance().Warning("Can't play movie file: " + mMovieFile + ": its picture of " + refused);
  } else if (!mTheora) {
    GameLog::Instance().Warning("Can't find theora stream in file: " + mMovieFile);
  }
  return mTheora != nullptr;
}

void CMovieEntity::StopMovie() {
  // While playing, Close runs and playback ends. When not playing, leftover streams or sound are
  // released only if mDestroyOnEnd is off.
  if (mPlaying) {
    Close();
    mPlaying = false;
  } else if ((mTheora || mSound) && !mDestroyOnEnd) {
    Close();
  }
}

void CMovieEntity::Close() {
  // mTheora points into a stream that mOgg owns, so it is cleared as mOgg is destroyed. The sprite
  // is reset before the texture it draws is freed.
  mTheora = nullptr;
  mOgg.reset();
  if (mSound) mSound->Stop();
  mSound.reset();
  mSprite.reset();
  if (mTexture && mHge) mHge->FreeTexture(mTexture);
  mTexture = 0;
  mTextureWidth = 0;
  mTextureHeight = 0;
  mFile.close();
  mClock = 0.0;
  mGranulePos = 0;
}

// Rewinds the already open file and rereads its headers; the file is never reopened, so a closed
// file stops playback with a warning.
void CMovieEntity::Restart() {
  mOgg.reset();
  mTheora = nullptr;
  if (mSound) {
    mSound->Reset();
    mSound->Play();
  }
  mClock = 0.0;
  mGranulePos = 0;
  // clear() drops the fail state left by the last short read, which would otherwise make seekg(0)
  // do nothing.
  mFile.clear();
  mFile.seekg(0);
  if (!mFile.is_open()) {
    GameLog::Instance().Warning("Can't open movie file: " + mMovieFile);
    mPlaying = false;
    return;
  }
  if (!OpenStreams()) {
    Close();
    mPlaying = false;
  }
}

void CMovieEntity::EndOfMovie() {
  // A repeat rereads the file from the start, and mDestroyOnEnd releases everything through
  // StopMovie. Otherwise playback stops, and Render keeps drawing the last frame.
  if (mRepeat && mPlaying) {
    Restart();
  } else if (mDestroyOnEnd) {
    StopMovie();
  } else {
    mPlaying = false;
    if (mSound) mSound->Stop();
  }
}

// --- each frame ---

void CMovieEntity::Update(float dt) {
  if (!mPlaying || !mTheora) return;
  mClock += dt;
  double target = mClock;
  bool ended = false;
  // With sound, the target is the sound position in seconds: 66150 samples at 44100 Hz give 1.5 s.
  // Once the sound stops, the target becomes its full length and ended is set.
  if (mSound && mSoundRate > 0) {
    target = static_cast<double>(mSound->GetPosition()) / mSoundRate;
    if (!mSound->IsPlaying()) {
      target = static_cast<double>(mSound->GetLength()) / mSoundRate;
      ended = true;
    }
    ApplyVolume();
  }
  double shown = th_granule_time(mTheora->decoder, mGranulePos);
  // Already at or past the target, so nothing is decoded and the current texture stays.
  if (shown >= target && !ended) return;
  int result = -1;
  // With ended set, the loop exits only when packets run out, which then calls EndOfMovie.
  while (shown < target || ended) {
    ogg_packet packet;
    bool got = false;
    // The next packet of the Theora stream; pages of other streams are dropped.
    for (;;) {
      if (ogg_stream_packetout(&mTheora->stream, &packet) == 1) {
        got = true;
        break;
      }
      ogg_page page;
      if (!mOgg->ReadPage(mFile, page)) break;
      auto it = mOgg->streams.find(ogg_page_serialno(&page));
      if (it != mOgg->streams.end() && it->second->active) ogg_stream_pagein(&it->second->stream, &page);
    }
    if (!got) {
      // A result of 0 means the last packet gave a new frame that is not yet drawn, so it is shown
      // before ending.
      if (result == 0) DrawFrame();
      EndOfMovie();
      return;
    }
    ogg_int64_t granule = mGranulePos;
    result = th_decode_packetin(mTheora->decoder, &packet, &granule);
    mGranulePos = granule;
    shown = th_granule_time(mTheora->decoder, mGranulePos);
  }
  // Only the last frame decoded in this call is converted; frames decoded to catch up with the
  // target are never drawn.
  if (result == 0) DrawFrame();
}

void CMovieEntity::DrawFrame() {
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(mTheora->decoder, planes) != 0) return;
  const th_info& info = mTheora->info;
  const int width = static_cast<int>(info.pic_width);
  const int height = static_cast<int>(info.pic_height);
  const int px = static_cast<int>(info.pic_x);
  const int py = static_cast<int>(info.pic_y);
  // Bits 0 and 1 mark full horizontal and vertical chroma: 4:2:0 gives xdec = ydec = 1, 4:2:2
  // gives xdec 1 and ydec 0, and 4:4:4 gives 0 for both.
  const int xdec = (info.pixel_fmt & 1) ? 0 : 1;
  const int ydec = (info.pixel_fmt & 2) ? 0 : 1;
  // A repeat reads the file again, which may hold another picture by now.
  if (MovieTextureSide(width, px) != mTextureWidth || MovieTextureSide(height, py) != mTextureHeight)
    CreateFrameTexture();
  const size_t needed = static_cast<size_t>(width) * height;
  // mPixels only grows, holding one packed value per picture pixel: 640 by 360 needs 230400
  // entries.
  if (mPixels.size() < needed) mPixels.resize(needed);
  uint32_t* out = mPixels.data();
  // The picture sits at its offset inside the coded frame; each chroma plane
  // is read at that point in its own subsampling.
  for (int y = 0; y < height; ++y) {
    const int fy = py + y;
    const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(fy) * planes[0].stride;
    const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(fy >> ydec) * planes[1].stride;
    const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(fy >> ydec) * planes[2].stride;
    // Y, Cb and Cr land in bits 16–23, 8–15 and 0–7. With xdec 1, frame columns 10 and 11 share
    // chroma column 5.
    for (int x = 0; x < width; ++x) {
      const int fx = px + x;
      *out++ = static_cast<uint32_t>(luma[fx]) << 16 | static_cast<uint32_t>(cb[fx >> xdec]) << 8 | cr[fx >> xdec];
    }
  }
  Upload(width, height);
}

void CMovieEntity::Upload(int width, int height) {
  uint32_t* texels = mHge && mTexture ? mHge->LockTexture(mTexture, false) : nullptr;
  // With no engine, no texture or a failed lock, the frame is dropped with a warning.
  if (!texels) {
    GameLog::Instance().Warning("Theora: Can't lock texture");
    return;
  }
  // Rows are stepped by the texture's own width, which need not equal the picture width.
  const int pitch = mHge->GetTextureWidth(mTexture, false);
  const uint32_t* in = mPixels.data();
  bool cached = false;
  uint32_t lastPacked = 0, lastArgb = 0;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = texels + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const uint32_t packed = *in++;
      // A run of equal packed values reuses the last converted colour and skips the conversion and
      // chroma key. Soft edges still run per pixel because they depend on position.
      if (!cached || packed != lastPacked) {
        lastArgb = port::video::YCbCrToBgrx(static_cast<int>(packed >> 16), static_cast<int>(packed >> 8 & 0xFF),
                                            static_cast<int>(packed & 0xFF));
        if (mChromaKey) lastArgb = ApplyChromaKey(lastArgb, mKey);
        lastPacked = packed;
        cached = true;
      }
      row[x] = mSoftEdges ? ApplySoftEdges(lastArgb, x, y, width, height, mSoftSizeX, mSoftSizeY) : lastArgb;
    }
  }
  mHge->UnlockTexture(mTexture);
}

void CMovieEntity::CreateFrameTexture() {
  const th_info& info = mTheora->info;
  // DrawFrame compares these same MovieTextureSide values to decide when the texture must be
  // rebuilt.
  const int width = MovieTextureSide(static_cast<int>(info.pic_width), static_cast<int>(info.pic_x));
  const int height = MovieTextureSide(static_cast<int>(info.pic_height), static_cast<int>(info.pic_y));
  // The old texture is freed first, so rebuilding after a size change does not keep it.
  if (mTexture && mHge) mHge->FreeTexture(mTexture);
  mTexture = mHge ? mHge->CreateTexture(width, height) : 0;
  mTextureWidth = width;
  mTextureHeight = height;
  // What the picture does not cover stays transparent.
  if (mTexture) {
    if (uint32_t* texels = mHge->LockTexture(mTexture, false)) {
      std::fill(texels, texels + static_cast<size_t>(mHge->GetTextureWidth(mTexture, false)) *
                                     mHge->GetTextureHeight(mTexture, false),
                0u);
      mHge->UnlockTexture(mTexture);
    }
  }
  mSprite = std::make_unique<hgeSprite>(mTexture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  // The hot spot is the centre, so a 640 by 360 texture turns about (320, 180).
  mSprite->SetHotSpot(static_cast<float>(width / 2), static_cast<float>(height / 2));
}

void CMovieEntity::Render() {
  if (!mSprite) return;
  // The parent's screen opacity multiplies the movie's own: 0.5 times 0.8 draws at 0.4.
  const float opacity = GetParent() ? GetParent()->GetScrOpacity() * mOpacity : mOpacity;
  mSprite->SetColor(ZOLTFramework::FadeColor(0xFFFFFFFFu, opacity));
  mSprite->RenderTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

// --- pausing and settings ---

void CMovieEntity::Stop() {
  mPaused = true;
  // The sound is touched only while a movie plays; otherwise pausing just sets the flag.
  if (mPlaying && mSound) mSound->Stop();
}

void CMovieEntity::Go() {
  mPaused = false;
  if (mPlaying && mSound) mSound->Play();
}

void CMovieEntity::ApplyVolume() {
  // Update calls this every frame while a sound plays, so volume changes reach a running movie.
  if (mSound) mSound->SetVolume(MovieSoundVolume(mUseSoundVolume));
}

// Script numbers past a byte keep their low byte; a channel past blue is blue.
void CMovieEntity::SetAlpha(bool enable, int channel) {
  mChromaKey = enable;
  // Example: channel 258 keeps its low byte 2 (blue), 7 becomes 2, and -1 masks to 255 and then
  // becomes 2.
  mKey.channel = std::min(channel & 0xFF, 2);
}

void CMovieEntity::SetAlphaSettings(int threshold, int add, int full) {
  // Each value keeps only its low byte: 300 becomes 44.
  mKey.threshold = static_cast<uint8_t>(threshold & 0xFF);
  mKey.add = static_cast<uint8_t>(add & 0xFF);
  mKey.full = static_cast<uint8_t>(full & 0xFF);
}

void CMovieEntity::SetUseSfxVolume(bool use) {
  mUseSoundVolume = use;
  ApplyVolume();
}

float CMovieEntity::GetTimePosition() const {
  // Returns 0 with no chosen stream; otherwise the time in seconds of the last decoded granule.
  if (!mTheora || !mTheora->decoder) return 0.0f;
  return static_cast<float>(th_granule_time(mTheora->decoder, mGranulePos));
}

CMovieEntity* CreateMovieEntity() {
  auto* movie = new CMovieEntity();
  // The entity is registered when the engine has an entity manager; the caller gets the pointer
  // either way.
  if (EntityManager* manager = movie->GetEngine() ? movie->GetEngine()->GetEntityManager() : nullptr)
    manager->RegisterEntity(movie);
  return movie;
}

}  // namespace ZOLTFramework
