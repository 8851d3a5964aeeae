/*
 * Answers the audio interface without touching a device: playback calls only write a log line, and
 * the getters log and then return freshly made default values. Nothing here reads or changes the
 * stored mutes or volume, and pitch is discarded.
 */
#include "framework/audio/DummyAudio.h"

#include <string>

#include "framework/Logger.h"

namespace Korvo::Media {

void DummyAudio::PlayOneShot(int index, float pitch) {
  (void)pitch;
  Logger::Log("DummyAudioService PlayOneShot index = " + std::to_string(index) + ".");
}

void DummyAudio::Play(int index, float pitch) {
  (void)pitch;
  Logger::Log("DummyAudioService Play index = " + std::to_string(index) + ".");
}

void DummyAudio::PlayMaster() { Logger::Log("DummyAudioService PlayMaster."); }

void DummyAudio::StopMaster() { Logger::Log("DummyAudioService StopMaster."); }

std::shared_ptr<AudioSourceData> DummyAudio::GetSource(int index) {
  Logger::Log("DummyAudioService GetSource index = " + std::to_string(index) + ".");
  // Not null whatever the index, so callers that test for a missing source take their normal path.
  return std::make_shared<AudioSourceData>();
}

std::shared_ptr<AudioSourceData> DummyAudio::GetMaster() {
  Logger::Log("DummyAudioService GetSource.");
  return std::make_shared<AudioSourceData>();
}

AudioData DummyAudio::GetAudio(int index) {
  Logger::Log("DummyAudioService GetAudio index = " + std::to_string(index) + ".");
  return {};
}

void DummyAudio::Destruct() { Logger::Log("DummyAudioService Destroy."); }

}  // namespace Korvo::Media
