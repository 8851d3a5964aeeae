// blockhaul-tool sim N|all [--skill S] [--seed S] [--record FILE]: plays levels through the
// real game scene with the scripted player and prints one JSON line per level.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "game/autoplay/LevelSimulation.h"
#include "tools/PlayFlags.h"
#include "game/level/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace {
namespace fs = std::filesystem;
using namespace Korvo::Blockhaul;

int SimUsage(const std::string& problem) {
  std::cerr << "blockhaul-tool: " << problem
            << "; usage: blockhaul-tool sim (N | all) [--skill 0..1] [--seed N] [--record FILE]\n";
  return 2;
}

int RunOne(int32_t level, const SimulationOptions& base) {
  // A save folder of its own for each run: the level is played as a new player plays it.
  PlayFlags::ScratchSaveFolder save("blockhaul-sim-");
  if (save.path.empty()) {
    std::cerr << "blockhaul-tool: cannot make a temporary save folder\n";
    return 1;
  }
  Engine::Application::SetSaveDirectory(save.path.string());
  SimulationOptions options = base;
  options.level = level;
  const auto start = std::chrono::steady_clock::now();
  SimulationResult r = SimulateLevel(options);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << r.Json(wall) << std::endl;
  if (!r.completed) {
    std::cerr << "blockhaul-tool: level " << level << ": " << r.error << "\n";
    return 1;
  }
  return 0;
}
}  // namespace

int SimCommand(const std::vector<std::string>& words, const std::vector<std::pair<std::string, std::string>>& flags) {
  if (words.size() != 2) return SimUsage("'sim' takes one level number or 'all'");
  SimulationOptions options;
  if (std::string problem = PlayFlags::Read(flags, options); !problem.empty()) return SimUsage(problem);
  // Warnings of the game go to standard error; the results alone to standard output.
  if (words[1] == "all") {
    if (!options.recordPath.empty()) return SimUsage("--record takes one level, not 'all'");
    const size_t count = LevelManager::LoadLevels().size();
    int status = 0;
    for (size_t i = 0; i < count; ++i) status |= RunOne(static_cast<int32_t>(i + 1), options);
    return status;
  }
  int32_t n = 0;
  if (!PlayFlags::ParseLevel(words[1], n))
    return SimUsage("'" + words[1] + "' is not a level number (1 to 100000) or 'all'");
  return RunOne(n, options);
}
