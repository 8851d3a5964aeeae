// blockhaul-tool session FIRST LAST [--skill S] [--seed S] [--record FILE]: levels FIRST to
// LAST played in a row through the game's screens by the scripted player, as a new player.
// blockhaul-tool progress: the player's saved level, as the game reads it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/SessionRun.h"
#include "tools/PlayFlags.h"
#include "game/data/JsonPrefs.h"
#include "game/data/LevelPrefsData.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using namespace Korvo::Blockhaul;

int SessionUsage(const std::string& problem) {
  std::cerr << "blockhaul-tool: " << problem
            << "; usage: blockhaul-tool session FIRST LAST [--skill 0..1] [--seed N] [--record FILE]\n";
  return 2;
}

}  // namespace

int SessionCommand(const std::vector<std::string>& words,
                   const std::vector<std::pair<std::string, std::string>>& flags) {
  if (words.size() != 3) return SessionUsage("'session' takes the first and the last level number");
  SessionOptions options;
  using PlayFlags::ParseLevel;
  if (!ParseLevel(words[1], options.firstLevel)) return SessionUsage("'" + words[1] + "' is not a level number (1 to 100000)");
  if (!ParseLevel(words[2], options.lastLevel)) return SessionUsage("'" + words[2] + "' is not a level number (1 to 100000)");
  if (options.lastLevel < options.firstLevel) return SessionUsage("the last level comes before the first");
  if (options.lastLevel - options.firstLevel >= 100) return SessionUsage("a session plays at most 100 levels");
  if (std::string problem = PlayFlags::Read(flags, options); !problem.empty()) return SessionUsage(problem);
  const std::string recordPath = options.recordPath;
  // A new player: the run's own save folder.
  PlayFlags::ScratchSaveFolder save("blockhaul-session-");
  if (save.path.empty()) {
    std::cerr << "blockhaul-tool: cannot make a temporary save folder\n";
    return 1;
  }
  Engine::Application::SetSaveDirectory(save.path.string());
  // Written beside the file and put in its place only when the run arrived: a run that
  // got stuck leaves the previous recording as it was.
  const std::string partial = recordPath.empty() ? std::string() : recordPath + ".part";
  options.recordPath = partial;
  if (!recordPath.empty()) {
    std::string again = "blockhaul-tool session " + words[1] + " " + words[2];
    for (const auto& [flag, value] : flags)
      if (flag != "--record") again += " " + flag + " " + value;
    again += " --record " + recordPath;
    options.recordHeader = {
        "levels " + words[1] + " to " + words[2] + " played through the screens from a fresh save",
        "replay: blockhaul --headless --level " + words[1] + " --input " + recordPath,
        "re-record: " + again,
    };
  }
  const SessionResult r = PlaySession(options);
  for (const std::string& line : r.JsonLines()) std::cout << line << "\n";
  std::cout.flush();
  if (!r.arrived) {
    std::cerr << "blockhaul-tool: session " << options.firstLevel << " to " << options.lastLevel << ": " << r.error << "\n";
    if (!partial.empty()) {
      std::error_code ec;
      fs::remove(partial, ec);
      std::cerr << "blockhaul-tool: " << recordPath << " is left as it was\n";
    }
    return 1;
  }
  if (!partial.empty()) {
    std::error_code ec;
    fs::rename(partial, recordPath, ec);
    if (ec) {
      std::cerr << "blockhaul-tool: " << recordPath << ": cannot be written (" << ec.message() << ")\n";
      return 1;
    }
    std::cerr << "blockhaul-tool: recorded " << r.eventCount << " pointer events over " << r.frames << " frames to "
              << recordPath << "\n";
  }
  return 0;
}

// The saved level record as the game reads it at start, without mending or saving it: a
// folder without a record, or with one the game could not read, is an error.
int ProgressCommand(const std::vector<std::string>& words) {
  if (words.size() != 1) {
    std::cerr << "blockhaul-tool: 'progress' takes no arguments; usage: blockhaul-tool --save-dir DIR progress\n";
    return 2;
  }
  using Korvo::Serialization::JsonPrefs;
  auto runtime = std::make_unique<Engine::Runtime>();  // the store belongs to a runtime
  const std::string file =
      (fs::path(Engine::Application::SaveDirectory()) / Engine::KeyValueStore::kFileName).string();
  if (!fs::exists(file)) {
    std::cerr << "blockhaul-tool: " << file << ": no saved progress\n";
    return 1;
  }
  const std::string& key = JsonPrefs::GetKey<LevelPrefsData>();
  if (!JsonPrefs::HasData<LevelPrefsData>()) {
    std::cerr << "blockhaul-tool: " << file << ": no level record (" << key << ")\n";
    return 1;
  }
  // The game's own reader, to see the record as the game will; it must not have to mend it.
  std::vector<Korvo::Serialization::MemberProblem> problems;
  auto level = JsonPrefs::Peek<LevelPrefsData>(&problems);
  if (!level) {
    std::cerr << "blockhaul-tool: " << file << ": the level record " << key << " is not readable\n";
    return 1;
  }
  if (!problems.empty()) {
    std::cerr << "blockhaul-tool: " << file << ": the level record " << key << " field '" << problems.front().member
              << "': " << problems.front().message << "\n";
    return 1;
  }
  nlohmann::ordered_json j;
  j["Level"] = level->NumberOf();
  j["Status"] = static_cast<int>(level->Status());
  std::cout << j.dump() << "\n";
  return 0;
}
