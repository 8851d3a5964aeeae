/*
 * Sends log lines to the engine's log behind one process-wide switch. Logger's static calls test
 * the flag in the shared state and, when it is on, hand the message to the Debugger stored beside
 * it, which adds the context object's name and picks the engine's severity. Debugger itself does
 * not look at the switch, so calling it directly writes regardless.
 */
#include "framework/Logger.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace Korvo {

namespace {
struct LoggerState {
  bool enabled = false;
  Debugger debugger;
};

// Built on the first call, so code that logs during another file's static initialisation finds it
// ready.
LoggerState& State() {
  static LoggerState state;
  return state;
}

// Every new runtime (every test) starts with the log switched off again.
const bool kResetRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { State().enabled = false; });
  return true;
}();

// "Saved" with an object named "Car" becomes "Saved (Car)"; a null context leaves the text alone.
std::string WithContext(std::string_view message, const Engine::Object* context) {
  std::string text(message);
  if (context) {
    text += " (";
    text += context->Name();
    text += ")";
  }
  return text;
}
}  // namespace

void Debugger::Log(std::string_view message, const Engine::Object* context) {
  Engine::Log::Info(WithContext(message, context));
}
void Debugger::LogError(std::string_view message, const Engine::Object* context) {
  Engine::Log::Error(WithContext(message, context));
}
void Debugger::LogWarning(std::string_view message, const Engine::Object* context) {
  Engine::Log::Warning(WithContext(message, context));
}

bool Logger::Enabled() { return State().enabled; }
void Logger::SetEnabled(bool enabled) {
  (void)kResetRegistered;
  State().enabled = enabled;
}

void Logger::Log(std::string_view message, const Engine::Object* context) {
  if (State().enabled) State().debugger.Log(message, context);
}
void Logger::LogError(std::string_view message, const Engine::Object* context) {
  if (State().enabled) State().debugger.LogError(message, context);
}
void Logger::LogWarning(std::string_view message, const Engine::Object* context) {
  if (State().enabled) State().debugger.LogWarning(message, context);
}

}  // namespace Korvo
