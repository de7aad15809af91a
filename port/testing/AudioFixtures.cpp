/*
 * Builds audio files in memory for tests. WavBytes writes a RIFF header and sample data by hand,
 * and OggVorbisBytes drives libvorbisenc and libogg through their usual order: headers, analysis,
 * bitrate packets, then pages. Level and Sine make the interleaved float samples these two take.
 */
#include "port/testing/AudioFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace port::testing {

namespace {

// Little-endian: low byte first, so 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // Lower half first, keeping the whole word little-endian.
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> WavBytes(int rate, int channels, int bits, const std::vector<float>& samples) {
  const uint32_t bytesPerSample = bits / 8;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The 36 covers "WAVE", the fmt chunk with its 8-byte header and 16 bytes of fields, and the
  // data chunk's 8-byte header. For 100 16-bit samples, dataSize is 200 and this field is 236.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, bits == 32 ? 3 : 1);  // 32 bits: IEEE floats, otherwise PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second; for example, 44100 Hz stereo 16-bit gives 44100 × 2 × 2 = 176400.
  Put32(out, rate * channels * bytesPerSample);
  Put16(out, channels * bytesPerSample);
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float s : samples) {
    if (bits == 32) {
      uint32_t word;
      // The float's bit pattern is written unchanged.
      std::memcpy(&word, &s, sizeof word);
      Put32(out, word);
    } else if (bits == 8) {
      // Unsigned 8-bit: -1 gives 0, 0 gives 128, and 1 would give 256, clamped to 255.
      out.push_back(static_cast<uint8_t>(std::clamp(128.0f + s * 128.0f, 0.0f, 255.0f)));
    } else {
      // 1.0 rounds to 32768 and clamps to 32767, while 0.5 gives 16384 exactly.
      const long v = std::clamp(std::lround(s * 32768.0f), -32768L, 32767L);
      // Going through int16_t keeps the two's-complement bits, so -1 is written as FF FF.
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
  }
  return out;
}

std::vector<uint8_t> OggVorbisBytes(int rate, int channels, const std::vector<float>& samples,
                                    float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  std::vector<uint8_t> out;
  // If the encoder rejects the rate, channels or quality, an empty vector is returned.
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number, rather than a random one, so the stream doesn't vary with it.
  ogg_stream_init(&stream, 0x5EED);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Frames are whole sample groups; a trailing partial group is dropped.
  const int frames = static_cast<int>(samples.size()) / channels;
  const int chunk = 1024;
  // Runs one pass past the last chunk to signal the end. For 2500 frames the chunks are 1024, 1024
  // and 452, then a pass with n = 0. With no samples, only the end is signalled.
  for (int done = 0; done <= frames;) {
    const int n = std::min(chunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; ++i) {
        // De-interleaves into libvorbis's per-channel buffers.
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
      // Set past frames to end the loop after this last drain.
      done = frames + 1;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Cleared in the reverse order of initialisation.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<float> Level(int frames, int channels, float level) {
  // For example, 3 frames of stereo give 6 equal samples.
  return std::vector<float>(static_cast<size_t>(frames) * channels, level);
}

std::vector<float> Sine(int frames, int channels, int rate, float frequency, float amplitude) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // At 48000 Hz and 1000 Hz one period is 48 frames, so frame 12 gives sin(π/2) × amplitude, the
    // peak.
    const float v = amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * i / rate));
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = v;
  }
  return out;
}

}  // namespace port::testing
