#pragma once
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderStats.h"

namespace Engine {
namespace UI {
struct UIDrawList;
}

// The GPU side of the renderer. The window backend installs one (OpenGL ES 3); without
// one the RenderSystem still plans every frame and counts what it would draw.
class IRenderDevice {
 public:
  virtual ~IRenderDevice() = default;
  virtual const char* Name() const = 0;
  // The drawable size of the window in pixels.
  virtual void DrawableSize(int& width, int& height) const = 0;
  // Executes a planned frame, then draws the UI list over it (may be null): into the
  // window, or with `offscreen` into an offscreen target of the frame's size. Adds what
  // it issued to `issued`.
  virtual void Draw(const RenderFrame& frame, const UI::UIDrawList* ui, bool offscreen, RenderStats& issued) = 0;
  // How much to spend on frames drawn into the window from now on.
  virtual void SetQuality(const QualityProfile& profile) { (void)profile; }
  // The offscreen target last drawn, rows from the top.
  virtual bool ReadOffscreen(Image& out, std::string& error) = 0;
};

}  // namespace Engine
