// Cost of persisting player records: the JsonPrefs save of one record (serialise and hand
// to the key-value store; budget 50 µs), a settings change (event + save), and, for
// reference, the frame-end write of a store holding every record to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchBudget.h"
#include "game/data/JsonPrefs.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

using Korvo::Blockhaul::SettingsPrefsData;
using Korvo::Serialization::JsonPrefs;

namespace {

// A runtime on a throw-away save folder for the length of one benchmark.
class BenchWorld {
 public:
  BenchWorld() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("blockhaul-bench-prefs-" + std::to_string(rd()));
    Engine::Application::SetSaveDirectory(dir_.string());
    Engine::Time::UseSystemClock(false);
    runtime_ = std::make_unique<Engine::Runtime>();
  }
  ~BenchWorld() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Engine::Runtime> runtime_;
};

void BM_JsonPrefsSaveOneRecord(benchmark::State& state) {
  BenchWorld world;
  auto settings = JsonPrefs::Read<SettingsPrefsData>();
  for (auto _ : state) {
    JsonPrefs::Save(*settings);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_JsonPrefsSaveOneRecord)->Unit(benchmark::kMicrosecond);

void BM_SettingChangeAnnouncesAndSaves(benchmark::State& state) {
  BenchWorld world;
  auto settings = JsonPrefs::Read<SettingsPrefsData>();
  int changes = 0;
  settings->PropertyChanged.Add([&](SettingsPrefsData&, const Korvo::Blockhaul::PropertyChangedEventArgs&) { ++changes; });
  bool on = false;
  for (auto _ : state) {
    on = !on;
    settings->SetMuteSfx(on);
  }
  benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_SettingChangeAnnouncesAndSaves)->Unit(benchmark::kMicrosecond);

void BM_StoreWritesEveryRecordToDisk(benchmark::State& state) {
  BenchWorld world;
  // About what a player's store holds: a dozen records of a few hundred bytes.
  for (int i = 0; i < 12; ++i)
    Engine::Prefs::SetString("KorvoBlockhaulRecord" + std::to_string(i), std::string(200, static_cast<char>('a' + i)));
  int n = 0;
  for (auto _ : state) {
    Engine::Prefs::SetInt("tick", ++n);
    if (!Engine::Prefs::Save()) state.SkipWithError("the store could not be written");
  }
}
BENCHMARK(BM_StoreWritesEveryRecordToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_BUDGET("BM_JsonPrefsSaveOneRecord", 50, benchmark::kMicrosecond, "record saved");
BENCH_BUDGET_MAIN()
