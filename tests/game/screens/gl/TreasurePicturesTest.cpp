// The rewards of a won level drawn through the real renderer and written as PNG files for
// people to look at: the success popup with its treasure bar filling, the same popup
// offering the full treasure, the chests popup, and the play screen's row of keys.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../platform/render/gl/GLRenderFixture.h"
#include "framework/services/PopupService.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDPlayState.h"
#include "game/screens/chests/ChestItem.h"
#include "game/screens/chests/ChestsPopupView.h"
#include "game/screens/chests/KeyCollector.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/shared/GameConfiguration.h"
#include "game/shared/IHUDManager.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"
#include "support/game/GameWorld.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

// Plays the reward popups in a booted game and stops the clock at chosen moments to save a picture
// of each stage. Player data is set before booting, so the game starts from a known level and key
// count. Popups are opened directly through the popup service instead of by winning a level. State
// checks confirm each stage, and Changed confirms that the later picture really looks different.
class TreasurePictures : public RenderTesting::GLRenderTest {
 protected:
  static void Save(const Engine::Image& img, const char* name) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("screen picture: %s\n", path.c_str());
  }
  // The share of sampled points of a screen band whose colour differs between pictures.
  static float Changed(const Engine::Image& a, const Engine::Image& b, float fromY, float toY) {
    // Only the channel sums are compared, and a difference of exactly 30 still counts as
    // unchanged. The band must not be empty, since the result divides by the number of points.
    int changed = 0, total = 0;
    for (float y = fromY; y < toY; y += 8)
      for (float x = 60; x < 480; x += 8, ++total)
        if (std::abs(At(a, x, y).Sum() - At(b, x, y).Sum()) > 30) ++changed;
    return static_cast<float>(changed) / static_cast<float>(total);
  }
  UI::UIScreen::ScopedSize screen{540, 960};
};

TEST_F(TreasurePictures, SuccessWithTheTreasureBarThenTheTreasureOffered) {
  PlayerData::LoadLevel(2);
  Wrapper* wrapper = ::Testing::BootToMenu(World());
  ASSERT_NE(wrapper, nullptr);
  DeserveTreasureManager* treasures = DeserveTreasureManager::Instance();
  const int total = GameConfiguration::Instance().SuccessTreasureProgress();
  // A quarter now and a third from the popup leave the bar short of full: with a total of 120, 30
  // + 40 = 70. That is why the treasure must still be locked below.
  treasures->SetCount(total / 4);

  auto* popup = Korvo::PopupService::Show<SuccessPopupView>(false);
  ASSERT_NE(popup, nullptr);
  popup->Initialize(120, total / 3);
  World().Step(0.6f);
  Save(Draw(540, 960), "blockhaul-success-stones-flying.png");
  // Together with the 0.6 seconds above this covers the flight, then the reveal delay and a
  // margin. Using the popup's own constant keeps the wait right if the delay is changed.
  World().Step(1.5f + SuccessPopupView::kRevealDelay + 0.5f);
  Engine::Image filling = Draw(540, 960);
  Save(filling, "blockhaul-success-treasure-bar.png");
  EXPECT_TRUE(popup->TreasureBar()->GetGameObject()->ActiveInHierarchy());
  EXPECT_FALSE(popup->IsUnlocked());

  // A second level's stones fill the bar.
  Korvo::PopupService::Close();
  // Gives the closed popup two frames to go before the next one of the same type is shown.
  World().StepFrames(2);
  popup = Korvo::PopupService::Show<SuccessPopupView>(false);
  // A whole total fills the bar by itself, whatever count the first popup left behind.
  popup->Initialize(80, total);
  World().Step(2.0f + SuccessPopupView::kRevealDelay + 0.5f);
  ASSERT_TRUE(popup->IsUnlocked());
  Engine::Image offered = Draw(540, 960);
  Save(offered, "blockhaul-success-treasure-offered.png");
  // The bar and the needle give way to the vehicle and its two buttons.
  EXPECT_GT(Changed(filling, offered, 250, 560), 0.1f);
}

TEST_F(TreasurePictures, ChestsPopupAndTheKeyRow) {
  PlayerData::LoadLevel(2);
  PlayerData::Collected().SetKey(2);
  Wrapper* wrapper = ::Testing::BootToMenu(World());
  ASSERT_NE(wrapper, nullptr);
  auto play = FindObjectsOfType<UI::Button>();
  // If no button has this name the loop does nothing, and the play state check below fails.
  for (UI::Button* b : play)
    if (b->GetGameObject()->Name() == "PlayButton") ::Testing::TapButton(World(), b);
  ASSERT_NE(dynamic_cast<HUDPlayState*>(wrapper->HUD()->State()), nullptr);
  World().Step(2.0f);
  Save(Draw(540, 960), "blockhaul-play-keys.png");
  // Must equal the key count stored before booting.
  EXPECT_EQ(FindObjectOfType<KeyCollector>()->LitCount(), 2);

  auto* chests = Korvo::PopupService::Show<ChestsPopupView>(false);
  ASSERT_NE(chests, nullptr);
  World().Step(0.3f);
  Engine::Image closed = Draw(540, 960);
  Save(closed, "blockhaul-chests.png");
  // Index 8 needs a list of at least nine chests.
  for (int i : {0, 4, 8}) ::Testing::TapButton(World(), chests->Chests()[static_cast<size_t>(i)]->Button());
  World().Step(0.4f);
  Save(Draw(540, 960), "blockhaul-chests-opening.png");
  // Waits out both of the popup's delays in turn, with half a second to spare, so the offers are
  // up when the picture is taken.
  World().Step(ChestsPopupView::kAfterLastKey + ChestsPopupView::kLoseItDelay + 0.5f);
  Engine::Image out = Draw(540, 960);
  Save(out, "blockhaul-chests-out-of-keys.png");
  // Here the band holds 95 rows of 53 points, 5035 in all, so 152 changed points are enough. The
  // limit is low because much of the popup stays the same.
  EXPECT_GT(Changed(closed, out, 100, 860), 0.03f) << "open chests and the two offers show";
}

}  // namespace
