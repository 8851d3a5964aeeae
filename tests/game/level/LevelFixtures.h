#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Templates.h"
#include "support/TestWorld.h"

// The mini data folder the level tests read, and scratch copies of it with some files
// replaced, added or removed.
namespace LevelFixtures {

inline std::string FixtureDir() { return Testing::FixtureFolder("game/level/fixtures"); }

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A copy of the fixtures under `parent`/`name`; each change writes its text, or removes
// the file when it has none.
inline std::string MakeDataDir(const std::string& parent, const std::map<std::string, std::optional<std::string>>& changes,
                               const std::string& name = "data") {
  std::filesystem::path dir = std::filesystem::path(parent) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(FixtureDir()))
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  for (const auto& [file, text] : changes) {
    if (text) WriteFile(dir / file, *text);
    else std::filesystem::remove(dir / file);
  }
  return dir.string();
}

// Points the packed-data reader at the fixtures.
inline void UseFixtures() { Engine::Resources::SetDataDirectory(FixtureDir()); }

}  // namespace LevelFixtures
