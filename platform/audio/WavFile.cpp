/*
 * Turns clips into 16-bit PCM WAV bytes and back, independent of the host's byte order. Encode
 * lays out one fixed 44-byte header followed by the samples, and Write puts that same result on
 * disk. Decode is looser: it walks the chunks in whatever order they come, skips unknown ones and
 * returns at the first data chunk, which must follow a fmt chunk. Failures are reported through
 * the caller's error string.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>

namespace Engine {

namespace {
// Lowest byte first, as RIFF requires: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never lands in a
// signed int's sign bit.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
  std::vector<int16_t> pcm = clip.ToPcm16();
  uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  uint16_t channels = static_cast<uint16_t>(clip.Channels());
  uint32_t rate = static_cast<uint32_t>(clip.Frequency());
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples. 400 data bytes give 436 here and a 444-byte file.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  return out;
}

bool WavFile::Write(const AudioClip& clip, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes = Encode(clip);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot open '" + path + "' for writing";
    return false;
  }
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream buffers, so a full disk may only show up once the bytes are flushed.
  if (!f.flush()) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

std::shared_ptr<AudioClip> WavFile::Decode(const std::vector<uint8_t>& bytes, const std::string& name,
                                           std::string& error) {
  auto fail = [&](const std::string& why) {
    error = name + ": " + why;
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = Get32(chunk + 4);
    // The loop condition guarantees pos + 8 fits, so this subtraction cannot wrap; adding size to
    // pos instead could on a 32-bit size_t.
    if (size > bytes.size() - pos - 8) return fail("chunk '" + std::string(chunk, chunk + 4) + "' runs past the end");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("fmt chunk is too short");
      format = Get16(body);
      channels = Get16(body + 2);
      rate = Get32(body + 4);
      bits = Get16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data chunk before the fmt chunk");
      if (format != 1 || bits != 16) return fail("only 16-bit PCM is read (format " + std::to_string(format) +
                                                  ", " + std::to_string(bits) + " bits)");
      if (channels != 1 && channels != 2) return fail("channels must be 1 or 2, got " + std::to_string(channels));
      if (rate == 0) return fail("sample rate is 0");
      std::vector<int16_t> pcm(size / 2);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(Get16(body + 2 * i));
      // Channels is 1 or 2 by now, so the modulo is defined; three samples in stereo are refused.
      if (pcm.size() % channels != 0) return fail("data is not a whole number of frames");
      return AudioClip::FromPcm16(name, channels, static_cast<int>(rate), pcm);
    }
    // Chunks start on even offsets: a 5-byte body is followed by one pad byte, so pos moves 14.
    pos += 8 + size + (size & 1);
  }
  return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace Engine
