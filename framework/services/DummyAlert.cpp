/*
 * Writes each alert call to the log and keeps no state.
 */
#include "framework/services/DummyAlert.h"

#include <string>

#include "framework/Logger.h"

namespace Korvo {

void DummyAlert::Show(std::string_view message, AlertType type) {
  // The view is copied into a string first, since + does not join a string with a string_view.
  Logger::Log("Dummy Alert Show. Message: " + std::string(message) + " - Type: " + std::string(ToString(type)));
}

void DummyAlert::Show(std::string_view message, const Engine::UI::Sprite* icon) {
  (void)icon;
  Logger::Log("Dummy Alert Show. Message: " + std::string(message));
}

void DummyAlert::Destruct() { Logger::Log("Dummy Alert Destruct"); }

}  // namespace Korvo
