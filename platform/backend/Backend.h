#pragma once
#include <memory>
#include <string>

#include "platform/backend/FrameLoop.h"
#include "platform/render/RenderQuality.h"

namespace Engine {

class Runtime;

struct BackendOptions {
  int width = 540;
  int height = 960;
  bool vsync = true;
  bool fullscreen = false;
  std::string title = "Blockhaul";
};

// What drives the frame loop: a window with a GPU and an audio device, or nothing at all.
class IBackend {
 public:
  virtual ~IBackend() = default;
  virtual const char* Name() const = 0;
  // Opens the window and devices; false with a reason when it cannot.
  virtual bool Initialize(const BackendOptions& options, std::string& error) = 0;
  // Called once the runtime exists, to install its systems (renderer, audio…).
  virtual void Attach(Runtime& runtime) { (void)runtime; }
  // Handles window and input events; false when the player closed the window.
  virtual bool PumpEvents() = 0;
  // The unscaled length of the frame about to run.
  virtual float FrameDelta() = 0;
  // Shows the drawn frame (and waits for the frame cap).
  virtual void Present() = 0;
  // Writes the last drawn frame as PNG; false with a reason when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) {
    (void)path;
    error = "screenshots need a window (this run has no display)";
    return false;
  }
  virtual bool HasDisplay() const { return false; }
  // The player's render quality; with Auto the backend picks and adjusts the level from
  // its frame times. Without a GPU there is nothing to choose.
  virtual void SetQualitySetting(QualitySetting setting) { (void)setting; }
};

// No window, no GPU, no audio: a fixed 1/60 s frame on the virtual clock. Frames run as
// fast as they can (tests, simulations), or, when `realTimePacing` is set, no faster
// than 60 a second so that an endless headless game does not spin a core.
std::unique_ptr<IBackend> MakeHeadlessBackend(bool realTimePacing = false);
// The real window; null in a build without device support.
std::unique_ptr<IBackend> MakeDesktopBackend();
// The browser page's canvas (WebGL 2), touch, sound, vibration and saved files; only the
// web build has it.
std::unique_ptr<IBackend> MakeWebBackend();

}  // namespace Engine
