#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderQuality.h"

namespace Blockhaul {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  long frames = 0;  // 0: run until closed
  std::string dataDir;
  std::string saveDir;
  int width = 540;
  int height = 960;
  bool vsync = true;
  std::string screenshot;
  // Developer aids (screenshots, demonstrations).
  bool autoplay = false;
  bool fixedStep = false;
  long level = 0;  // 0: the player's own level
  // The render quality asked for on this start; kept as the player's setting.
  std::optional<Engine::QualitySetting> quality;
  // Where to write when each frame ended (benchmarks).
  std::string frameReport;
  // Input as data: every pointer event of the game written to a file, or played back from one.
  std::string recordPath;
  std::string inputPath;
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the bad option; empty when the line was fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace Blockhaul
