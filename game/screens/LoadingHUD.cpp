/*
 * Builds the loading cover and drives its opacity and its turning block. Build creates the object
 * tree and hands the view its container and spinner; from then on opacity lives in one canvas
 * group, which CanvasGroup() finds on first use and caches. Begin makes the cover opaque and calls
 * back at once, while End starts a tween that owns its callback until the fade is over. Update
 * turns the spinner only while that opacity is above zero, and OnDestroy kills a running fade
 * before the base class cleans up.
 */
#include "game/screens/LoadingHUD.h"

#include "game/screens/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

LoadingHUD* LoadingHUD::Build(Engine::Transform* hud) {
  using Engine::UI::TextAnchor;
  using namespace Widgets;
  Engine::GameObject* screen = Screen("LoadingHUD", hud);
  auto* view = screen->AddComponent<LoadingHUD>();

  Engine::GameObject* container = Screen("Container", screen->GetTransform());
  auto* background = container->AddComponent<Engine::UI::Image>();
  background->SetColor(Engine::Color::FromBytes(0x2B, 0x6C, 0xB0));
  container->AddComponent<Engine::UI::CanvasGroup>();
  Engine::Transform* root = container->GetTransform();

  Engine::UI::Text* title =
      Label(Widget("Title", root, {0.5f, 0.5f}, {0, 330}, {1040, 220}), "BLOCKHAUL", 150, TextAnchor::MiddleCenter);
  title->SetBold(true);
  title->SetWordWrap(false);
  title->SetBestFit(true);
  title->SetBestFitRange(60, 150);
  title->SetColor(Engine::Color::FromBytes(0xFF, 0xD7, 0x24));
  title->SetOutline(Engine::Color(0.05f, 0.10f, 0.25f, 0.9f), 6.0f);

  Engine::GameObject* spinner = Widget("Spinner", root, {0.5f, 0.5f}, {0, 0}, {170, 170});
  auto* block = spinner->AddComponent<Engine::UI::Image>();
  block->SetSprite(Engine::UI::SpriteId::Stone);
  block->SetColor(Engine::Color::FromBytes(0xFF, 0xD7, 0x24));

  Label(Widget("Loading", root, {0.5f, 0.5f}, {0, -220}, {800, 100}), "LOADING", 60, TextAnchor::MiddleCenter);

  // The group was added to the container above, so CanvasGroup() finds it there instead of adding
  // a second one.
  view->SetContainer(background);
  view->SetSpinner(spinner->GetTransform());
  return view;
}

Engine::UI::CanvasGroup* LoadingHUD::CanvasGroup() {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) return group;
  // Without a container the group goes on this screen's own object, so fading still has something
  // to act on.
  Engine::GameObject* holder = _container ? _container->GetGameObject() : GetGameObject();
  Engine::UI::CanvasGroup* group = holder->GetComponent<Engine::UI::CanvasGroup>();
  if (!group) group = holder->AddComponent<Engine::UI::CanvasGroup>();
  _canvasGroup = group;
  return group;
}

void LoadingHUD::SetContainer(Engine::UI::Image* container) {
  _container = container;
  // The cached group belongs to the previous container; dropping it makes the next CanvasGroup()
  // call look on the new one.
  _canvasGroup.Reset();
}

void LoadingHUD::SetSpinner(Engine::Transform* spinner) { _spinner = spinner; }

float LoadingHUD::Opacity() { return CanvasGroup()->Alpha(); }

void LoadingHUD::Begin(std::function<void()> callback) {
  CanvasGroup()->SetAlpha(1.0f);
  if (callback) callback();
}

void LoadingHUD::End(std::function<void()> callback) {
  Engine::UI::CanvasGroup* group = CanvasGroup();
  group->SetAlpha(1.0f);
  StopFade();
  // The tween's lambdas hold a Ref and test it at each call: if the group goes away mid-fade,
  // reads give 0 and writes are skipped.
  Engine::Ref<Engine::UI::CanvasGroup> target = group;
  _fade = Engine::Tweens::To<float>([target] { return target ? target->Alpha() : 0.0f; },
                                    [target](float a) {
                                      if (target) target->SetAlpha(a);
                                    },
                                    0.0f, kFadeDuration)
              .SetEase(Engine::Ease::Linear)
              .SetTarget(this);
  if (callback) _fade.OnComplete(std::move(callback));
}

void LoadingHUD::Update() {
  // Faded out (the whole game behind it), the spinner is not seen: turning it would only
  // have the screen laid out and drawn again for nothing.
  if (CanvasGroup()->Alpha() <= 0.0f) return;
  if (Engine::Transform* spinner = _spinner.Get())
    spinner->Rotate(Engine::Vector3::Forward(), -_speed * Engine::Time::UnscaledDeltaTime());
}

void LoadingHUD::OnDestroy() {
  StopFade();
  UIBaseBehaviour::OnDestroy();
}

void LoadingHUD::StopFade() {
  if (_fade.IsActive()) _fade.Kill();
  // An empty tween makes IsFading() false and leaves no handle to the killed one.
  _fade = Engine::Tween{};
}

}  // namespace Korvo::Blockhaul
