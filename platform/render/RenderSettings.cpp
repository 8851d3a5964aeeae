#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"

namespace Engine {

namespace {
RenderSettings& Settings() {
  static RenderSettings s;
  return s;
}
struct ScreenState {
  int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
  bool fullScreen = false;
};
ScreenState& ScreenS() {
  static ScreenState s;
  return s;
}
// Each runtime starts with default lighting; the screen size belongs to the backend,
// which sets it again on its next event pump.
const bool g_reset = [] {
  Runtime::RegisterStaticReset([] { Settings() = RenderSettings{}; });
  return true;
}();
}  // namespace

RenderSettings& RenderSettings::Current() {
  (void)g_reset;
  return Settings();
}

int Screen::Width() { return ScreenS().width; }
int Screen::Height() { return ScreenS().height; }
void Screen::SetSize(int width, int height) {
  ScreenS().width = std::max(1, width);
  ScreenS().height = std::max(1, height);
}
bool Screen::FullScreen() { return ScreenS().fullScreen; }
void Screen::SetFullScreen(bool v) { ScreenS().fullScreen = v; }

}  // namespace Engine
