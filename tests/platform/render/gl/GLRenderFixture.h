#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLRenderDevice.h"
#include "platform/render/gl/OffscreenContext.h"
#include "support/TestWorld.h"

namespace RenderTesting {

// A headless engine world whose renderer draws with a real GLES 3 device into an
// offscreen target, so pictures do not depend on any window. Skips when the machine has
// no GL at all.
class GLRenderTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string error;
    context_ = Engine::OffscreenContext::Create(error);
    if (!context_) GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
    device_ = Engine::GLRenderDevice::Create(error);
    ASSERT_TRUE(device_) << error;
    // Single-sampled so that edges are exact where a test needs them to be.
    device_->SetOffscreenSamples(1);
    world_ = std::make_unique<Testing::TestWorld>();
    Render().SetDevice(device_);
  }
  void TearDown() override {
    world_.reset();
    if (context_) context_->MakeCurrent();
    device_.reset();
    context_.reset();
  }

  Engine::RenderSystem& Render() { return world_->Runtime().System<Engine::RenderSystem>(); }
  Testing::TestWorld& World() { return *world_; }

  Engine::Image Draw(int width, int height) {
    Engine::Image img;
    std::string error;
    EXPECT_TRUE(Render().RenderToImage(width, height, img, error)) << error;
    return img;
  }

  static Engine::Camera* MakeCamera(const Engine::Vector3& position, const Engine::Vector3& lookAt, float fov = 60) {
    auto* go = Engine::GameObject::Create("Main Camera");
    go->SetTag(Engine::Camera::kMainCameraTag);
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->LookAt(lookAt);
    auto* cam = go->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(fov);
    cam->SetBackgroundColor(Engine::Color::Black());
    return cam;
  }

  // RGB of pixel (x, y) with y counted from the bottom, as screen points are.
  struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
  };
  static Rgb At(const Engine::Image& img, float x, float yFromBottom) {
    int px = static_cast<int>(x), py = img.Height() - 1 - static_cast<int>(yFromBottom);
    px = std::clamp(px, 0, img.Width() - 1);
    py = std::clamp(py, 0, img.Height() - 1);
    const uint8_t* p = img.PixelAt(px, py);
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<Engine::OffscreenContext> context_;
  std::shared_ptr<Engine::GLRenderDevice> device_;
  std::unique_ptr<Testing::TestWorld> world_;
};

}  // namespace RenderTesting
