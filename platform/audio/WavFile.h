#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine {

// Clips as 16-bit PCM WAV files, for listening to what the engine makes and for
// measuring it with ordinary sound tools.
class WavFile {
 public:
  static std::vector<uint8_t> Encode(const AudioClip& clip);
  // False with the reason in `error` when the file cannot be written.
  static bool Write(const AudioClip& clip, const std::string& path, std::string& error);
  // Reads a 16-bit PCM WAV made by Encode (or any plain one); null with the reason in
  // `error` (naming `name` and the part that is wrong) for anything else.
  static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& name,
                                           std::string& error);
};

}  // namespace Engine
