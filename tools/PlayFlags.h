#pragma once
// What the commands that play levels with the scripted player (`sim`, `session`) share:
// their level numbers, --skill/--seed/--record flags and the scratch save folder a run
// plays in, so the player's own records are never touched.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PlayFlags {

constexpr int32_t kMaxLevel = 100000;

// A level number from 1 to kMaxLevel, the whole word.
inline bool ParseLevel(const std::string& word, int32_t& out) {
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && p == word.data() + word.size() && out >= 1 && out <= kMaxLevel;
}

// Reads --skill, --seed and --record into the given options (which hold the defaults).
// Empty when every value was good; otherwise what is wrong, for the command's usage line.
template <class Options>
std::string Read(const std::vector<std::pair<std::string, std::string>>& flags, Options& options) {
  for (const auto& [flag, value] : flags) {
    if (flag == "--skill") {
      char* end = nullptr;
      const float s = std::strtof(value.c_str(), &end);
      if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(s) || s < 0.0f || s > 1.0f)
        return "--skill needs a number from 0 to 1, not '" + value + "'";
      options.skill = s;
    } else if (flag == "--seed") {
      uint32_t seed = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || p != value.data() + value.size())
        return "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
      options.seed = seed;
    } else if (flag == "--record") {
      options.recordPath = value;
    }
  }
  return {};
}

// A save folder of its own, removed with it; `path` is empty when none could be made.
struct ScratchSaveFolder {
  std::filesystem::path path;
  explicit ScratchSaveFolder(std::string_view prefix) {
    std::random_device rd;
    for (int i = 0; i < 100 && path.empty(); ++i) {
      std::filesystem::path p = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(rd()));
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) path = p;
    }
  }
  ~ScratchSaveFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ScratchSaveFolder(const ScratchSaveFolder&) = delete;
  ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;
};

}  // namespace PlayFlags
