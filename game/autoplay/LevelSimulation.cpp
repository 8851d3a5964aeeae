/*
 * Plays one level without a person at the controls and reports how it went. The constructor
 * registers the game and loads its first scene, StepFrame advances one fixed frame at a time, and
 * Finish closes the recording and hands out the result. A Watcher subscribes to the game's events
 * and writes into the result that State holds, while State's flags tell when to stop.
 * SimulateLevel runs the whole sequence in one call.
 */
#include "game/autoplay/LevelSimulation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/assembly/GameRegistration.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/shared/LevelEventArgs.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/trackitems/pickups/KeyPickup.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

// ordered_json keeps the keys in the order they are written. A building that was never read gives
// nulls, which sets it apart from one with no cells filled, and Error appears only for an attempt
// that was not completed.
std::string SimulationResult::Json(double wallSeconds) const {
  nlohmann::ordered_json j;
  j["ID"] = id;
  j["StonesAtFinish"] = stonesAtFinish;
  if (building) {
    j["CellsFilled"] = building->cellsFilled;
    j["Cells"] = building->cells;
    j["BuildingCompleted"] = building->completed;
  } else {
    j["CellsFilled"] = nullptr;
    j["Cells"] = nullptr;
    j["BuildingCompleted"] = nullptr;
  }
  j["Coins"] = coins;
  j["Keys"] = keys;
  j["Hits"] = hits;
  j["ElapsedTime"] = elapsedTime;
  j["Frames"] = frames;
  // Rounds to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
  j["WallSeconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
  if (!completed) j["Error"] = error;
  return j.dump();
}

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Watches one attempt from the outside: what the player would read off the screen.
struct Watcher {
  explicit Watcher(SimulationResult& r) : result(r) {}
  SimulationResult& result;
  // Negative until LevelStarted has fired; Driving() and StepFrame() read it as the sign that the
  // attempt began.
  long startFrame = -1;
  bool hooked = false;
  bool finished = false;
  Engine::Ref<GameMode> mode;
  Engine::Ref<Vehicle> truck;

  // The handlers capture this, so the watcher must not move while the game can raise events; it
  // sits in the heap-allocated State for that reason.
  void Hook(GameManager& game) {
    hooked = true;
    game.LevelStarted.Add([this] { startFrame = static_cast<long>(Engine::Time::FrameCount()); });
    game.LevelCompleted.Add([this](LevelCompletedEventArgs& args) {
      result.completed = args.IsSucceed;
      if (!args.IsSucceed) result.error = "the attempt failed";
      result.id = args.LevelID;
      result.coins = args.Data.coin;
      // What the game records for the level: the stones the truck brought to the finish.
      result.stonesAtFinish = args.Data.stone;
      result.elapsedTime = args.ElapsedTime;
      // Counts from the start of the level, leaving out loading: started at frame 120 and
      // completed at 1320 gives 1200.
      result.frames = static_cast<long>(Engine::Time::FrameCount()) - startFrame;
    });
  }
  // Once the attempt runs: its crashes, its truck's arrival and its keys.
  void Attach(GameMode& current) {
    mode = &current;
    // Counts the events; the amount of damage is ignored.
    current.DamageTaken.Add([this](float) { ++result.hits; });
    // The assembly is over once the attempt starts completing; read the building then,
    // before anything makes way for the next one.
    current.Completing.Add([this](GameCompletingEventArgs&) { result.building = ReadBuildingProgress(); });
    // With another kind of vehicle nothing sets finished, and Driving() stays true once the level
    // has started.
    if (auto* vehicle = dynamic_cast<Vehicle*>(current.GetVehicle())) {
      truck = vehicle;
      vehicle->Finished().Add([this] { finished = true; });
    }
    // Subscribes to the keys that exist at this moment; one created later would not be counted.
    for (KeyPickup* key : Engine::FindObjectsOfType<KeyPickup>()) key->Executed.Add([this](Pickup*) { ++result.keys; });
  }
};
}  // namespace

// The watcher holds a reference to the result beside it, so a State must stay where it was built.
struct LevelSimulation::State {
  explicit State(const SimulationOptions& o) : options(o), player(o.skill, o.seed), watcher(result) {}
  SimulationOptions options;
  SimulationResult result;
  std::unique_ptr<Engine::Runtime> runtime;
  Engine::InputRecorder recorder;
  ScriptedPlayer player;
  Watcher watcher;
  long frames = 0;
  bool completed = false;  // the attempt raised Completed
  bool stopped = false;    // could not start, or given up
  bool finished = false;   // Finish() has run
};

LevelSimulation::LevelSimulation(const SimulationOptions& options) : _state(std::make_unique<State>(options)) {
  State& s = *_state;
  // Time must follow the fixed steps of StepFrame and not the wall clock, or the speed of the
  // machine would affect the run.
  Engine::Time::UseSystemClock(false);
  s.runtime = std::make_unique<Engine::Runtime>();
  if (RegisterGame(*s.runtime) != 0) {
    s.result.error = "the packaged data has problems";
    s.stopped = true;
    return;
  }
  // The level is set before the first scene loads, so the scene's objects find it in place.
  PlayerData::LoadLevel(options.level);
  s.runtime->LoadSceneNow(0);
  if (!options.recordPath.empty()) {
    std::string why;
    if (!s.recorder.Start(options.recordPath, s.runtime->System<Engine::InputSystem>(), Engine::Screen::Width(),
                          Engine::Screen::Height(), why)) {
      s.result.error = why;
      // A run that was to be recorded but cannot be is given up before its first frame.
      s.stopped = true;
    }
  }
}

// Defined here, where State is complete, as unique_ptr needs the full type to delete it.
LevelSimulation::~LevelSimulation() = default;

bool LevelSimulation::Driving() const { return _state->watcher.startFrame >= 0 && !_state->watcher.finished; }

bool LevelSimulation::Done() const { return _state->completed || _state->stopped; }

void LevelSimulation::StepFrame() {
  State& s = *_state;
  if (Done()) return;
  s.player.BeforeFrame();
  s.runtime->Step(kFrame);
  ++s.frames;
  // Subscribes in two stages: to the game manager on the first frame it can be found, then, on a
  // later frame once the level has started, to the game mode. Each stage is retried every frame
  // until its object exists and then done once.
  if (!s.watcher.hooked) {
    auto* wrapper = Engine::FindObjectOfType<Wrapper>();
    if (auto* game = wrapper ? dynamic_cast<GameManager*>(wrapper->Game()) : nullptr) {
      s.watcher.Hook(*game);
      game->LevelCompleted.Add([&s](LevelCompletedEventArgs&) { s.completed = true; });
    }
  } else if (!s.watcher.mode && s.watcher.startFrame >= 0) {
    auto* wrapper = Engine::FindObjectOfType<Wrapper>();
    if (GameMode* mode = wrapper && wrapper->Game() ? wrapper->Game()->CurrentGameMode() : nullptr)
      s.watcher.Attach(*mode);
  }
  // Tested after the step, so an attempt that completes on exactly the last allowed frame still
  // counts.
  if (!s.completed && s.frames >= s.options.maxFrames) {
    s.result.error = "the attempt did not complete in " + std::to_string(s.options.maxFrames) + " frames";
    s.stopped = true;
  }
}

const SimulationResult& LevelSimulation::Finish() {
  State& s = *_state;
  // A repeated call returns the same result without closing the recording again.
  if (s.finished || !s.runtime) return s.result;
  s.finished = true;
  s.result.totalFrames = static_cast<long>(Engine::Time::FrameCount());
  // A run with an error, a failed attempt included, does not get its recording finished.
  if (!s.options.recordPath.empty() && s.result.error.empty()) {
    std::string why;
    if (!s.recorder.Finish(Engine::Time::FrameCount(), why)) {
      // A recording that cannot be finished turns a won attempt into a failed result, so that
      // Json() reports the reason.
      s.result.completed = false;
      s.result.error = why;
    }
  }
  return s.result;
}

// The result is returned by value, since the one Finish() refers to goes away with the run.
SimulationResult SimulateLevel(const SimulationOptions& options) {
  LevelSimulation run(options);
  while (!run.Done()) run.StepFrame();
  return run.Finish();
}

}  // namespace Korvo::Blockhaul
