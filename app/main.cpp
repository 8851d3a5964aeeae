#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameMain.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"

int main(int argc, char** argv) {
  // Ctrl+C and termination end the game through its normal shutdown.
  std::signal(SIGINT, [](int) { Engine::RequestStop(); });
  std::signal(SIGTERM, [](int) { Engine::RequestStop(); });
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = Blockhaul::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "blockhaul: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(Blockhaul::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("blockhaul %s\n", Engine::Application::Version());
    return 0;
  }
  try {
    return Blockhaul::RunGame(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] blockhaul stopped: %s\n", e.what());
    return 1;
  }
}
