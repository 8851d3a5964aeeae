#pragma once

namespace Engine {

// The size of the surface the game draws on, in pixels: the window's framebuffer on a
// device, 540 × 960 on a headless run. Backends set it; UI layout and cameras read it.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static int Width();
  static int Height();
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  static void SetSize(int width, int height);
  static bool FullScreen();
  static void SetFullScreen(bool v);
};

}  // namespace Engine
