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

// A save folder of its own for each run: the level is played as a new player plays it,
// and the player's own records are never touched.
struct ScratchSaveFolder {
  fs::path path;
  ScratchSaveFolder() {
    std::random_device rd;
    for (int i = 0; i < 100 && path.empty(); ++i) {
      fs::path p = fs::temp_directory_path() / ("blockhaul-sim-" + std::to_string(rd()));
      std::error_code ec;
      if (fs::create_directory(p, ec)) path = p;
    }
  }
  ~ScratchSaveFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

int RunOne(int32_t level, const SimulationOptions& base) {
  ScratchSaveFolder save;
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
  for (const auto& [flag, value] : flags) {
    if (flag == "--skill") {
      char* end = nullptr;
      const float s = std::strtof(value.c_str(), &end);
      if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(s) || s < 0.0f || s > 1.0f)
        return SimUsage("--skill needs a number from 0 to 1, not '" + value + "'");
      options.skill = s;
    } else if (flag == "--seed") {
      uint32_t seed = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || p != value.data() + value.size())
        return SimUsage("--seed needs a whole number from 0 to 4294967295, not '" + value + "'");
      options.seed = seed;
    } else if (flag == "--record") {
      options.recordPath = value;
    }
  }
  // Warnings of the game go to standard error; the results alone to standard output.
  if (words[1] == "all") {
    if (!options.recordPath.empty()) return SimUsage("--record takes one level, not 'all'");
    const size_t count = LevelManager::LoadLevels().size();
    int status = 0;
    for (size_t i = 0; i < count; ++i) status |= RunOne(static_cast<int32_t>(i + 1), options);
    return status;
  }
  int32_t n = 0;
  auto [p, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), n);
  if (ec != std::errc() || p != words[1].data() + words[1].size() || n < 1 || n > 100000)
    return SimUsage("'" + words[1] + "' is not a level number (1 to 100000) or 'all'");
  return RunOne(n, options);
}
