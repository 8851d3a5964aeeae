#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Korvo::Media {

// One sound effect of the audio component's table: the position of the effect source that
// plays it and its clips (the first is played). An empty entry has no clips.
struct AudioData {
  int32_t index = 0;
  std::vector<Engine::AudioClipPtr> clips;

  bool IsEmpty() const { return clips.empty() || !clips.front(); }
};

}  // namespace Korvo::Media
