#pragma once
#include <functional>

#include "platform/math/Vector2.h"

namespace Engine::UI {

// The size of the window the screen widgets are laid out in, in pixels: the engine's
// Screen size, which the desktop backend keeps equal to the window's framebuffer (so
// widgets, cameras and pointer positions share one pixel space). Without a window it is
// the headless default of 540×960, the default window size, where a canvas shows the
// 1080×1920 reference layout at scale 0.5. A provider, when installed, answers instead.
//
// The size is process state that a new runtime does not reset (the backend sets it before
// the runtime exists); tests that change it use ScopedSize.
class UIScreen {
 public:
  static constexpr int kHeadlessWidth = 540;
  static constexpr int kHeadlessHeight = 960;

  static int Width();
  static int Height();
  static Vector2 Size();  // one read of both
  // Sizes below one pixel are taken as one pixel.
  static void SetSize(int width, int height);
  // A function asked for the size on every read (null: the stored size).
  static void SetProvider(std::function<void(int& width, int& height)> provider);

  // Sets a size for the lifetime of the object and restores the previous state afterwards.
  class ScopedSize {
   public:
    ScopedSize(int width, int height);
    ~ScopedSize();
    ScopedSize(const ScopedSize&) = delete;
    ScopedSize& operator=(const ScopedSize&) = delete;

   private:
    int width_, height_;
    std::function<void(int&, int&)> provider_;
  };

 private:
  static void Read(int& width, int& height);
};

}  // namespace Engine::UI
