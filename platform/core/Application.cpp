/*
 * Holds process-wide facts such as the save folder, language, display, network and focus in one
 * lazily built state object. The save folder and language are worked out on first request unless
 * they were set before, then kept. Focus changes are passed on to subscribers, and a quit request
 * goes to the current runtime.
 */
#include "platform/core/Application.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/Runtime.h"

#ifndef BLOCKHAUL_VERSION
#define BLOCKHAUL_VERSION "0.1.0"
#endif

namespace Engine {

namespace {
struct AppState {
  std::string saveDir;
  std::string language;
  bool hasDisplay = false;
  bool reachable = true;
  bool focused = true;
  Event<bool> focusChanged;
};
// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
AppState& S() {
  static AppState s;
  return s;
}
// Focus handlers belong to objects of one runtime; a new runtime starts with none.
const bool g_focusReset = [] {
  // Only the focus state is reset; the folder, language, display and network values carry over to
  // the next runtime.
  Runtime::RegisterStaticReset([] {
    S().focusChanged.Clear();
    S().focused = true;
  });
  return true;
}();

std::string LanguageFromLocale() {
  // Checked in the order POSIX gives these variables: the first one set to a non-empty value
  // decides, even if its language is not in the table.
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string_view code;
  for (const char* v : vars)
    if (const char* val = std::getenv(v); val && *val) {
      code = val;
      break;
    }
  // Only the first two letters count: "de_DE.UTF-8" becomes "de" and yields German, while "C"
  // matches nothing and ends as English.
  std::string_view two = code.substr(0, 2);
  struct Pair {
    std::string_view code, name;
  };
  static constexpr Pair kNames[] = {{"en", "English"},   {"de", "German"},  {"fr", "French"},   {"es", "Spanish"},
                                    {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"},
                                    {"ja", "Japanese"},  {"ko", "Korean"},  {"zh", "Chinese"},  {"nl", "Dutch"},
                                    {"pl", "Polish"},    {"sv", "Swedish"}, {"ar", "Arabic"},   {"id", "Indonesian"}};
  for (auto& p : kNames)
    if (p.code == two) return std::string(p.name);
  return "English";
}
}  // namespace

const char* Application::Version() { return BLOCKHAUL_VERSION; }

const std::string& Application::SaveDirectory() {
  // Empty means not chosen yet, so setting an empty folder brings the default back on the next
  // call.
  if (S().saveDir.empty()) S().saveDir = DefaultSaveDirectory();
  return S().saveDir;
}
void Application::SetSaveDirectory(std::string dir) { S().saveDir = std::move(dir); }

std::string Application::DefaultSaveDirectory() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/blockhaul";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/blockhaul";
  // With neither variable set, the folder is relative to the working directory.
  return ".blockhaul";
}

const std::string& Application::SystemLanguage() {
  if (S().language.empty()) S().language = LanguageFromLocale();
  return S().language;
}
void Application::SetSystemLanguage(std::string language) { S().language = std::move(language); }
bool Application::HasDisplay() { return S().hasDisplay; }
void Application::SetHasDisplay(bool v) { S().hasDisplay = v; }
bool Application::InternetReachable() { return S().reachable; }
void Application::SetInternetReachable(bool v) { S().reachable = v; }

bool Application::HasFocus() { return S().focused; }

void Application::SetFocus(bool focused) {
  // Repeated reports of the same value raise no event. The new value is stored before the event,
  // so handlers calling HasFocus already see it.
  if (S().focused == focused) return;
  S().focused = focused;
  S().focusChanged.Invoke(focused);
}

Event<bool>& Application::FocusChanged() { return S().focusChanged; }

void Application::Quit() {
  if (Runtime* rt = Runtime::TryCurrent()) rt->RequestQuit();
}

}  // namespace Engine
