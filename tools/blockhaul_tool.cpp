// The level designers' tool: checks the packaged data and shows what a level becomes.
// Output is JSON on standard output, one object per line.
//
//   blockhaul-tool [--data DIR] [--save-dir DIR] levels
//       Checks all packaged data (levels, buildings, vehicles, configuration, road settings,
//       texts).
//       One line per problem ({"error": ...} or {"warning": ...}); with no error, then one
//       summary line per catalogue level and exit 0; with errors, exit 1.
//   blockhaul-tool [--data DIR] [--save-dir DIR] layout N
//       The level the game plays as level N (the catalogue's, or the replayed one beyond
//       it, with the remote replacement of the save folder applied), exit 0.
//   blockhaul-tool [--data DIR] [--save-dir DIR] track N
//       The road the game lays as level N (TrackCommand.cpp), exit 0; 1 when the data had
//       problems.
//   blockhaul-tool [--data DIR] sim N|all [--skill S] [--seed S] [--record FILE]
//       Plays level N (or every catalogue level) through the real game scene with the
//       scripted player of skill S (0 to 1, default 1) and seed S (default 1), as a new
//       player; one JSON line per level (SimCommand.cpp). Exit 0 when every run completed.
//       --record writes the run's pointer input, which `blockhaul --input` replays.
//   blockhaul-tool [--data DIR] session FIRST LAST [--skill S] [--seed S] [--record FILE]
//       Plays levels FIRST to LAST in a row through the game's screens, as a new player:
//       the menu's play button, the scripted player on the road, the success popup's Next,
//       up to the menu of the level after LAST (SessionCommand.cpp). One JSON line per
//       level and a closing one. Exit 0 when it arrived there. --record writes every
//       pointer event, each press with a comment naming its button; a run that gets stuck
//       leaves an earlier recording as it was.
//   blockhaul-tool --save-dir DIR progress
//       The saved level record of that save folder as the game reads it, {"Level","Status"};
//       exit 1 when there is none or it does not read. It writes nothing, except that a
//       prefs file that is not JSON at all is put aside, as the game itself does at start.
//
// --data defaults to the data folder of the source tree; --save-dir (where the remote
// configuration lives) to the game's own save folder. Bad arguments: one line, exit 2.

#include <charconv>
#include <exception>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/level/LevelManager.h"
#include "game/level/LevelReport.h"
#include "game/assembly/PackagingValidator.h"
#include "platform/core/Application.h"
#include "platform/core/Templates.h"

int TrackCommand(int32_t number);
int SimCommand(const std::vector<std::string>& words, const std::vector<std::pair<std::string, std::string>>& flags);
int SessionCommand(const std::vector<std::string>& words,
                   const std::vector<std::pair<std::string, std::string>>& flags);
int ProgressCommand(const std::vector<std::string>& words);

#ifndef BLOCKHAUL_SOURCE_DATA_DIR
#define BLOCKHAUL_SOURCE_DATA_DIR "data"
#endif

namespace {
using namespace Korvo::Blockhaul;

constexpr const char* kUsage =
    "usage: blockhaul-tool [--data DIR] [--save-dir DIR] (levels | layout N | track N | sim N|all [--skill S] [--seed S] "
    "[--record FILE] | session FIRST LAST [--skill S] [--seed S] [--record FILE] | progress)";

int Usage(const std::string& problem) {
  std::cerr << "blockhaul-tool: " << problem << "; " << kUsage << "\n";
  return 2;
}

std::optional<int32_t> ParseLevelNumber(std::string_view text) {
  int32_t n = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || ptr != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

// One JSON line. Whatever bytes the data held (a file name in levels.txt that is not
// UTF-8), the line is written: such bytes become the replacement character.
void PrintLine(const nlohmann::ordered_json& j) {
  std::cout << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

int Levels(const std::string& dataDir) {
  auto found = ValidatePackagedData(dataDir);
  for (const auto& e : found) PrintLine(e.ToJson());
  if (HasErrors(found)) return 1;
  for (const auto& level : LevelManager::LoadLevels()) PrintLine(LevelReport::Summary(level));
  return 0;
}

int Layout(int32_t number) {
  PrintLine(LevelReport::Layout(LevelManager::GetLevelOrRandom(number)));
  return 0;
}
}  // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv) {
  // Whatever the data holds, the tool answers with a line and an exit status, never an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    PrintLine({{"error", std::string("blockhaul-tool stopped: ") + e.what()}});
    return 1;
  }
}

int Run(int argc, char** argv) {
  std::string dataDir = BLOCKHAUL_SOURCE_DATA_DIR;
  std::optional<std::string> saveDir;
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> simFlags;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data" || arg == "--save-dir") {
      if (i + 1 >= argc) return Usage(arg + " needs a folder");
      (arg == "--data" ? dataDir : saveDir.emplace()) = argv[++i];
    } else if (arg == "--skill" || arg == "--seed" || arg == "--record") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      simFlags.emplace_back(arg, argv[++i]);
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n";
      return 0;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option '" + arg + "'");
    } else {
      words.push_back(arg);
    }
  }
  Engine::Resources::SetDataDirectory(dataDir);
  Engine::Application::SetSaveDirectory(saveDir ? *saveDir : Engine::Application::DefaultSaveDirectory());
  Engine::Application::SetHasDisplay(false);

  if (words.empty()) return Usage("no command");
  if (!simFlags.empty() && words[0] != "sim" && words[0] != "session")
    return Usage(simFlags[0].first + " belongs to 'sim' and 'session'");
  if (words[0] == "sim") return SimCommand(words, simFlags);
  if (words[0] == "session") return SessionCommand(words, simFlags);
  if (words[0] == "progress") return ProgressCommand(words);
  if (words[0] == "levels") {
    if (words.size() != 1) return Usage("'levels' takes no arguments");
    return Levels(dataDir);
  }
  if (words[0] == "layout" || words[0] == "track") {
    if (words.size() != 2) return Usage("'" + words[0] + "' takes one level number");
    auto n = ParseLevelNumber(words[1]);
    if (!n) return Usage("'" + words[1] + "' is not a level number (1 or more)");
    return words[0] == "track" ? TrackCommand(*n) : Layout(*n);
  }
  return Usage("unknown command '" + words[0] + "'");
}
