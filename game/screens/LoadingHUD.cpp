#include "game/screens/LoadingHUD.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

Engine::UI::CanvasGroup* LoadingHUD::CanvasGroup() {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) return group;
  Engine::GameObject* holder = _container ? _container->GetGameObject() : GetGameObject();
  Engine::UI::CanvasGroup* group = holder->GetComponent<Engine::UI::CanvasGroup>();
  if (!group) group = holder->AddComponent<Engine::UI::CanvasGroup>();
  _canvasGroup = group;
  return group;
}

void LoadingHUD::SetContainer(Engine::UI::Image* container) {
  _container = container;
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
  if (Engine::Transform* spinner = _spinner.Get())
    spinner->Rotate(Engine::Vector3(0, 0, -_speed * Engine::Time::UnscaledDeltaTime()));
}

void LoadingHUD::OnDestroy() {
  StopFade();
  UIBaseBehaviour::OnDestroy();
}

void LoadingHUD::StopFade() {
  if (_fade.IsActive()) _fade.Kill();
  _fade = Engine::Tween{};
}

}  // namespace Korvo::Blockhaul
