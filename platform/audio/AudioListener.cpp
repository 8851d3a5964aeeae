/*
 * Passes the overall volume and the global pause on to the current runtime's AudioSystem, which
 * stores both, so the listener has no state of its own.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace Engine {

float AudioListener::Volume() { return Runtime::Current().System<AudioSystem>().MasterVolume(); }
void AudioListener::SetVolume(float volume) { Runtime::Current().System<AudioSystem>().SetMasterVolume(volume); }
bool AudioListener::Pause() { return Runtime::Current().System<AudioSystem>().Paused(); }
void AudioListener::SetPause(bool paused) { Runtime::Current().System<AudioSystem>().SetPaused(paused); }

}  // namespace Engine
