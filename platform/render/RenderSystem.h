#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace Engine {
namespace UI {
struct UIDrawList;
}

// Draws each frame in the render stage: the 3D scene from the main camera, then the
// screen widgets' draw list over it. Without a device (headless) nothing consumes a
// frame, so none is planned until something asks (Stats(), LastFrame()): then the scene
// as it is now is planned exactly as for a GPU, so culling, batching and the statistics
// are the same.
class RenderSystem final : public RuntimeSystem {
 public:
  void OnRender() override;
  // Late in the render stage, so that systems building draw data in OnRender run first.
  int Priority() const override { return 1000; }

  void SetDevice(std::shared_ptr<IRenderDevice> device);

  // How much frames spend (shadow detail, multisampling, resolution); high by default.
  void SetQuality(RenderQuality quality);
  RenderQuality Quality() const { return quality_; }
  IRenderDevice* Device() const { return device_.get(); }

  // The UI system hands over its draw list once; it is drawn every frame until replaced
  // or cleared with null, so it must outlive that. `refresh`, when given, brings a list
  // that is written only on demand up to date before it is read.
  void SetUIDrawList(const UI::UIDrawList* list, std::function<void()> refresh = {}) {
    ui_ = list;
    uiRefresh_ = std::move(refresh);
  }
  const UI::UIDrawList* GetUIDrawList() const { return ui_; }

  // Draw every frame into an offscreen target of this size instead of the window
  // (tests and benchmarks); (0, 0) goes back to the window.
  void SetOffscreenSize(int width, int height);
  // Draws the scene as it is now into an offscreen target and reads it back.
  bool RenderToImage(int width, int height, Image& out, std::string& error);

  // The size frames are drawn at: the offscreen size, the window's drawable size, or
  // the Screen size without a device.
  void SurfaceSize(int& width, int& height) const;
  // What the last frame drew; with a device, the draws it issued.
  const RenderStats& Stats() const {
    EnsurePlanned();
    return stats_;
  }
  // The last frame's plan.
  const RenderFrame& LastFrame() const {
    EnsurePlanned();
    return frame_;
  }
  // Frames planned (headless: only those something asked for).
  uint64_t FramesPlanned() const { return framesPlanned_; }
  uint64_t FramesRendered() const { return framesRendered_; }

 private:
  void Render(int width, int height, bool offscreen);
  // Headless: plans the frame that was skipped, once something reads it.
  void EnsurePlanned() const;
  void Plan(int width, int height);

  std::shared_ptr<IRenderDevice> device_;
  RenderQuality quality_ = RenderQuality::High;
  const UI::UIDrawList* ui_ = nullptr;
  std::function<void()> uiRefresh_;
  bool stale_ = false;
  uint64_t framesPlanned_ = 0;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  RenderFrame frame_;
  FrameBuilder builder_;
  RenderStats stats_;
  uint64_t framesRendered_ = 0;
};

}  // namespace Engine
