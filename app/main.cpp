#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameMain.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define BLOCKHAUL_HAS_ALARM 1
#endif

namespace {
// Ctrl+C and termination end the game through its normal shutdown, which the main loop
// starts between two frames. Should one frame be stuck in long work, the request would
// wait for it; so the process also ends by itself a few seconds after the first request,
// and at once on a second one. What the player owns is safe either way: every record is
// written whole when it changes, and replaced atomically.
constexpr unsigned kShutdownGraceSeconds = 5;
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
  if (g_stopSignal != 0) std::_Exit(128 + signal);
  g_stopSignal = signal;
  Engine::RequestStop();
#ifdef BLOCKHAUL_HAS_ALARM
  alarm(kShutdownGraceSeconds);
#endif
}

#ifdef BLOCKHAUL_HAS_ALARM
extern "C" void OnShutdownOverdue(int) {
  static const char kMessage[] = "[error] blockhaul: the game did not stop in time after the stop request; ending now\n";
  (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::_Exit(128 + g_stopSignal);
}
#endif
}  // namespace

int main(int argc, char** argv) {
#ifdef BLOCKHAUL_HAS_ALARM
  std::signal(SIGALRM, OnShutdownOverdue);
#endif
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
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
