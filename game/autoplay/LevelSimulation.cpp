#include "game/autoplay/LevelSimulation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/GameRegistration.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/core/LevelEventArgs.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/items/pickups/KeyPickup.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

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
  long startFrame = -1;
  bool hooked = false;
  bool finished = false;
  Engine::Ref<GameMode> mode;
  Engine::Ref<Vehicle> truck;

  void Hook(GameManager& game) {
    hooked = true;
    game.LevelStarted.Add([this] { startFrame = static_cast<long>(Engine::Time::FrameCount()); });
    game.LevelCompleted.Add([this](LevelCompletedEventArgs& args) {
      result.completed = args.IsSucceed;
      if (!args.IsSucceed) result.error = "the attempt failed";
      result.id = args.LevelID;
      result.coins = args.Data.coin;
      result.elapsedTime = args.ElapsedTime;
      result.frames = static_cast<long>(Engine::Time::FrameCount()) - startFrame;
      result.building = ReadBuildingProgress();
    });
  }
  // Once the attempt runs: its crashes, its truck's arrival and its keys.
  void Attach(GameMode& current) {
    mode = &current;
    current.DamageTaken.Add([this](float) { ++result.hits; });
    if (auto* vehicle = dynamic_cast<Vehicle*>(current.GetVehicle())) {
      truck = vehicle;
      vehicle->Finished().Add([this] {
        finished = true;
        if (Vehicle* v = truck.Get()) result.stonesAtFinish = static_cast<int>(v->GetItems().size());
      });
    }
    for (KeyPickup* key : Engine::FindObjectsOfType<KeyPickup>()) key->Executed.Add([this](Pickup*) { ++result.keys; });
  }
};
}  // namespace

SimulationResult SimulateLevel(const SimulationOptions& options) {
  SimulationResult result;
  Engine::Time::UseSystemClock(false);
  Engine::Runtime runtime;
  if (RegisterGame(runtime) != 0) {
    result.error = "the packaged data has problems";
    return result;
  }
  PlayerData::LoadLevel(options.level);
  runtime.LoadSceneNow(0);

  Engine::InputRecorder recorder;
  if (!options.recordPath.empty()) {
    std::string why;
    if (!recorder.Start(options.recordPath, runtime.System<Engine::InputSystem>(), Engine::Screen::Width(),
                        Engine::Screen::Height(), why)) {
      result.error = why;
      return result;
    }
  }

  ScriptedPlayer player(options.skill, options.seed);
  Watcher watcher(result);
  bool done = false;
  auto driving = [&] { return watcher.startFrame >= 0 && !watcher.finished; };
  for (long frame = 0; frame < options.maxFrames && !done; ++frame) {
    if (options.aroundFrame) options.aroundFrame(true, driving());
    player.BeforeFrame();
    runtime.Step(kFrame);
    if (options.aroundFrame) options.aroundFrame(false, driving());
    if (!watcher.hooked) {
      auto* wrapper = Engine::FindObjectOfType<Wrapper>();
      if (auto* game = wrapper ? dynamic_cast<GameManager*>(wrapper->Game()) : nullptr) {
        watcher.Hook(*game);
        game->LevelCompleted.Add([&done](LevelCompletedEventArgs&) { done = true; });
      }
    } else if (!watcher.mode && watcher.startFrame >= 0) {
      auto* wrapper = Engine::FindObjectOfType<Wrapper>();
      if (GameMode* mode = wrapper && wrapper->Game() ? wrapper->Game()->CurrentGameMode() : nullptr)
        watcher.Attach(*mode);
    }
  }
  result.totalFrames = static_cast<long>(Engine::Time::FrameCount());
  if (!done) result.error = "the attempt did not complete in " + std::to_string(options.maxFrames) + " frames";
  if (!options.recordPath.empty()) {
    std::string why;
    if (!recorder.Finish(Engine::Time::FrameCount(), why) && result.error.empty()) {
      result.completed = false;
      result.error = why;
    }
  }
  return result;
}

}  // namespace Korvo::Blockhaul
