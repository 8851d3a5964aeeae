/*
 * Plays a run of levels headless and reports on each. PlaySession boots the game, then loops: the
 * session player injects its touches, the runtime steps one frame, and handlers on the game's
 * level events fill in a record per finished attempt. The loop ends when the player arrives at the
 * menu past the last level or when nothing has progressed for too long. JsonLines turns the
 * outcome into text, one JSON object per line.
 */
#include "game/autoplay/SessionRun.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "game/assembly/GameRegistration.h"
#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/ILevel.h"
#include "game/data/PlayerData.h"
#include "game/shared/LevelEventArgs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

// Levels come first in the order they completed, then one summary line, so even a run that never
// started yields a line. Error appears there only when the session did not arrive.
std::vector<std::string> SessionResult::JsonLines() const {
  std::vector<std::string> lines;
  for (const SessionLevel& l : levels) {
    nlohmann::ordered_json j;
    j["Level"] = l.level;
    j["ID"] = l.id;
    j["Won"] = l.won;
    j["Coins"] = l.coins;
    j["Stones"] = l.stones;
    j["StartFrame"] = l.startFrame;
    j["CompletedFrame"] = l.completedFrame;
    lines.push_back(j.dump());
  }
  nlohmann::ordered_json j;
  j["Arrived"] = arrived;
  j["Frames"] = frames;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SessionPlayer::Press& p : presses) list.push_back(std::to_string(p.level) + " " + p.button);
  j["Presses"] = list;
  if (!arrived) j["Error"] = error;
  lines.push_back(j.dump());
  return lines;
}

namespace {
constexpr float kFrame = 1.0f / 60.0f;
long FrameNow() { return static_cast<long>(Engine::Time::FrameCount()); }
}  // namespace

SessionResult PlaySession(const SessionOptions& options) {
  SessionResult result;
  Engine::Time::UseSystemClock(false);
  auto runtime = std::make_unique<Engine::Runtime>();
  if (RegisterGame(*runtime) != 0) {
    result.error = "the packaged data has problems";
    return result;
  }
  PlayerData::LoadLevel(options.firstLevel);
  runtime->LoadSceneNow(0);

  Engine::InputRecorder recorder;
  if (!options.recordPath.empty()) {
    std::string why;
    if (!recorder.Start(options.recordPath, runtime->System<Engine::InputSystem>(), Engine::Screen::Width(),
                        Engine::Screen::Height(), why)) {
      result.error = why;
      return result;
    }
    for (const std::string& line : options.recordHeader) recorder.Comment(line);
  }

  SessionPlayer player(options.lastLevel, options.skill, options.seed);
  // Only a button press or a completed level moves this forward. A whole drive therefore counts as
  // idle time, and maxIdleFrames has to be longer than the slowest level.
  long lastProgress = 0;
  player.OnPress = [&](const SessionPlayer::Press& press) {
    lastProgress = FrameNow();
    // The comment stands above the press it names: a replay that goes astray shows where.
    if (!options.recordPath.empty())
      recorder.Comment("level " + std::to_string(press.level) + " " + press.screen + ": " + press.button);
  };

  Engine::Ref<GameManager> hooked;
  SessionLevel current;
  auto hook = [&](GameManager& game) {
    hooked = &game;
    game.LevelStarted.Add([&] {
      current = SessionLevel{};
      auto* wrapper = Engine::FindObjectOfType<Wrapper>();
      current.level = wrapper && wrapper->Level() ? wrapper->Level()->NumberOf() : 0;
      current.startFrame = FrameNow();
    });
    // Lost attempts are recorded too, with won false; an attempt still under way when the loop
    // ends leaves no entry.
    game.LevelCompleted.Add([&](LevelCompletedEventArgs& args) {
      current.id = args.LevelID;
      current.won = args.IsSucceed;
      current.coins = args.Data.coin;
      current.stones = args.Data.stone;
      current.completedFrame = FrameNow();
      result.levels.push_back(current);
      lastProgress = FrameNow();
    });
  };

  // Starts at -1 because it is raised before the comparison: the frame that sees the arrival
  // counts as 0. With arrivalFrames 0 the loop stops right there, with 30 it steps 30 frames more.
  int arrivedFor = -1;
  while (true) {
    player.BeforeFrame();
    runtime->Step(kFrame);
    // An empty reference means no manager is hooked yet, so the search repeats after each step
    // until the scene has one.
    if (!hooked) {
      auto* wrapper = Engine::FindObjectOfType<Wrapper>();
      if (GameManager* game = wrapper ? wrapper->Game() : nullptr) hook(*game);
    }
    if (player.Arrived() && ++arrivedFor >= options.arrivalFrames) {
      result.arrived = true;
      break;
    }
    if (FrameNow() - lastProgress > options.maxIdleFrames) {
      result.error = "stuck at frame " + std::to_string(FrameNow()) + " waiting for " + player.Waiting();
      break;
    }
  }
  result.frames = FrameNow();
  result.presses = player.Presses();
  if (!options.recordPath.empty()) {
    std::string why;
    // A recording that cannot be finished turns an arrival into a failure, while an earlier
    // "stuck" error is kept as the first cause.
    if (!recorder.Finish(Engine::Time::FrameCount(), why) && result.error.empty()) {
      result.arrived = false;
      result.error = why;
    }
    result.eventCount = recorder.EventCount();
  }
  return result;
}

}  // namespace Korvo::Blockhaul
