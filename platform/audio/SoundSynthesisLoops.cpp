// The two seamless loops of the sound bank: the truck's engine and the music. Both are
// rendered so that the last sample flows into the first: the engine from a periodic
// source filtered twice round (keeping the settled second turn), the music into a
// circular buffer where notes that ring past the end carry on at the start.
#include <array>

#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

namespace Engine::SoundSynthesis {

using namespace Synth;

AudioClipPtr Running(int sr) {
  // A diesel at a steady run: firing pulses through the body's resonances, the odd
  // cylinder a little weaker, a hum at the firing rate and a clatter of band-passed noise.
  const int period = std::max(16, static_cast<int>(std::lround(static_cast<float>(sr) / 55.125f)));
  const int cycles = 64;
  const size_t frames = static_cast<size_t>(period) * cycles;
  Rng rng(0x52554Eu);
  std::vector<float> amp(cycles);
  const float cylinder[] = {1.0f, 0.78f, 0.93f, 0.72f};
  for (int c = 0; c < cycles; ++c) amp[static_cast<size_t>(c)] = cylinder[c % 4] * rng.Range(0.85f, 1.0f);
  std::vector<float> noise(frames);
  for (float& n : noise) n = rng.Bipolar();

  const float fsr = static_cast<float>(sr);
  const float f0 = fsr / static_cast<float>(period);
  Svf body, growl, clatter;
  body.Set(360.0f, 1.8f, fsr);
  growl.Set(680.0f, 2.5f, fsr);
  clatter.Set(1150.0f, 3.0f, fsr);
  OnePole dc;
  dc.SetCutoff(30.0f, fsr);
  Buffer b(sr, 1, frames, false);
  // Each firing: a sharp pulse for the body, a slower one to shape the clatter.
  std::vector<float> sharp(static_cast<size_t>(period)), slow(static_cast<size_t>(period));
  Decay fastFall(0.0025f, fsr), slowFall(0.01f, fsr);
  for (int j = 0; j < period; ++j) {
    sharp[static_cast<size_t>(j)] = fastFall.Next();
    slow[static_cast<size_t>(j)] = slowFall.Next();
  }
  for (size_t turn = 0; turn < 2; ++turn) {
    for (size_t i = 0, cycle = 0, j = 0; i < frames; ++i) {
      if (j == static_cast<size_t>(period)) {
        j = 0;
        ++cycle;
      }
      body.Process(amp[cycle] * sharp[j]);
      growl.Process(amp[cycle] * sharp[j]);
      clatter.Process(noise[i] * amp[cycle] * slow[j]);
      float phase = static_cast<float>(i) * f0 / fsr;
      float v = 1.6f * body.low + 0.9f * growl.band + 0.35f * clatter.band + 0.25f * Sine(phase) + 0.12f * Sine(phase * 2.0f + 0.1f);
      v = dc.High(v);
      if (turn == 1) b.data[i] = v;
      ++j;
    }
  }
  RotateToZeroCrossing(b, static_cast<size_t>(period));
  Normalize(b, 0.7f);
  return AudioClip::FromFloat(SoundBank::kRunning, 1, sr, std::move(b.data));
}

namespace {

// The music's instruments. Each adds one note to a stereo buffer at a frame; the song
// renders repeated parts (a chord's bass and stabs, a drum bar) once and stamps copies.
struct Instruments {
  float sr;
  Rng rng{0x4D5553u};

  void Bass(Buffer& out, long s0, float midi, float seconds) {
    AdsrRun env(Adsr{0.004f, 0.12f, 0.55f, 0.06f}, seconds, sr);
    Decay open(0.07f, sr);
    Osc saw, sub;
    Svf f;
    float hz = NoteHz(midi);
    for (long i = 0, n = out.Span(s0, env.Length()); i < n; ++i) {
      float o = open.Next();
      if ((i & 15) == 0) f.Set(220.0f + 1500.0f * o, 1.3f, sr);
      f.Process(saw.Saw(hz, sr));
      out.Add(s0 + i, (f.low * 0.8f + 0.55f * sub.Sin(hz * 0.5f, sr)) * env.Next() * 0.5f);
    }
  }

  // Off-beat chord stab: every note doubled by a detuned partner, spread left and right.
  void Stab(Buffer& out, long s0, const std::array<float, 3>& chord, float amp) {
    const Adsr shape{0.003f, 0.08f, 0.3f, 0.07f};
    const float down = Cents(-8.0f), up = Cents(8.0f);
    for (float midi : chord) {
      float hz = NoteHz(midi);
      AdsrRun env(shape, 0.11f, sr);
      Osc a, b;
      OnePole la, lb;
      la.SetCutoff(2600.0f, sr);
      lb.SetCutoff(2600.0f, sr);
      for (long i = 0, n = out.Span(s0, env.Length()); i < n; ++i) {
        float e = env.Next() * amp;
        float l = la.Low(a.Square(hz * down, sr, 0.45f));
        float r = lb.Low(b.Square(hz * up, sr, 0.55f));
        out.AddStereo(s0 + i, (0.8f * l + 0.2f * r) * e, (0.2f * l + 0.8f * r) * e);
      }
    }
  }

  void Lead(Buffer& out, long s0, float midi, float seconds) {
    AdsrRun env(Adsr{0.01f, 0.15f, 0.7f, 0.09f}, seconds, sr);
    Osc pulse, tri, lfo;
    Svf f;
    f.Set(3400.0f, 0.8f, sr);
    float hz = NoteHz(midi);
    // The vibrato sets in after the attack; it moves slowly enough to be updated every
    // few samples.
    const long vibStart = std::lround(0.12f * sr);
    const float vibStep = 8.0f / (0.2f * sr);
    float depth = 0.0f, vib = 1.0f;
    for (long i = 0, n = out.Span(s0, env.Length()); i < n; ++i) {
      if ((i & 7) == 0) {
        if (i >= vibStart) depth = std::min(1.0f, depth + vibStep);
        vib = 1.0f + 0.004f * depth * Sine(lfo.phase);
        lfo.Advance(5.5f * 8.0f, sr);
      }
      f.Process(0.6f * pulse.Square(hz * vib, sr, 0.5f) + 0.6f * tri.Triangle(hz * vib * 2.0f, sr));
      out.Add(s0 + i, f.low * env.Next() * 0.26f);
    }
  }

  // A plucked bell for the arpeggio.
  void Pluck(Buffer& out, long s0, float midi, float amp, float pan) {
    Osc o, o2;
    Pan place(pan);
    Decay body(0.09f, sr), bite(0.03f, sr);
    float hz = NoteHz(midi);
    long rise = std::lround(0.002f * sr);
    for (long i = 0, n = out.Span(s0, std::lround(0.3f * sr)); i < n; ++i) {
      float e = (i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f) * body.Next() * amp;
      out.Add(s0 + i, (o.Sin(hz, sr) + 0.3f * o2.Sin(hz * 3.0f, sr) * bite.Next()) * e, place);
    }
  }

  void Kick(Buffer& out, long s0) {
    Osc o;
    Decay drop(0.03f, sr), fall(0.12f, sr);
    long rise = std::lround(0.001f * sr);
    for (long i = 0, n = out.Span(s0, std::lround(0.3f * sr)); i < n; ++i) {
      float hz = 48.0f + 90.0f * drop.Next();
      float e = fall.Next() * (i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f);
      out.Add(s0 + i, o.Sin(hz, sr) * e * 0.6f);
    }
  }

  void Noise(Buffer& out, long s0, float centre, float q, float amp, float decay, float pan) {
    Svf f;
    f.Set(centre, q, sr);
    Pan place(pan);
    Decay fall(decay, sr);
    long rise = std::max(1L, std::lround(0.0005f * sr));
    for (long i = 0, n = out.Span(s0, std::lround(decay * 6.0f * sr)); i < n; ++i) {
      f.Process(rng.Bipolar());
      float e = fall.Next() * (i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.0f);
      out.Add(s0 + i, f.band * e * amp, place);
    }
  }

  void Snare(Buffer& out, long s0) {
    Noise(out, s0, 1900.0f, 0.7f, 0.55f, 0.06f, -0.05f);
    Osc o;
    Decay drop(0.01f, sr), fall(0.04f, sr);
    for (long i = 0, n = out.Span(s0, std::lround(0.15f * sr)); i < n; ++i)
      out.Add(s0 + i, o.Sin(185.0f + 40.0f * drop.Next(), sr) * fall.Next() * 0.25f);
  }

  void Hat(Buffer& out, long s0, float amp) { Noise(out, s0, 8500.0f, 0.9f, amp, 0.016f, 0.3f); }
};

struct Note {
  float eighth;  // position in the bar, in eighths
  float midi;
  float eighths;  // length
};

// Adds `part` into `into` from `frame` on (wrapping round the end of a loop); a mono part
// is placed in the stereo field by `pan`.
void Stamp(Buffer& into, const Buffer& part, long frame, const Pan& pan = Pan(0.0f)) {
  size_t n = static_cast<size_t>(into.Span(frame, static_cast<long>(part.Frames())));
  if (part.channels == 2) {
    for (size_t i = 0; i < n; ++i)
      into.AddStereo(frame + static_cast<long>(i), part.data[i * 2], part.data[i * 2 + 1]);
  } else {
    for (size_t i = 0; i < n; ++i) into.Add(frame + static_cast<long>(i), part.data[i], pan);
  }
}

// Renders each distinct note once (a pitched instrument plays the same note the same way
// every time) and hands out the rendered copy.
class NoteCache {
 public:
  template <class Render>
  const Buffer& Get(float midi, int sr, float seconds, Render&& render) {
    for (auto& [m, b] : notes_)
      if (m == midi) return b;
    notes_.emplace_back(midi, Buffer(sr, 1, seconds));
    render(notes_.back().second);
    return notes_.back().second;
  }

 private:
  std::vector<std::pair<float, Buffer>> notes_;
};

}  // namespace

AudioClipPtr Music(int sr) {
  // Eight bars in C major, I–V–vi–IV twice with the second turn ending on the dominant so
  // the loop falls back into its first bar: a bouncy bass, off-beat chord stabs, a lead
  // with an echo, a bell arpeggio in the second half, kick, snare and hats.
  const int beats = SoundBank::kMusicBars * 4;
  const float fpb = static_cast<float>(sr) * 60.0f / static_cast<float>(SoundBank::kMusicBeatsPerMinute);
  const size_t frames = static_cast<size_t>(std::lround(fpb * static_cast<float>(beats)));
  auto at = [fpb](float beat) { return std::lround(beat * fpb); };
  Instruments play{static_cast<float>(sr)};
  Buffer out(sr, 2, frames, true);
  Buffer lead(sr, 1, frames, true);  // in the middle; only its echo is spread

  enum Chord { C, G, Am, F };
  const std::array<std::array<float, 3>, 4> voicing = {{{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}}};
  const float roots[4] = {36, 43, 45, 41};
  const Chord bars[8] = {C, G, Am, F, C, G, F, G};
  const std::array<std::vector<Note>, 8> melody = {{
      {{0, 76, 2}, {2, 79, 2}, {4, 84, 3}, {7, 81, 1}},
      {{0, 79, 2}, {2, 74, 2}, {4, 79, 2}, {6, 83, 2}},
      {{0, 81, 3}, {3, 79, 1}, {4, 76, 2}, {6, 72, 2}},
      {{0, 77, 2}, {2, 76, 2}, {4, 74, 4}},
      {{0, 76, 1}, {1, 76, 1}, {2, 79, 2}, {4, 84, 2}, {6, 86, 2}},
      {{0, 83, 3}, {3, 81, 1}, {4, 79, 4}},
      {{0, 81, 2}, {2, 77, 2}, {4, 76, 2}, {6, 74, 2}},
      {{0, 74, 2}, {2, 79, 2}, {4, 71, 2}, {6, 74, 2}},
  }};
  // Bass figure per bar in eighths: root, root, octave, root, fifth, root, octave, fifth.
  const float bassSteps[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  const float eighthSeconds = 0.5f * fpb / static_cast<float>(sr);
  const long barFrames = at(4.0f);
  const size_t partFrames = static_cast<size_t>(barFrames + at(1.0f));  // a bar and its tails

  // One bar of bass and stabs per chord, one bar of arpeggio per chord, and two drum bars
  // (the second with an extra kick), each rendered once.
  std::vector<Buffer> backing, arpeggio, drums;
  NoteCache bassNotes, pluckNotes;
  const float bassGate = eighthSeconds * 0.85f;
  for (int c = 0; c < 4; ++c) {
    backing.emplace_back(sr, 2, partFrames, false);
    arpeggio.emplace_back(sr, 2, partFrames, false);
    for (int e = 0; e < 8; ++e) {
      float midi = roots[c] + bassSteps[e];
      const Buffer& note = bassNotes.Get(midi, sr, bassGate + 0.07f, [&](Buffer& b) { play.Bass(b, 0, midi, bassGate); });
      Stamp(backing.back(), note, at(0.5f * static_cast<float>(e)));
    }
    Buffer stab(sr, 2, 0.2f);
    play.Stab(stab, 0, voicing[static_cast<size_t>(c)], 0.10f);
    for (int beat = 0; beat < 4; ++beat) Stamp(backing.back(), stab, at(static_cast<float>(beat) + 0.5f));
    for (int step = 0; step < 16; ++step) {
      float m = voicing[static_cast<size_t>(c)][static_cast<size_t>(step % 3)] + 12.0f + (step % 6 >= 3 ? 12.0f : 0.0f);
      const Buffer& note = pluckNotes.Get(m, sr, 0.3f, [&](Buffer& b) { play.Pluck(b, 0, m, 0.07f, 0.0f); });
      Stamp(arpeggio.back(), note, at(0.25f * static_cast<float>(step)), Pan((step % 2) ? 0.5f : -0.5f));
    }
  }
  for (int d = 0; d < 2; ++d) {
    drums.emplace_back(sr, 2, partFrames, false);
    Buffer& bar = drums.back();
    play.Kick(bar, 0);
    play.Kick(bar, at(2.0f));
    if (d == 1) play.Kick(bar, at(2.5f));
    play.Snare(bar, at(1.0f));
    play.Snare(bar, at(3.0f));
    for (int e = 0; e < 8; ++e) play.Hat(bar, at(0.5f * static_cast<float>(e)), e % 2 ? 0.16f : 0.09f);
  }

  for (int bar = 0; bar < SoundBank::kMusicBars; ++bar) {
    long b0 = barFrames * bar;
    Chord chord = bars[bar % 8];
    Stamp(out, backing[chord], b0);
    if (bar >= SoundBank::kMusicBars / 2) Stamp(out, arpeggio[chord], b0);
    Stamp(out, drums[static_cast<size_t>(bar % 2)], b0);
    for (const Note& n : melody[static_cast<size_t>(bar % 8)])
      play.Lead(lead, b0 + at(0.5f * n.eighth), n.midi, eighthSeconds * n.eighths * 0.9f);
  }
  // The lead's dotted-eighth echo, bouncing right then left.
  long delay = at(0.75f);
  for (size_t i = 0; i < frames; ++i) {
    float v = lead.data[i];
    long f = static_cast<long>(i);
    out.AddStereo(f, v, v);
    out.AddStereo(f + delay, 0.05f * v, 0.30f * v);
    out.AddStereo(f + 2 * delay, 0.16f * v, 0.03f * v);
  }
  out.wrap = false;
  RotateToZeroCrossing(out, static_cast<size_t>(sr / 50));
  Normalize(out, 0.72f);
  return AudioClip::FromFloat(SoundBank::kMusic, 2, sr, std::move(out.data));
}

}  // namespace Engine::SoundSynthesis
