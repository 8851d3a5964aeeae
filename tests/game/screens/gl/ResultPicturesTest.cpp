// The screens of one level drawn through the real renderer and written as PNG files for
// people to look at: the loading screen, the menu, the play screen mid-run, the pause popup, the success
// popup with its needle, and the game-over popup.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../platform/render/gl/GLRenderFixture.h"
#include "framework/services/PopupService.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDLoadingState.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/HUDPlayState.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/shared/IHUDManager.h"
#include "platform/input/Input.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"
#include "support/game/GameWorld.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

class ResultPictures : public RenderTesting::GLRenderTest {
 protected:
  static std::string Save(const Engine::Image& img, const char* name) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("screen picture: %s\n", path.c_str());
    return path;
  }
  static UI::Button* Shown(const std::string& name) { return ::Testing::ShownButton(name); }
  void Tap(const std::string& name) { ::Testing::TapShown(World(), name); }
  // The share of the picture's middle band that changed between two pictures.
  static float Changed(const Engine::Image& a, const Engine::Image& b) {
    int changed = 0, total = 0;
    for (float y = 300; y < 660; y += 12)
      for (float x = 60; x < 480; x += 12, ++total) {
        auto p = At(a, x, y), q = At(b, x, y);
        if (std::abs(p.Sum() - q.Sum()) > 30) ++changed;
      }
    return static_cast<float>(changed) / static_cast<float>(total);
  }
  UI::UIScreen::ScopedSize screen{540, 960};
};

TEST_F(ResultPictures, LoadingMenuPlayPauseSuccessAndGameOver) {
  PlayerData::LoadLevel(2);
  ::Testing::StartGame(World());
  auto* wrapper = FindObjectOfType<Wrapper>();
  ASSERT_NE(wrapper, nullptr);
  World().Step(0.3f);
  ASSERT_NE(dynamic_cast<HUDLoadingState*>(wrapper->HUD()->State()), nullptr) << "the level is being prepared";
  Save(Draw(540, 960), "blockhaul-loading.png");
  for (int i = 0; i < 600 && !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()); ++i) World().StepFrames(1);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  World().Step(0.5f);
  Save(Draw(540, 960), "blockhaul-menu.png");

  Tap("PlayButton");
  ASSERT_NE(dynamic_cast<HUDPlayState*>(wrapper->HUD()->State()), nullptr);
  World().Step(4.0f);
  Engine::Image run = Draw(540, 960);
  Save(run, "blockhaul-play.png");

  Input::System().InjectKey(Key::Escape, true);
  World().StepFrames(1);
  Input::System().InjectKey(Key::Escape, false);
  World().Step(0.4f);
  ASSERT_NE(FindObjectOfType<PausePopupView>(), nullptr);
  Engine::Image paused = Draw(540, 960);
  Save(paused, "blockhaul-pause.png");
  EXPECT_GT(Changed(run, paused), 0.5f) << "the pause panel covers the middle of the screen";
  Tap("ResumeButton");

  for (int second = 0; second < 120 && !FindObjectOfType<SuccessPopupView>(); ++second) World().Step(1.0f);
  ASSERT_NE(FindObjectOfType<SuccessPopupView>(), nullptr);
  // The needle follows the stones' flight into the treasure bar, when they carried any.
  for (int frame = 0; frame < 150 && !Shown("ClaimButton"); ++frame) World().StepFrames(1);
  World().Step(SuccessPopupView::kRevealDelay + 0.6f);
  Engine::Image success = Draw(540, 960);
  Save(success, "blockhaul-success.png");
  EXPECT_NE(Shown("NextButton"), nullptr);
  EXPECT_NE(Shown("ClaimButton"), nullptr) << "the needle's claim button";

  // A lost level's popup, shown over the same run for the picture.
  Korvo::PopupService::Close();
  World().StepFrames(2);
  ASSERT_NE(Korvo::PopupService::Show<GameOverPopupView>(false), nullptr);
  World().Step(0.4f);
  Engine::Image lost = Draw(540, 960);
  Save(lost, "blockhaul-gameover.png");
  EXPECT_NE(Shown("RetryButton"), nullptr);
}

}  // namespace
