#include "platform/audio/IAudioDevice.h"

namespace Engine {

#ifndef BLOCKHAUL_HAS_DEVICES
// Built without device support: there is only the silent device.
std::unique_ptr<IAudioDevice> MakeOpenALDevice(const char*) {
  SetAudioDeviceOpenError("this build has no sound devices");
  return nullptr;
}
#endif

}  // namespace Engine
