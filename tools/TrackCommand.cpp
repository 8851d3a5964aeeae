// `blockhaul-tool track N`: the road the game lays as level N, laid headless by the real
// road builder, as one JSON line (see game/world/TrackReport.h for its fields).
#include <iostream>
#include <memory>
#include <string>

#include "game/assembly/GameTemplates.h"
#include "game/world/TrackReport.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"

int TrackCommand(int32_t number) {
  Engine::Time::UseSystemClock(false);
  auto runtime = std::make_unique<Engine::Runtime>();
  Korvo::Blockhaul::GameTemplates::RegisterAll();
  int errors = 0;
  int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view) { errors += level == Engine::LogLevel::Error; });
  std::string error;
  auto report = Korvo::Blockhaul::TrackReport::Build(number, error);
  Engine::Log::RemoveSink(sink);
  if (!report) {
    std::cerr << "blockhaul-tool: " << error << "\n";
    return 1;
  }
  std::cout << report->dump() << "\n";
  // The road is printed even when the data had problems; they were logged and fail the run.
  return errors == 0 ? 0 : 1;
}
