/*
 * Static shortcuts to the process-wide sound service, so game code can play effects and change
 * settings without holding a reference. Each shortcut asks Current() for the service and forwards
 * to it, keeping no state here. The enumeration overloads convert the effect to its number and
 * then take the same path as the int ones.
 */
#pragma once
#include <memory>
#include <type_traits>

#include "framework/audio/IAudioService.h"

namespace Korvo::Media {

// The process-wide sound: the scene's audio component, or a placeholder that only logs.
// Effects are numbered; the game passes its effect enumeration directly.
class AudioService {
 public:
  static IAudioService& Current();

  static bool MuteSfx() { return Current().MuteSfx(); }
  static void SetMuteSfx(bool value) { Current().SetMuteSfx(value); }
  static bool MuteMaster() { return Current().MuteMaster(); }
  static void SetMuteMaster(bool value) { Current().SetMuteMaster(value); }
  static float MasterVolume() { return Current().MasterVolume(); }
  static void SetMasterVolume(float value) { Current().SetMasterVolume(value); }

  static void PlayOneShot(int index, float pitch = 1.0f) { Current().PlayOneShot(index, pitch); }
  static void Play(int index, float pitch = 1.0f) { Current().Play(index, pitch); }
  // The constraint limits this overload to enumerations, including scoped ones, which do not
  // convert to int by themselves. After the cast the argument is an int, so the call goes to the
  // plain overload and does not recurse.
  template <class E>
    requires std::is_enum_v<E>
  static void PlayOneShot(E effect, float pitch = 1.0f) {
    PlayOneShot(static_cast<int>(effect), pitch);
  }
  template <class E>
    requires std::is_enum_v<E>
  static void Play(E effect, float pitch = 1.0f) {
    Play(static_cast<int>(effect), pitch);
  }

  static void PlayMaster() { Current().PlayMaster(); }
  static void StopMaster() { Current().StopMaster(); }
  static std::shared_ptr<AudioSourceData> GetSource(int index) { return Current().GetSource(index); }
  static std::shared_ptr<AudioSourceData> GetMaster() { return Current().GetMaster(); }
  static AudioData GetAudio(int index) { return Current().GetAudio(index); }
};

}  // namespace Korvo::Media
