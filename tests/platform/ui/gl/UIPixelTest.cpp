#include <gtest/gtest.h>

#include <memory>

#include "../UITestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLRenderDevice.h"
#include "platform/render/gl/OffscreenContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

using namespace UITest;

namespace {

// The widgets drawn by the real GLES 3 renderer into an offscreen target of the window's
// size, read back as pixels.
class UIPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(error);
    if (!context_) GTEST_SKIP() << "no OpenGL ES 3 context here: " << error;
    device_ = GLRenderDevice::Create(error);
    ASSERT_TRUE(device_) << error;
    device_->SetOffscreenSamples(1);
    world_ = std::make_unique<Testing::TestWorld>();
    world_->Runtime().System<RenderSystem>().SetDevice(device_);
    canvas_ = MakeCanvas("Canvas");
  }
  void TearDown() override {
    world_.reset();
    if (context_) context_->MakeCurrent();
    device_.reset();
    context_.reset();
  }
  Engine::Image Draw() {
    world_->StepFrames(1);
    Engine::Image img;
    std::string error;
    EXPECT_TRUE(world_->Runtime().System<RenderSystem>().RenderToImage(540, 960, img, error)) << error;
    return img;
  }
  struct Rgba {
    int r, g, b;
  };
  // Pixel at window point (x, y), y from the bottom.
  static Rgba At(const Engine::Image& img, float x, float y) {
    int px = std::clamp(static_cast<int>(x), 0, img.Width() - 1);
    int py = std::clamp(img.Height() - 1 - static_cast<int>(y), 0, img.Height() - 1);
    const uint8_t* p = img.PixelAt(px, py);
    return {p[0], p[1], p[2]};
  }
  UI::Image* Put(Vector2 pos, Vector2 size, Color c) {
    auto* img = MakeBox("Img", canvas_, pos, size)->GetGameObject()->AddComponent<UI::Image>();
    img->SetColor(c);
    return img;
  }

  UIScreen::ScopedSize screen_{540, 960};
  std::unique_ptr<OffscreenContext> context_;
  std::shared_ptr<GLRenderDevice> device_;
  std::unique_ptr<Testing::TestWorld> world_;
  RectTransform* canvas_ = nullptr;
};

TEST_F(UIPixels, ColoursSpritesTheRightWayUpAndText) {
  Put({0, 0}, {1080, 1920}, {0, 0, 0.4f, 1});                 // dark blue ground
  Put({-300, 600}, {200, 200}, {1, 0, 0, 1});                            // red, window (70..170, 730..830)
  Put({300, 600}, {200, 200}, {1, 1, 1, 1})->SetSprite(SpriteId::Lock);  // window (370..470, 730..830)
  Text* t = MakeBox("Label", canvas_, {0, -400}, {1000, 200})->GetGameObject()->AddComponent<Text>();
  t->SetText("HELLO");
  t->SetFontSize(150);
  t->SetAlignment(TextAnchor::MiddleCenter);
  Engine::Image img = Draw();
  Rgba red = At(img, 120, 780);
  EXPECT_GT(red.r, 240);
  EXPECT_LT(red.g + red.b, 20);
  Rgba ground = At(img, 270, 100);
  EXPECT_LT(ground.r + ground.g, 10);
  EXPECT_NEAR(ground.b, 102, 3);
  // The lock's grey shackle is on top, its gold body below: the sprite is not flipped.
  Rgba shackle = At(img, 420, 730 + 0.78f * 100);
  Rgba body = At(img, 420 + 0.15f * 100, 730 + 0.2f * 100);  // beside the keyhole
  EXPECT_LT(std::abs(shackle.r - shackle.b), 40);
  EXPECT_GT(body.r - body.b, 120);
  // White glyphs over the blue ground somewhere on the label's line.
  int white = 0;
  for (int x = 60; x < 480; ++x)
    if (Rgba p = At(img, static_cast<float>(x), 280); p.r > 200 && p.g > 200) ++white;
  EXPECT_GT(white, 40);
}

TEST_F(UIPixels, MasksClipThroughTheScissor) {
  RectTransform* view = MakeBox("View", canvas_, {0, 0}, {400, 400});  // window (170..370, 380..580)
  view->GetGameObject()->AddComponent<Mask>();
  auto* item = MakeBox("Item", view, {0, 300}, {200, 400})->GetGameObject()->AddComponent<UI::Image>();
  item->SetColor({0, 1, 0, 1});
  Engine::Image img = Draw();
  EXPECT_GT(At(img, 270, 560).g, 240);  // inside the view
  EXPECT_LT(At(img, 270, 600).g, 10);   // the part above the view is cut off
}

}  // namespace
