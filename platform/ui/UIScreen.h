#pragma once
#include <functional>

#include "platform/math/Vector2.h"

namespace Engine::UI {

// The size of the window the screen widgets are laid out in, in pixels. The desktop backend
// sets it when the window opens and on every resize (or installs a provider that asks the
// window). Without a window it stays at the headless default of 1080×1920, the reference
// resolution, so that one canvas unit is one pixel in headless runs and tests.
//
// The size is process state that a new runtime does not reset (the backend sets it before
// the runtime exists); tests that change it use ScopedSize.
class UIScreen {
 public:
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;

  static int Width();
  static int Height();
  static Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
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
