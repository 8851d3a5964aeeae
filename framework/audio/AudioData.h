#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Korvo::Media {

// One sound effect of the audio component's table: the source that plays it and its clips
// (the first is played), named as in the game's sound bank. An empty entry has no clips.
struct AudioData {
  int32_t index = 0;
  std::vector<std::string> clips;

  bool IsEmpty() const { return clips.empty(); }
};

}  // namespace Korvo::Media
