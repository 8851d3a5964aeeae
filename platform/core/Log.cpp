/*
 * Sends each log line to standard error and to the installed sinks, with one mutex guarding the
 * shared state. Write copies the settings and sinks under the lock and calls out after releasing
 * it, so a sink may itself log, add or remove sinks without deadlock. LogCapture is built on such
 * a sink: it records lines from construction to destruction and can switch the console off
 * meanwhile.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
  bool console = true;
};
// Built on first use, so logging also works from other static initialisers.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum.
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::vector<Sink> sinks;
  bool console;
  {
    std::lock_guard lock(s.mutex);
    console = s.console;
    sinks.reserve(s.sinks.size());
    for (auto& [t, sink] : s.sinks) sinks.push_back(sink);
  }
  if (console) {
    // A string_view need not end in a zero, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  for (auto& sink : sinks) sink(level, message);
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int t = s.nextToken++;
  s.sinks.emplace_back(t, std::move(sink));
  return t;
}

void Log::RemoveSink(int token) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [token](const auto& p) { return p.first == token; });
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

bool Log::ConsoleEnabled() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.console;
}

LogCapture::LogCapture(bool silenceConsole) : restoreConsole_(false) {
  // Restoring is noted only if the console was on, so an inner capture leaves it off until the
  // outer one ends.
  if (silenceConsole && Log::ConsoleEnabled()) {
    Log::SetConsoleEnabled(false);
    restoreConsole_ = true;
  }
  token_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(token_);
  if (restoreConsole_) Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace Engine
