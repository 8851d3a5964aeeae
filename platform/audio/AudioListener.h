#pragma once
#include "platform/core/Behaviour.h"

namespace Engine {

// The ear of the scene, and the switches over everything that is heard: the overall
// volume and the global pause (a pause menu or a full-screen video). Sounds play with or
// without a listener object, since nothing is placed in space; the statics work either way
// and act on the current runtime's audio.
class AudioListener : public Behaviour {
 public:
  AudioListener() : Behaviour(false) {}

  static float Volume();
  static void SetVolume(float volume);
  static bool Pause();
  static void SetPause(bool paused);
};

}  // namespace Engine
