#include "platform/render/RenderSystem.h"

#include "platform/render/InstancingRegistry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIDrawList.h"

namespace Engine {

void RenderSystem::SetOffscreenSize(int width, int height) {
  offscreenWidth_ = std::max(0, width);
  offscreenHeight_ = std::max(0, height);
}

void RenderSystem::SurfaceSize(int& width, int& height) const {
  if (offscreenWidth_ > 0 && offscreenHeight_ > 0) {
    width = offscreenWidth_;
    height = offscreenHeight_;
  } else if (device_) {
    device_->DrawableSize(width, height);
  } else {
    width = Screen::Width();
    height = Screen::Height();
  }
  width = std::max(1, width);
  height = std::max(1, height);
}

void RenderSystem::OnRender() {
  int w = 0, h = 0;
  SurfaceSize(w, h);
  Render(w, h, offscreenWidth_ > 0 && offscreenHeight_ > 0);
}

void RenderSystem::Render(int width, int height, bool offscreen) {
  Runtime* rt = Runtime::TryCurrent();
  builder_.Build(frame_, width, height, rt ? rt->FindSystem<InstancingRegistry>() : nullptr, stats_);
  if (ui_)
    for (const auto& c : ui_->commands)
      if (c.indexCount > 0) {
        ++stats_.uiDrawCalls;
        ++stats_.drawCalls;
        stats_.uiTriangles += static_cast<int>(c.indexCount / 3);
        stats_.triangles += static_cast<int>(c.indexCount / 3);
      }
  if (device_) {
    // The device's own count replaces the plan's: it is what really reached the GPU.
    RenderStats issued;
    device_->Draw(frame_, ui_, offscreen, issued);
    stats_.drawCalls = issued.drawCalls;
    stats_.triangles = issued.triangles;
    stats_.shadowDrawCalls = issued.shadowDrawCalls;
    stats_.uiDrawCalls = issued.uiDrawCalls;
  }
  ++framesRendered_;
}

bool RenderSystem::RenderToImage(int width, int height, Image& out, std::string& error) {
  if (!device_) {
    error = "no GPU device (headless run)";
    return false;
  }
  if (width <= 0 || height <= 0) {
    error = "the image size must be positive";
    return false;
  }
  Render(width, height, true);
  return device_->ReadOffscreen(out, error);
}

}  // namespace Engine
