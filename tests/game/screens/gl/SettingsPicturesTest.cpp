// The settings popup, the admin panel and the admin code popup drawn through the real renderer at a tall phone,
// the reference and a tablet shape, written as PNG files for people to look at. Every
// panel lies wholly on the screen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../platform/render/gl/GLRenderFixture.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/settings/AdminPopups.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "platform/input/Input.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"
#include "support/game/GameWorld.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

struct Shape {
  const char* name;
  int width, height;
};

class SettingsPictures : public RenderTesting::GLRenderTest, public ::testing::WithParamInterface<Shape> {
 protected:
  static void Save(const Engine::Image& img, const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("screen picture: %s\n", path.c_str());
  }
  void Tap(const std::string& name) { ::Testing::TapShown(World(), name); }
  // The popup's panel, wholly inside the picture with a margin.
  static void ExpectOnScreen(const Object* view, int width, int height) {
    const auto* rect = static_cast<const UI::RectTransform*>(static_cast<const Component*>(view)->GetTransform());
    Vector3 c[4];
    rect->GetWorldCorners(c);
    EXPECT_GE(c[0].x, 0.0f);
    EXPECT_GE(c[0].y, 0.0f);
    EXPECT_LE(c[2].x, static_cast<float>(width));
    EXPECT_LE(c[2].y, static_cast<float>(height));
    // Readable on a phone: the panel is never shrunk below half the screen's width.
    EXPECT_GT(c[2].x - c[0].x, 0.5f * static_cast<float>(width));
  }
};

TEST_P(SettingsPictures, TheSettingsAndTheAdminPanelFitTheScreen) {
  const Shape shape = GetParam();
  UI::UIScreen::ScopedSize screen{shape.width, shape.height};
  PlayerData::SettingsData().SetAdminMode(true);
  PlayerData::SettingsData().SetMuteMaster(true);
  ASSERT_NE(::Testing::BootToMenuAtLevel(World(), 12), nullptr);

  Tap("SettingsButton");
  World().Step(0.3f);
  auto* settings = FindObjectOfType<SettingsPopupView>();
  ASSERT_NE(settings, nullptr);
  ExpectOnScreen(settings, shape.width, shape.height);
  Save(Draw(shape.width, shape.height), std::string("blockhaul-settings-") + shape.name + ".png");

  Tap("AdminPanelButton");
  auto* panel = FindObjectOfType<AdminPanelPopupView>();
  ASSERT_NE(panel, nullptr);
  // A number that is no level, as someone might type it.
  Tap("LevelField");
  for (size_t i = panel->LevelField()->GetText().size(); i > 0; --i) {
    Input::System().InjectKey(Key::Backspace, true);
    World().StepFrames(1);
    Input::System().InjectKey(Key::Backspace, false);
    World().StepFrames(1);
  }
  for (char c : std::string("-40")) Input::System().InjectText(static_cast<uint32_t>(c));
  World().StepFrames(1);
  Tap("LoadButton");
  EXPECT_EQ(PlayerData::Level().NumberOf(), 12);
  World().Step(0.3f);
  ExpectOnScreen(panel, shape.width, shape.height);
  Save(Draw(shape.width, shape.height), std::string("blockhaul-admin-panel-") + shape.name + ".png");

  // Back on the settings, ten taps switch the mode off and ten more ask for the code.
  Tap("CloseButton");
  for (int i = 0; i < 20; ++i) Tap("AdminButton");
  World().Step(0.3f);
  auto* password = FindObjectOfType<AdminPasswordPopupView>();
  ASSERT_NE(password, nullptr);
  Tap("Password");
  for (char c : std::string("secret")) Input::System().InjectText(static_cast<uint32_t>(c));
  World().StepFrames(1);
  ExpectOnScreen(password, shape.width, shape.height);
  Save(Draw(shape.width, shape.height), std::string("blockhaul-admin-code-") + shape.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsPictures,
                         ::testing::Values(Shape{"9x16", 540, 960}, Shape{"9x19.5", 540, 1170}, Shape{"3x4", 720, 960}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == '.') c = '_';
                           return "Aspect" + n;
                         });

}  // namespace
