// The short effects of the sound bank. Each renderer builds its sound from a few layers
// (tones with envelopes, filtered noise, pitch sweeps), then levels it to a peak that
// fits how loud the game wants it next to the others.
#include <array>

#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

namespace Engine::SoundSynthesis {

using namespace Synth;

namespace {

AudioClipPtr Finish(const char* name, Buffer& b, float peak) {
  Normalize(b, peak);
  FadeEnds(b);
  return AudioClip::FromFloat(name, b.channels, b.sampleRate, std::move(b.data));
}

// A struck bell: a sine carrier phase-modulated at an inharmonic ratio, the modulation
// dying faster than the tone so the strike is bright and the tail pure.
void Bell(Buffer& b, float start, float hz, float amp, float decay, float ratio = 3.5f, float index = 2.0f,
          float pan = 0.0f) {
  Osc car, mod;
  Pan place(pan);
  Decay tone(decay, b.Sr()), strike(decay * 0.3f, b.Sr());
  long s0 = b.Index(start);
  long n = b.Span(s0, b.Index(decay * 6.0f));
  long click = std::max(1L, b.Index(0.001f));
  float sr = b.Sr();
  const float toTurns = index / kTwoPi;
  for (long i = 0; i < n; ++i) {
    float env = tone.Next() * (i < click ? static_cast<float>(i) / static_cast<float>(click) : 1.0f);
    float m = mod.Sin(hz * ratio, sr) * strike.Next() * toTurns;
    float p = car.phase;
    car.Advance(hz, sr);
    b.Add(s0 + i, Sine(p + m) * env * amp, place);
  }
}

// A burst of band-passed noise (claps, debris, transients).
void NoiseBurst(Buffer& b, Rng& rng, float start, float centre, float q, float amp, float decay, float pan = 0.0f,
                float attack = 0.0005f) {
  Svf f;
  f.Set(centre, q, b.Sr());
  Pan place(pan);
  Decay fall(decay, b.Sr());
  long s0 = b.Index(start);
  long rise = std::max(1L, b.Index(attack));
  long n = b.Span(s0, rise + b.Index(decay * 5.0f));
  for (long i = 0; i < n; ++i) {
    float env = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : fall.Next();
    f.Process(rng.Bipolar());
    b.Add(s0 + i, f.band * env * amp, place);
  }
}

// A tone whose pitch glides exponentially from `fromHz` to `toHz` with time constant
// `glide` (kicks, thumps, pops).
void Sweep(Buffer& b, float start, float fromHz, float toHz, float glide, float amp, float decay, float length) {
  Osc o;
  Decay g(glide, b.Sr()), fall(decay, b.Sr());
  long s0 = b.Index(start);
  long n = b.Span(s0, b.Index(length));
  long rise = std::max(1L, b.Index(0.0015f));
  for (long i = 0; i < n; ++i) {
    float hz = toHz + (fromHz - toHz) * g.Next();
    float env = fall.Next() * (i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f);
    b.Add(s0 + i, o.Sin(hz, b.Sr()) * env * amp);
  }
}

// A brassy note: detuned saws through a low-pass whose cutoff opens with the attack.
void Brass(Buffer& b, float start, float midi, float gate, float amp, float vibrato = 0.0f, float bend = 0.0f,
           float brightness = 1.0f) {
  AdsrRun env(Adsr{0.02f, 0.25f, 0.75f, 0.18f}, gate, b.Sr());
  Osc o1, o2, o3;
  Svf f;
  long s0 = b.Index(start);
  long n = b.Span(s0, env.Length());
  float sr = b.Sr();
  float hz = NoteHz(midi);
  float high = hz / 440.0f > 1.5f ? 1.3f : 1.0f;
  const float down = Cents(-7.0f), up = Cents(6.0f);
  for (long i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / sr;
    float vib = 1.0f + vibrato * std::min(1.0f, t / 0.3f) * Sine(t * 5.5f);
    float h = hz * vib * (1.0f + bend * std::min(1.0f, t / std::max(gate, 1e-3f)));
    float e = env.Next();
    if ((i & 15) == 0) f.Set((600.0f + 3200.0f * e * brightness) * high, 0.9f, sr);
    float v = o1.Saw(h * down, sr) + o2.Saw(h * up, sr) + 0.5f * o3.Square(h * 0.5f, sr);
    f.Process(v);
    b.Add(s0 + i, f.low * e * amp);
  }
}

}  // namespace

AudioClipPtr Coin(int sr) {
  // Two quick notes a fourth apart, the second ringing: the sound of money.
  Buffer b(sr, 1, 0.5f);
  const std::array<std::pair<float, float>, 2> notes = {{{0.0f, NoteHz(83.0f)}, {0.075f, NoteHz(88.0f)}}};
  OnePole lp;
  lp.SetCutoff(7000.0f, b.Sr());
  for (size_t k = 0; k < notes.size(); ++k) {
    auto [start, hz] = notes[k];
    Osc sq, sine;
    long s0 = b.Index(start);
    long n = b.Index(k == 0 ? 0.085f : 0.42f);
    for (long i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / b.Sr();
      float env = std::min(1.0f, t / 0.002f) * (k == 0 ? 1.0f : std::exp(-t / 0.11f));
      float v = 0.55f * sq.Square(hz, b.Sr(), 0.3f) + 0.45f * sine.Sin(hz * 2.0f, b.Sr());
      b.Add(s0 + i, v * env);
    }
  }
  for (float& s : b.data) s = lp.Low(s);
  return Finish(SoundBank::kCoin, b, 0.8f);
}

AudioClipPtr Key(int sr) {
  // A jingle of three small bells, then a metallic shimmer.
  Buffer b(sr, 1, 0.7f);
  Rng rng(0x4B4559u);
  const float notes[] = {88.0f, 95.0f, 100.0f};
  for (int i = 0; i < 3; ++i) Bell(b, 0.055f * static_cast<float>(i), NoteHz(notes[i]), 0.5f, 0.13f, 3.47f, 1.6f);
  for (int i = 0; i < 10; ++i)
    NoiseBurst(b, rng, 0.02f + rng.Range(0.0f, 0.3f), rng.Range(6000.0f, 9000.0f), 8.0f, 0.25f, 0.02f);
  return Finish(SoundBank::kKey, b, 0.75f);
}

AudioClipPtr Success(int sr) {
  // Fanfare: a rising major arpeggio into a held chord.
  Buffer b(sr, 1, 1.55f);
  const float arp[] = {60.0f, 64.0f, 67.0f};
  for (int i = 0; i < 3; ++i) Brass(b, 0.11f * static_cast<float>(i), arp[i] + 12.0f, 0.09f, 0.35f);
  const float chord[] = {60.0f, 64.0f, 67.0f, 72.0f};
  for (float m : chord) Brass(b, 0.33f, m + 12.0f, 0.85f, 0.28f, 0.006f);
  Bell(b, 0.33f, NoteHz(96.0f), 0.12f, 0.3f);
  return Finish(SoundBank::kSuccess, b, 0.85f);
}

AudioClipPtr Failure(int sr) {
  // The sad descending trombone: three steps down and a long wobbling last note.
  Buffer b(sr, 1, 2.1f);
  const float notes[] = {55.0f, 54.0f, 53.0f};
  for (int i = 0; i < 3; ++i) Brass(b, 0.32f * static_cast<float>(i), notes[i], 0.26f, 0.45f, 0.004f, 0.0f, 0.55f);
  Brass(b, 0.96f, 52.0f, 0.85f, 0.5f, 0.03f, -0.04f, 0.55f);
  return Finish(SoundBank::kFailure, b, 0.85f);
}

AudioClipPtr Treasure(int sr) {
  // A sparkling run up a major-seventh chord over a soft bloom, with a rising shimmer.
  Buffer b(sr, 1, 1.25f);
  Rng rng(0x545245u);
  const float run[] = {84.0f, 88.0f, 91.0f, 95.0f, 96.0f, 100.0f, 103.0f};
  for (int i = 0; i < 7; ++i)
    Bell(b, 0.05f * static_cast<float>(i), NoteHz(run[i]), 0.32f, 0.22f, 2.0f, 1.2f);
  Osc p1, p2;
  Svf sweep;
  for (long i = 0, n = static_cast<long>(b.Frames()); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    float bloom = std::min(1.0f, t / 0.08f) * std::exp(-t / 0.45f);
    float pad = p1.Sin(NoteHz(72.0f), b.Sr()) + 0.7f * p2.Sin(NoteHz(79.0f) * Cents(4.0f), b.Sr());
    if ((i & 15) == 0) sweep.Set(2000.0f + 7000.0f * std::min(1.0f, t / 0.6f), 4.0f, b.Sr());
    sweep.Process(rng.Bipolar());
    float shimmer = sweep.band * std::min(1.0f, t / 0.2f) * std::exp(-t / 0.35f);
    b.Add(i, 0.18f * pad * bloom + 0.22f * shimmer);
  }
  return Finish(SoundBank::kTreasure, b, 0.85f);
}

AudioClipPtr Applause(int sr) {
  // A crowd: two dozen clappers, each at its own rate with jittered timing, pitch and
  // place in the stereo field; they join in quickly and drop out one by one.
  const float length = 2.8f;
  Buffer b(sr, 2, length);
  Rng rng(0x41504Cu);
  for (int c = 0; c < 24; ++c) {
    float rate = rng.Range(3.4f, 5.2f);
    float centre = rng.Range(900.0f, 2300.0f);
    float pan = rng.Range(-0.8f, 0.8f);
    float gain = rng.Range(0.5f, 1.0f);
    float stop = rng.Range(1.3f, length - 0.25f);
    for (float t = rng.Range(0.0f, 0.25f); t < stop; t += (1.0f / rate) * rng.Range(0.85f, 1.15f)) {
      float swell = std::min(1.0f, t / 0.3f) * (t > stop - 0.6f ? (stop - t) / 0.6f : 1.0f);
      // A clap is a couple of slaps a few milliseconds apart.
      float amp = gain * swell * rng.Range(0.7f, 1.0f);
      NoiseBurst(b, rng, t, centre, 1.4f, amp, rng.Range(0.007f, 0.013f), pan);
      NoiseBurst(b, rng, t + rng.Range(0.004f, 0.009f), centre * 1.2f, 1.6f, amp * 0.6f, 0.008f, pan);
    }
  }
  // The murmur under the claps.
  OnePole l, r;
  l.SetCutoff(1500.0f, b.Sr());
  r.SetCutoff(1500.0f, b.Sr());
  for (long i = 0, n = static_cast<long>(b.Frames()); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    float env = std::min(1.0f, t / 0.3f) * std::max(0.0f, 1.0f - t / length);
    b.AddStereo(i, l.Low(rng.Bipolar()) * 0.25f * env, r.Low(rng.Bipolar()) * 0.25f * env);
  }
  return Finish(SoundBank::kApplause, b, 0.8f);
}

AudioClipPtr Fracture(int sr) {
  // Something breaking: a low thump, a crack whose brightness falls away, a rumble, and
  // debris pattering down after it.
  Buffer b(sr, 1, 0.95f);
  Rng rng(0x465241u);
  Sweep(b, 0.0f, 150.0f, 45.0f, 0.05f, 0.9f, 0.12f, 0.5f);
  Svf crack, rumble;
  rumble.Set(220.0f, 0.7f, b.Sr());
  for (long i = 0, n = b.Index(0.6f); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    if ((i & 7) == 0) crack.Set(600.0f + 7500.0f * std::exp(-t / 0.06f), 0.8f, b.Sr());
    float x = rng.Bipolar();
    crack.Process(x);
    rumble.Process(x);
    float snap = std::min(1.0f, t / 0.0008f) * std::exp(-t / 0.07f);
    b.Add(i, crack.low * snap * 0.9f + rumble.low * std::exp(-t / 0.25f) * 0.8f);
  }
  for (int k = 0; k < 16; ++k) {
    float t = 0.06f + 0.7f * std::pow(rng.Uniform(), 1.6f);
    NoiseBurst(b, rng, t, rng.Range(1800.0f, 5200.0f), 3.0f, 0.5f * (1.0f - t), rng.Range(0.004f, 0.012f));
  }
  return Finish(SoundBank::kFracture, b, 0.9f);
}

AudioClipPtr FailureGate(int sr) {
  // A buzzing "wrong": two notes down a fourth, the second sagging in pitch.
  Buffer b(sr, 1, 0.55f);
  const struct {
    float start, midi, gate, sag;
  } notes[] = {{0.0f, 63.0f, 0.13f, 0.0f}, {0.15f, 58.0f, 0.3f, -0.08f}};
  for (auto& nt : notes) {
    Osc o1, o2;
    Svf f;
    f.Set(1800.0f, 1.2f, b.Sr());
    Adsr env{0.005f, 0.2f, 0.8f, 0.06f};
    long s0 = b.Index(nt.start);
    float hz = NoteHz(nt.midi);
    for (long i = 0, n = b.Index(env.Length(nt.gate)); i < n; ++i) {
      float t = static_cast<float>(i) / b.Sr();
      float h = hz * (1.0f + nt.sag * std::min(1.0f, t / nt.gate));
      float trem = 1.0f - 0.25f * (0.5f + 0.5f * Sine(t * 18.0f));
      f.Process(o1.Square(h, b.Sr(), 0.4f) + 0.8f * o2.Saw(h * Cents(12.0f), b.Sr()));
      b.Add(s0 + i, f.low * env.At(t, nt.gate) * trem);
    }
  }
  return Finish(SoundBank::kFailureGate, b, 0.75f);
}

AudioClipPtr Stone(int sr) {
  // A woody tok: a short tone falling in pitch, its octave, and a tiny noise tick.
  Buffer b(sr, 1, 0.13f);
  Rng rng(0x53544Fu);
  Osc o, o2;
  for (long i = 0, n = static_cast<long>(b.Frames()); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    float hz = 700.0f + 450.0f * std::exp(-t / 0.012f);
    float env = std::min(1.0f, t / 0.0008f) * std::exp(-t / 0.022f);
    b.Add(i, (o.Sin(hz, b.Sr()) + 0.35f * o2.Triangle(hz * 2.02f, b.Sr())) * env);
  }
  NoiseBurst(b, rng, 0.0f, 3200.0f, 1.5f, 0.9f, 0.003f);
  return Finish(SoundBank::kStone, b, 0.8f);
}

AudioClipPtr ButtonClick(int sr) {
  // A soft pop for buttons.
  Buffer b(sr, 1, 0.08f);
  Rng rng(0x42544Eu);
  Sweep(b, 0.0f, 1700.0f, 850.0f, 0.012f, 0.8f, 0.014f, 0.08f);
  NoiseBurst(b, rng, 0.0f, 5000.0f, 1.0f, 0.35f, 0.002f);
  return Finish(SoundBank::kButtonClick, b, 0.6f);
}

AudioClipPtr GatePass(int sr) {
  // A whoosh: noise through a band-pass that sweeps up as the gate passes and settles.
  Buffer b(sr, 1, 0.5f);
  Rng rng(0x475450u);
  Svf f, f2;
  for (long i = 0, n = static_cast<long>(b.Frames()); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    float u = t / 0.5f;
    float centre = 350.0f + 2800.0f * std::sin(kPi * std::min(1.0f, u * 1.3f)) + 900.0f * u;
    if ((i & 7) == 0) {
      f.Set(centre, 2.2f, b.Sr());
      f2.Set(centre * 1.5f, 3.0f, b.Sr());
    }
    float x = rng.Bipolar();
    f.Process(x);
    f2.Process(x);
    float env = std::sin(kPi * std::pow(u, 0.6f));
    b.Add(i, (f.band + 0.5f * f2.band) * env * env);
  }
  return Finish(SoundBank::kGatePass, b, 0.7f);
}

AudioClipPtr ChestOpen(int sr) {
  // A lid creaking open, a wooden thunk as it falls back, then the glitter inside.
  Buffer b(sr, 1, 1.45f);
  Rng rng(0x434845u);
  Osc creak;
  Svf body;
  body.Set(950.0f, 5.0f, b.Sr());
  float pitch = 85.0f;
  for (long i = 0, n = b.Index(0.45f); i < n; ++i) {
    float t = static_cast<float>(i) / b.Sr();
    // Stick-slip: the creak's pitch wanders and it sounds in irregular grabs.
    if ((i & 63) == 0) pitch = std::clamp(pitch + rng.Range(-4.0f, 4.5f), 60.0f, 140.0f);
    float grab = 0.55f + 0.45f * Sine(t * (23.0f + 6.0f * Sine(t * 1.7f)));
    float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.45f - t) / 0.05f);
    body.Process(creak.Saw(pitch, b.Sr()));
    b.Add(i, body.band * grab * env * 0.9f);
  }
  Sweep(b, 0.45f, 130.0f, 60.0f, 0.03f, 0.8f, 0.09f, 0.35f);
  NoiseBurst(b, rng, 0.45f, 700.0f, 0.9f, 0.5f, 0.03f);
  const float sparkle[] = {91.0f, 95.0f, 98.0f, 103.0f, 107.0f};
  for (int i = 0; i < 5; ++i)
    Bell(b, 0.52f + 0.07f * static_cast<float>(i), NoteHz(sparkle[i]), 0.3f, 0.2f, 2.0f, 1.0f);
  for (int i = 0; i < 14; ++i)
    NoiseBurst(b, rng, 0.55f + rng.Range(0.0f, 0.55f), rng.Range(7000.0f, 10000.0f), 9.0f, 0.2f, 0.015f);
  return Finish(SoundBank::kChestOpen, b, 0.85f);
}

}  // namespace Engine::SoundSynthesis
