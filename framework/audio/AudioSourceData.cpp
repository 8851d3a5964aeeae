/*
 * Turns volume changes on a sound handle into timed fades run by the current runtime's frame loop.
 * SetVolume records the target and queues a Fade shared by the handle and AudioFadeSystem, which
 * moves the source a step each late frame. To replace a fade, the handle sets its cancelled flag,
 * and the system drops it on its next pass.
 */
#include "framework/audio/AudioSourceData.h"

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/time/Time.h"

namespace Korvo::Media {

// Shares ownership of the source, so a fade can finish after its handle is gone. `cancelled` also
// marks a fade that has arrived.
struct AudioSourceData::Fade {
  std::shared_ptr<IAudioSource> source;
  float from = 0;
  float to = 0;
  float elapsed = 0;
  bool cancelled = false;
};

namespace {

// Advances the running volume fades once per frame, after the frame's own updates.
class AudioFadeSystem : public Engine::RuntimeSystem {
 public:
  void Add(std::shared_ptr<AudioSourceData::Fade> fade) { fades_.push_back(std::move(fade)); }

  void OnLateFrame() override {
    if (fades_.empty()) return;
    float dt = Engine::Time::UnscaledDeltaTime();
    for (auto& f : fades_) {
      if (f->cancelled) continue;
      f->elapsed += dt;
      // Fading from 0.2 to 1.0, 0.25 seconds give t = 0.25 and volume 0.4; the cap keeps a long
      // frame from overshooting.
      float t = std::min(1.0f, f->elapsed / AudioSourceData::kFadeSeconds);
      f->source->SetVolume(f->from + (f->to - f->from) * t);
      if (t >= 1.0f) f->cancelled = true;
    }
    std::erase_if(fades_, [](const std::shared_ptr<AudioSourceData::Fade>& f) { return f->cancelled; });
  }

 private:
  std::vector<std::shared_ptr<AudioSourceData::Fade>> fades_;
};

}  // namespace

AudioSourceData::AudioSourceData(std::shared_ptr<IAudioSource> source) : _source(std::move(source)) {
  if (_source) _volume = _source->Volume();
}

void AudioSourceData::SetVolume(float volume) {
  // Compares with the last requested volume, not the source's, so repeating the target during a
  // fade does not restart it.
  if (volume == _volume) return;
  _volume = volume;
  if (!_source) return;
  if (_fade) _fade->cancelled = true;
  Engine::Runtime* rt = Engine::Runtime::TryCurrent();
  if (!rt) {
    // No frame loop to run a fade on: arrive at once.
    _source->SetVolume(volume);
    _fade.reset();
    return;
  }
  _fade = std::make_shared<Fade>(Fade{_source, _source->Volume(), volume, 0.0f, false});
  rt->System<AudioFadeSystem>().Add(_fade);
}

void AudioSourceData::Play() {
  if (_source) _source->Play();
}

void AudioSourceData::Stop() {
  if (_source) _source->Stop();
}

}  // namespace Korvo::Media
