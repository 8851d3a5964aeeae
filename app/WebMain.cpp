// The game in a browser page: the packed data and the saved files are folders of the
// page's file system ("/data" comes with the page, "/save" is kept in the browser's
// database), and the browser runs the frames.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/GameMain.h"
#include "game/assembly/GameRegistration.h"
#include "game/data/PlayerData.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {
long g_frames = 0;

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
std::string Number3(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}
}  // namespace

// What the page shows, for the page's own scripts and its browser test: the menu and
// where its play button is, the level the menu names, where the truck is on the screen and on the road,
// and the current level's outcome. Positions are drawing-buffer pixels from the bottom
// left of a `width` x `height` canvas. The text stays valid until the next call.
extern "C" const char* blockhaul_probe() {
  using namespace Korvo::Blockhaul;
  static std::string out;
  out = "{\"frames\":" + std::to_string(g_frames);
  out += ",\"width\":" + std::to_string(Engine::Screen::Width()) + ",\"height\":" + std::to_string(Engine::Screen::Height());
  if (Engine::Runtime::TryCurrent()) {
    auto* menu = Engine::FindObjectOfType<MenuHUD>();
    Engine::UI::Button* play = menu ? menu->PlayButton() : nullptr;
    bool menuShown = play && menu->Visibility() && play->IsInteractable() &&
                     Engine::UI::IsShownOnScreen(play->GetGameObject());
    out += std::string(",\"menu\":") + (menuShown ? "true" : "false");
    if (menuShown) {
      Engine::Vector2 at = Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(play->GetTransform()));
      out += ",\"play\":[" + Number(at.x) + "," + Number(at.y) + "]";
      if (Engine::UI::Text* level = menu->LevelText()) out += ",\"levelText\":\"" + level->GetText() + "\"";
    }
    auto* truck = Engine::FindObjectOfType<Vehicle>();
    Engine::Camera* camera = Engine::Camera::Main();
    MovementController* body = truck ? truck->GetMovementController() : nullptr;
    if (body && camera) {
      Engine::Vector3 at = camera->WorldToScreenPoint(body->GetTransform()->Position());
      out += ",\"truck\":[" + Number(at.x) + "," + Number(at.y) + "]";
      // Its offset from the middle of the road, positive to the right of travel.
      out += ",\"offset\":" + Number3(body->Distance());
      // Read only once the game has its level (reading it first would load it early).
      out += ",\"status\":" + std::to_string(static_cast<int>(PlayerData::Level().Status()));
    }
  }
  out += "}";
  return out.c_str();
}

int main() {
  Engine::Resources::SetDataDirectory("/data");
  Engine::Application::SetSaveDirectory("/save");
  try {
    std::unique_ptr<Engine::IBackend> backend = Engine::MakeWebBackend();
    std::string why;
    if (!backend->Initialize(Engine::BackendOptions{}, why)) {
      std::fprintf(stderr, "[error] blockhaul cannot start: %s\n", why.c_str());
      return 1;
    }
    // Both live as long as the page.
    auto* runtime = new Engine::Runtime;
    backend->SetQualitySetting(Blockhaul::ChooseQuality(std::nullopt));
    backend->Attach(*runtime);
    if (int code = Korvo::Blockhaul::RegisterGame(*runtime); code != 0) return code;
    runtime->LoadSceneNow(0);
    Engine::RunFramesInBrowser(*runtime, *backend.release(), [](long frame) { g_frames = frame + 1; });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] blockhaul stopped: %s\n", e.what());
    return 1;
  }
  return 0;
}
