/*
 * Plans each frame on the CPU, then passes it to a device if there is one. With a device, OnRender
 * goes through Render, which plans, draws and corrects the statistics. Without one it only marks
 * the plan stale, and EnsurePlanned builds it when the statistics or the frame are next read.
 * Quality goes to both the frame builder and the device, so the two work to the same profile.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/InstancingRegistry.h"
#include "platform/render/Screen.h"
#include "platform/render/UIDrawList.h"

namespace Engine {

void RenderSystem::SetDevice(std::shared_ptr<IRenderDevice> device) {
  device_ = std::move(device);
  // A device installed after SetQuality still gets the current level.
  if (device_) device_->SetQuality(ProfileOf(quality_));
}

void RenderSystem::SetQuality(RenderQuality quality) {
  quality_ = quality;
  builder_.SetProfile(ProfileOf(quality));
  if (device_) device_->SetQuality(ProfileOf(quality));
  // Headless, a plan made with the old profile must be rebuilt on the next read; with a device,
  // the next render plans anew anyway.
  stale_ = !device_;
}

void RenderSystem::SetOffscreenSize(int width, int height) {
  offscreenWidth_ = std::max(0, width);
  offscreenHeight_ = std::max(0, height);
}

void RenderSystem::SurfaceSize(int& width, int& height) const {
  // Both sides must be positive: an offscreen size of 640 by 0 falls through to the device or
  // Screen size.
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
  if (!device_) {
    // Nothing would draw the plan; it is made when asked for. Copies that follow objects
    // are still tidied now and then, so destroyed ones do not pile up in a long run.
    stale_ = true;
    ++framesRendered_;
    if (framesRendered_ % 120 == 0)
      if (Runtime* rt = Runtime::TryCurrent())
        if (auto* registry = rt->FindSystem<InstancingRegistry>()) registry->ForEachPrototype([](auto&) {});
    return;
  }
  int w = 0, h = 0;
  SurfaceSize(w, h);
  Render(w, h, offscreenWidth_ > 0 && offscreenHeight_ > 0);
}

void RenderSystem::EnsurePlanned() const {
  if (!stale_) return;
  auto* self = const_cast<RenderSystem*>(this);
  int w = 0, h = 0;
  SurfaceSize(w, h);
  self->Plan(w, h);
}

void RenderSystem::Plan(int width, int height) {
  // Cleared before the refresh callback runs, so that reading Stats() from inside it does not
  // start a second plan.
  stale_ = false;
  ++framesPlanned_;
  Runtime* rt = Runtime::TryCurrent();
  builder_.Build(frame_, width, height, rt ? rt->FindSystem<InstancingRegistry>() : nullptr, stats_);
  if (uiRefresh_) uiRefresh_();
  if (ui_)
    for (const auto& c : ui_->commands)
      if (c.indexCount > 0) {
        ++stats_.uiDrawCalls;
        ++stats_.drawCalls;
        stats_.uiTriangles += static_cast<int>(c.indexCount / 3);
        stats_.triangles += static_cast<int>(c.indexCount / 3);
      }
}

void RenderSystem::Render(int width, int height, bool offscreen) {
  Plan(width, height);
  if (device_) {
    // The device's own count replaces the plan's: it is what really reached the GPU.
    RenderStats issued;
    device_->Draw(frame_, ui_, offscreen, issued);
    // Only these four are replaced; the instance, batch, culling and UI triangle counts stay as
    // planned.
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
