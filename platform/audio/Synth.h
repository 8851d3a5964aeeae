#pragma once
// Small building blocks for the sounds the sound bank makes at start-up: oscillators,
// envelopes, filters and seeded noise, all cheap enough to render every clip in a few
// milliseconds, and all deterministic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine::Synth {

inline constexpr float kTwoPi = 6.28318530717958647692f;
inline constexpr float kPi = 3.14159265358979323846f;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }
// Frequency ratio of a detune in cents.
inline float Cents(float cents) { return std::exp2(cents / 1200.0f); }

// xorshift32: tiny, seeded and the same on every platform.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // [0, 1)
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // [-1, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint32_t s_;
};

// floor() without a library call (the baseline instruction set has no rounding op).
inline float Floor(float x) {
  float f = static_cast<float>(static_cast<int>(x));
  return f > x ? f - 1.0f : f;
}

// Sine of a phase in turns ([0, 1) or any real), good to about 0.1 %, without libm.
inline float Sine(float phase) {
  float x = phase - Floor(phase);  // [0, 1)
  // Fold the phase onto [-1/4, 1/4] turn, where a short odd series is accurate.
  float y = x < 0.25f ? 4.0f * x : (x < 0.75f ? 2.0f - 4.0f * x : 4.0f * x - 4.0f);
  float t = y * 0.5f * kPi;
  float t2 = t * t;
  return t * (1.0f - t2 * (1.0f / 6.0f - t2 * (1.0f / 120.0f - t2 * (1.0f / 5040.0f))));
}

// Band-limiting step correction for saw and square oscillators.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// A phase accumulator with the usual waveforms; frequency may change every sample.
struct Osc {
  float phase = 0.0f;
  float Advance(float hz, float sampleRate) {
    float dt = hz / sampleRate;
    phase += dt;
    if (phase >= 1.0f) phase -= Floor(phase);
    return dt;
  }
  float Sin(float hz, float sr) {
    float p = phase;
    Advance(hz, sr);
    return Sine(p);
  }
  float Saw(float hz, float sr) {
    float p = phase;
    float dt = Advance(hz, sr);
    return 2.0f * p - 1.0f - PolyBlep(p, dt);
  }
  float Square(float hz, float sr, float duty = 0.5f) {
    float p = phase;
    float dt = Advance(hz, sr);
    float v = p < duty ? 1.0f : -1.0f;
    v += PolyBlep(p, dt);
    float q = p + (1.0f - duty);
    q -= Floor(q);
    v -= PolyBlep(q, dt);
    return v;
  }
  float Triangle(float hz, float sr) {
    float p = phase;
    Advance(hz, sr);
    return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
  }
};

// Attack, decay to sustain, release after `gate` seconds: linear attack, exponential
// decay, and a release that reaches exactly zero after `release` seconds.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float Held(float t) const {
    if (t < attack) return t / attack;
    return sustain + (1.0f - sustain) * std::exp(-(t - attack) / std::max(decay, 1e-4f));
  }
  float At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return Held(t);
    float r = (t - gate) / std::max(release, 1e-4f);
    if (r >= 1.0f) return 0.0f;
    float k = 1.0f - r;
    return Held(gate) * k * k;
  }
  float Length(float gate) const { return gate + release; }
};

// The same envelope stepped sample by sample, without a call into libm per sample.
class AdsrRun {
 public:
  AdsrRun(const Adsr& e, float gate, float sr)
      : attack_(std::max(1L, std::lround(e.attack * sr))),
        gate_(std::lround(gate * sr)),
        release_(std::max(1L, std::lround(e.release * sr))),
        sustain_(e.sustain),
        decayMul_(std::exp(-1.0f / (std::max(e.decay, 1e-4f) * sr))),
        decay_(1.0f - e.sustain) {}
  // Frames until the release has ended.
  long Length() const { return gate_ + release_; }
  float Next() {
    long i = i_++;
    float level;
    if (i < gate_) {
      if (i < attack_) {
        level = static_cast<float>(i) / static_cast<float>(attack_);
      } else {
        level = sustain_ + decay_;
        decay_ *= decayMul_;
      }
      held_ = level;
      return level;
    }
    float k = 1.0f - static_cast<float>(i - gate_) / static_cast<float>(release_);
    return k <= 0.0f ? 0.0f : held_ * k * k;
  }

 private:
  long attack_, gate_, release_;
  float sustain_, decayMul_, decay_;
  float held_ = 0.0f;
  long i_ = 0;
};

// An exponential fall from 1 with time constant `tau` seconds, one sample per Next().
struct Decay {
  float v = 1.0f, k = 1.0f;
  Decay(float tau, float sr) : k(std::exp(-1.0f / (std::max(tau, 1e-5f) * sr))) {}
  float Next() {
    float o = v;
    v *= k;
    return o;
  }
};

// Equal-power gains for a place in the stereo field (-1 left .. 1 right).
struct Pan {
  float l = 1.0f, r = 1.0f;
  explicit Pan(float pan) {
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    l = std::cos(angle) * 1.41421356f;
    r = std::sin(angle) * 1.41421356f;
  }
};

// One-pole low-pass; the high-pass is the input minus it.
struct OnePole {
  float a = 1.0f, z = 0.0f;
  void SetCutoff(float hz, float sr) { a = 1.0f - std::exp(-kTwoPi * std::min(hz, 0.45f * sr) / sr); }
  float Low(float x) { return z += a * (x - z); }
  float High(float x) { return x - Low(x); }
};

// State-variable filter (trapezoidal): low, band and high outputs at once, stable when
// the cutoff sweeps every sample.
struct Svf {
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
  float low = 0.0f, band = 0.0f, high = 0.0f;
  void Set(float hz, float q, float sr) {
    float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * sr) / sr);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void Process(float x) {
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

// A mono or stereo render target in seconds. Writes past the end are dropped, or, for a
// loop, wrap around to the start so that tails ring on into the next repeat.
struct Buffer {
  int sampleRate = 44100;
  int channels = 1;
  bool wrap = false;
  std::vector<float> data;  // interleaved

  Buffer(int sr, int ch, float seconds, bool wrapAround = false)
      : sampleRate(sr), channels(ch), wrap(wrapAround),
        data(static_cast<size_t>(std::lround(seconds * static_cast<float>(sr))) * static_cast<size_t>(ch), 0.0f) {}
  Buffer(int sr, int ch, size_t frames, bool wrapAround)
      : sampleRate(sr), channels(ch), wrap(wrapAround), data(frames * static_cast<size_t>(ch), 0.0f) {}

  size_t Frames() const { return data.size() / static_cast<size_t>(channels); }
  float Sr() const { return static_cast<float>(sampleRate); }
  long Index(float seconds) const { return std::lround(seconds * Sr()); }

  // How many of `count` frames from `start` land in the buffer (all of them on a loop).
  long Span(long start, long count) const {
    return wrap ? count : std::clamp(static_cast<long>(Frames()) - start, 0L, count);
  }
  long Wrap(long frame) const {
    long n = static_cast<long>(Frames());
    if (!wrap) return frame < 0 || frame >= n ? -1 : frame;
    if (frame >= n) frame -= n;
    if (frame >= n || frame < 0) {
      frame %= n;
      if (frame < 0) frame += n;
    }
    return frame;
  }
  // Adds a sample at a frame: the same on every channel.
  void Add(long frame, float v) {
    frame = Wrap(frame);
    if (frame < 0) return;
    size_t f = static_cast<size_t>(frame) * static_cast<size_t>(channels);
    for (int c = 0; c < channels; ++c) data[f + static_cast<size_t>(c)] += v;
  }
  // Adds a sample placed in the stereo field (mono takes it as it is).
  void Add(long frame, float v, const Pan& pan) {
    if (channels == 1) return Add(frame, v);
    AddStereo(frame, v * pan.l, v * pan.r);
  }
  // Adds left and right separately (mono gets their mean).
  void AddStereo(long frame, float l, float r) {
    frame = Wrap(frame);
    if (frame < 0) return;
    if (channels == 1) {
      data[static_cast<size_t>(frame)] += 0.5f * (l + r);
    } else {
      data[static_cast<size_t>(frame) * 2] += l;
      data[static_cast<size_t>(frame) * 2 + 1] += r;
    }
  }
};

// Scales so that the loudest sample is `peak`.
inline void Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float s : b.data) m = std::max(m, std::fabs(s));
  if (m <= 0.0f) return;
  float g = peak / m;
  for (float& s : b.data) s *= g;
}

// Short fades at both ends so a one-shot neither starts nor stops with a click.
inline void FadeEnds(Buffer& b, float inSeconds = 0.002f, float outSeconds = 0.01f) {
  size_t n = b.Frames();
  size_t fin = std::min(n, static_cast<size_t>(inSeconds * b.Sr()));
  size_t fout = std::min(n, static_cast<size_t>(outSeconds * b.Sr()));
  for (size_t i = 0; i < fin; ++i)
    for (int c = 0; c < b.channels; ++c) b.data[i * b.channels + c] *= static_cast<float>(i) / fin;
  for (size_t i = 0; i < fout; ++i) {
    float g = static_cast<float>(i) / fout;
    for (int c = 0; c < b.channels; ++c) b.data[(n - 1 - i) * b.channels + c] *= g;
  }
}

// Turns a seamless loop so that it begins where its first channel crosses zero upwards
// (the nearest such frame to the current start within `searchFrames`); a turned loop is
// still seamless, and now also starts and ends close to zero.
inline void RotateToZeroCrossing(Buffer& b, size_t searchFrames) {
  size_t n = b.Frames();
  if (n < 4) return;
  auto at = [&](size_t f) { return b.data[(f % n) * b.channels]; };
  size_t best = 0;
  float bestScore = 1e9f;
  for (size_t d = 0; d < std::min(searchFrames, n); ++d) {
    for (size_t f : {d, (n - d) % n}) {
      float prev = at(f + n - 1), cur = at(f);
      if (prev <= 0.0f && cur > 0.0f) {
        // Prefer the crossing whose first sample is nearest zero.
        float score = std::fabs(cur) + std::fabs(prev) + 1e-5f * static_cast<float>(d);
        if (score < bestScore) {
          bestScore = score;
          best = f;
        }
      }
    }
    if (bestScore < 1e8f && d > 64) break;
  }
  if (best == 0) return;
  std::rotate(b.data.begin(), b.data.begin() + static_cast<long>(best * static_cast<size_t>(b.channels)), b.data.end());
}

}  // namespace Engine::Synth
