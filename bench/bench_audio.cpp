// Start-up cost of the synthesised sound set (budget: under 100 ms on one core for the
// whole bank), and the per-frame cost of the audio system with a busy voice pool.
#include <benchmark/benchmark.h>

#include "bench/BenchBudget.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace Engine;

static void BM_SynthesizeWholeBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank = SoundBank::Synthesize();
    benchmark::DoNotOptimize(bank.Clips().data());
  }
}
BENCHMARK(BM_SynthesizeWholeBank)->Unit(benchmark::kMillisecond);

static void BM_SynthesizeOne(benchmark::State& state) {
  using Fn = AudioClipPtr (*)(int);
  static const Fn fns[] = {SoundSynthesis::Coin,     SoundSynthesis::Key,         SoundSynthesis::Success,
                           SoundSynthesis::Failure,  SoundSynthesis::Treasure,    SoundSynthesis::Applause,
                           SoundSynthesis::Fracture, SoundSynthesis::FailureGate, SoundSynthesis::Running,
                           SoundSynthesis::Stone,    SoundSynthesis::ButtonClick, SoundSynthesis::GatePass,
                           SoundSynthesis::ChestOpen, SoundSynthesis::Music};
  Fn fn = fns[state.range(0)];
  state.SetLabel(SoundBank::Names()[static_cast<size_t>(state.range(0))]);
  for (auto _ : state) benchmark::DoNotOptimize(fn(SoundBank::kSampleRate));
}
BENCHMARK(BM_SynthesizeOne)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

// A frame with 30 sources each firing a one-shot and changing pitch: the bookkeeping
// the game pays for on the silent device (the real device adds the driver's own cost).
static void BM_FrameWithBusyVoices(benchmark::State& state) {
  Runtime runtime;
  AudioClipPtr stone = SoundBank::Shared().Get(SoundBank::kStone);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 30; ++i) sources.push_back(GameObject::Create("s")->AddComponent<AudioSource>());
  float pitch = 1.0f;
  for (auto _ : state) {
    pitch = pitch > 1.9f ? 1.0f : pitch + 0.05f;
    for (AudioSource* s : sources) {
      s->SetPitch(pitch);
      s->PlayOneShot(stone);
    }
    runtime.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWithBusyVoices);

BENCH_BUDGET("BM_SynthesizeWholeBank", 100, benchmark::kMillisecond, "whole sound bank");
BENCH_BUDGET_MAIN()
