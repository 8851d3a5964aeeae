#pragma once
#include <string>

#include "platform/core/Event.h"

namespace Engine {

// Facts about the running program that the game may ask for.
class Application {
 public:
  static const char* Version();
  // Folder of the player's saved data (created on first write).
  static const std::string& SaveDirectory();
  static void SetSaveDirectory(std::string dir);
  // Default save folder: $XDG_DATA_HOME/blockhaul, else ~/.local/share/blockhaul.
  static std::string DefaultSaveDirectory();
  // The device language as an English name ("English", "German", …), from the locale.
  static const std::string& SystemLanguage();
  static void SetSystemLanguage(std::string language);
  // False on a headless run: no window, no GPU, no audio device.
  static bool HasDisplay();
  static void SetHasDisplay(bool v);
  // Whether the network is reachable; local builds report true unless told otherwise.
  static bool InternetReachable();
  static void SetInternetReachable(bool v);
  static void Quit();

  // Whether the window has the keyboard focus (always true without a window). The
  // backend reports changes; FocusChanged is raised with the new value on every change.
  // Its subscribers are dropped when a new runtime starts.
  static bool HasFocus();
  static void SetFocus(bool focused);
  static Event<bool>& FocusChanged();
};

}  // namespace Engine
