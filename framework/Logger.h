#pragma once
#include <memory>
#include <string_view>

namespace Engine {
class Object;
}

namespace Korvo {

// Where the framework's log lines go.
class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(std::string_view message, const Engine::Object* context = nullptr) = 0;
  virtual void LogError(std::string_view message, const Engine::Object* context = nullptr) = 0;
  virtual void LogWarning(std::string_view message, const Engine::Object* context = nullptr) = 0;
};

// Writes to the engine's log: Log as information, LogWarning as a warning, LogError as an
// error. The text is passed on unchanged (it may carry rich-text colour and bold tags); the
// context object, when given, is named after the text so a reader can find it.
class Debugger : public ILogger {
 public:
  void Log(std::string_view message, const Engine::Object* context = nullptr) override;
  void LogError(std::string_view message, const Engine::Object* context = nullptr) override;
  void LogWarning(std::string_view message, const Engine::Object* context = nullptr) override;
};

// The game's switchable log. Off at start (and at the start of every runtime, so tests
// begin silent); the admin mode switches it on. While off, nothing is written.
class Logger {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);

  static void Log(std::string_view message, const Engine::Object* context = nullptr);
  static void LogError(std::string_view message, const Engine::Object* context = nullptr);
  static void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
};

}  // namespace Korvo
