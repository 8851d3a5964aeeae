/*
 * Builds the effect objects in code and registers their builders by name, so that an object is
 * made only when the template system runs its builder. The helpers fill in the particle settings,
 * and the builders add the component that ends the effect: pickup bursts return to a pool,
 * confetti destroys itself, and the looping weather has neither. PoolEntries and ConfettiTemplates
 * register first and then refer to the templates by name, so callers need no setup call of their
 * own.
 */
#include "game/items/effects/EffectModels.h"

#include "framework/timers/RisingBehaviour.h"
#include "game/items/effects/AutoDestructParticle.h"
#include "game/items/effects/CollectText.h"
#include "game/items/effects/ConfettiManager.h"
#include "game/items/effects/ParticlePooledItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::Color;

// Adds a small one-shot sphere burst to the object. The callers choose count, speed, size and
// colours; timing, drag and fading are shared, so a change here alters both the coin and the key
// effect.
Engine::ParticleSystem* Burst(Engine::GameObject* go, int count, Engine::FloatRange speed, Engine::FloatRange size,
                              std::vector<Color> colors) {
  auto* ps = go->AddComponent<Engine::ParticleSystem>();
  Engine::ParticleSettings& s = ps->Settings();
  s.duration = 0.3f;
  s.looping = false;
  s.startLifetime = {0.45f, 0.8f};
  s.startSpeed = speed;
  s.startSize = size;
  s.startColors = std::move(colors);
  s.gravityModifier = 0.5f;
  s.drag = 1.5f;
  // No steady emission: the particles come from the single burst at time 0, which lets the system
  // die and the pooled item go back.
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, count}};
  s.shape = Engine::ParticleShape::Sphere;
  s.shapeRadius = 0.15f;
  // The cap equals the burst, so it cuts nothing off: 18 particles for a coin, 24 for a key. A
  // larger count needs no second change.
  s.maxParticles = count;
  // Particles shrink to a fifth of their size, so one that starts at 0.2 ends at 0.04.
  s.sizeOverLifetime = Engine::Curve::Linear(1.0f, 0.2f);
  // White leaves the hue of the start colours alone while the alpha runs from 1 to 0.
  s.colorOverLifetime = Engine::Gradient::Fade(Color::White(), Color(1, 1, 1, 0));
  return ps;
}

Engine::GameObject* CollectCoin() {
  Engine::GameObject* go = Engine::GameObject::Create("CollectCoin");
  Burst(go, 18, {2.0f, 4.0f}, {0.08f, 0.18f},
        {Color::FromBytes(255, 214, 60), Color::FromBytes(255, 240, 150), Color::FromBytes(255, 170, 30)});
  // Watches the burst and returns the object to its pool; without it a used burst would stay out.
  go->AddComponent<ParticlePooledItem>();
  return go;
}

Engine::GameObject* CollectKey() {
  Engine::GameObject* go = Engine::GameObject::Create("CollectKey");
  Burst(go, 24, {2.0f, 4.5f}, {0.1f, 0.2f},
        {Color::FromBytes(140, 220, 255), Color::White(), Color::FromBytes(255, 230, 120)});
  go->AddComponent<ParticlePooledItem>();
  return go;
}

// A label that pops in, rises a metre and a half and goes back to its pool; the text
// sits on a small world canvas so that it keeps its size whatever the pop does.
Engine::GameObject* CollectTextLabel() {
  Engine::GameObject* go = Engine::GameObject::Create("CollectText");
  auto* rising = go->AddComponent<RisingBehaviour>();
  rising->SetDuration(1.0f);
  // At 1.5 units a second for the 1 second set above, the label climbs 1.5 units.
  rising->SetSpeed(1.5f);
  Engine::GameObject* canvasObject = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas", go->GetTransform());
  auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
  canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
  auto* rect = static_cast<Engine::UI::RectTransform*>(canvasObject->GetTransform());
  rect->SetSizeDelta({400, 140});
  // Brings the canvas from layout units to world size: 400 x 0.006 = 2.4 wide and 140 x 0.006 =
  // 0.84 high. The large font size is scaled down with it, so font and scale have to be changed
  // together.
  rect->SetLocalScale({0.006f, 0.006f, 0.006f});
  auto* text = canvasObject->AddComponent<Engine::UI::Text>();
  text->SetFontSize(96);
  text->SetBold(true);
  text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  text->SetColor(Color::FromBytes(255, 220, 70));
  text->SetOutline(Color(0.25f, 0.12f, 0.0f, 0.9f), 5.0f);
  text->SetRaycastTarget(false);
  // The label is handed its text widget here because the widget sits on the child canvas, not on
  // the object that carries CollectText.
  go->AddComponent<CollectText>()->SetTextWidget(text);
  return go;
}

// Makes a looping emitter that does not end by itself, so whoever creates one has to remove it.
// The flag picks between flakes falling from a wide flat box and puffs that drift up and spread.
Engine::GameObject* Weather(const char* name, bool snow) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  auto* ps = go->AddComponent<Engine::ParticleSystem>();
  Engine::ParticleSettings& s = ps->Settings();
  s.looping = true;
  if (snow) {
    s.shape = Engine::ParticleShape::Box;
    s.shapeBox = {30, 1, 30};
    s.startLifetime = {4.0f, 6.0f};
    s.startSpeed = {0.0f, 0.3f};
    s.startSize = {0.06f, 0.14f};
    s.startColor = Color(1, 1, 1, 0.9f);
    s.gravityModifier = 0.05f;
    // With lives of 4 to 6 seconds, about 60 x 5 = 300 flakes are in the air once the flow is
    // steady, if the particle cap allows it.
    s.rateOverTime = 60.0f;
  } else {
    s.shapeAngle = 12.0f;
    s.startLifetime = {1.5f, 2.5f};
    s.startSpeed = {0.6f, 1.2f};
    s.startSize = {0.5f, 0.9f};
    s.startColor = Color(0.75f, 0.75f, 0.78f, 0.55f);
    // Negative gravity makes the puffs rise, while the flakes above have a small positive value
    // and sink.
    s.gravityModifier = -0.03f;
    s.rateOverTime = 8.0f;
    // Each puff grows from 0.6 to 1.6 times its start size while it fades, so it thins out instead
    // of vanishing at full strength.
    s.sizeOverLifetime = Engine::Curve::Linear(0.6f, 1.6f);
    s.colorOverLifetime = Engine::Gradient::Fade(Color::White(), Color(1, 1, 1, 0));
  }
  return go;
}

// Builds a one-shot burst of tumbling paper. The screen variant flies at 4 to 8 instead of 8 to
// 14; the remaining settings are common to both.
Engine::GameObject* ConfettiBurst(const char* name, std::vector<Color> colors, float aspect, int count, bool screen) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  auto* ps = go->AddComponent<Engine::ParticleSystem>();
  Engine::ParticleSettings& s = ps->Settings();
  s.duration = 0.5f;
  s.looping = false;
  s.startLifetime = {2.0f, 3.0f};
  s.startSpeed = {screen ? 4.0f : 8.0f, screen ? 8.0f : 14.0f};
  s.startSize = {0.12f, 0.24f};
  s.startRotation = {0.0f, 360.0f};
  // The range is symmetric about zero, so pieces spin in either direction, at up to one full turn
  // a second.
  s.angularVelocity = {-360.0f, 360.0f};
  s.startColors = std::move(colors);
  s.gravityModifier = 0.6f;
  s.drag = 1.2f;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, count}};
  s.shapeAngle = 30.0f;
  s.maxParticles = count;
  s.aspect = aspect;
  s.tumble = true;
  // Paper stays opaque for the first 80% of its life and then fades: a piece that lives 2 seconds
  // starts to fade at 1.6, one that lives 3 seconds at 2.4.
  s.colorOverLifetime = {{{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}}};
  go->AddComponent<Confetti>();
  // Confetti is not pooled, so this component removes each copy after its last piece has died.
  go->AddComponent<AutoDestructParticle>();
  return go;
}

// The order must match the values of ConfettiType, since the manager uses the kind as an index:
// Moon is 2 and has to find "Confetti_Moon" third.
const char* const kConfetti[] = {"Confetti_Star", "Confetti_Ember", "Confetti_Moon", "Confetti_StarUI"};

// Keeps the first builder registered under a name, so the repeated calls from PoolEntries and
// ConfettiTemplates change nothing.
void RegisterOnce(const char* name, Engine::Templates::Builder builder) {
  if (!Engine::Templates::Has(name)) Engine::Templates::Register(name, std::move(builder));
}
}  // namespace

void EffectModels::RegisterTemplates() {
  RegisterOnce("CollectCoin", CollectCoin);
  RegisterOnce("CollectKey", CollectKey);
  RegisterOnce("CollectText", CollectTextLabel);
  RegisterOnce("Snow", [] { return Weather("Snow", true); });
  RegisterOnce("Smoke", [] { return Weather("Smoke", false); });
  const std::vector<Color> bright = {Color::FromBytes(255, 80, 90),  Color::FromBytes(255, 210, 60),
                                     Color::FromBytes(80, 200, 120), Color::FromBytes(70, 160, 255),
                                     Color::FromBytes(200, 110, 255)};
  // The colours are captured by copy because the builder is kept and runs after this function's
  // local list is gone.
  RegisterOnce(kConfetti[0], [bright] { return ConfettiBurst(kConfetti[0], bright, 0.6f, 120, false); });
  RegisterOnce(kConfetti[1], [] {
    return ConfettiBurst(kConfetti[1], {Color::FromBytes(255, 120, 40), Color::FromBytes(255, 200, 60), Color::FromBytes(255, 70, 50)},
                         1.0f, 90, false);
  });
  RegisterOnce(kConfetti[2], [] {
    return ConfettiBurst(kConfetti[2], {Color::FromBytes(220, 230, 255), Color::FromBytes(150, 180, 255), Color::White()},
                         1.0f, 90, false);
  });
  RegisterOnce(kConfetti[3], [bright] { return ConfettiBurst(kConfetti[3], bright, 0.5f, 80, true); });
}

// The first text of an entry is the name asked for from the pool, and the template beside it must
// be one registered above.
std::vector<PooledItemData> EffectModels::PoolEntries() {
  RegisterTemplates();
  return {
      {"CollectCoin", 6, Engine::Template{"CollectCoin"}, true, false},
      {"CollectKey", 2, Engine::Template{"CollectKey"}, true, false},
      {"CollectText", 2, Engine::Template{"CollectText"}, true, false},
  };
}

std::vector<Engine::Template> EffectModels::ConfettiTemplates() {
  RegisterTemplates();
  std::vector<Engine::Template> out;
  for (const char* name : kConfetti) out.push_back(Engine::Template{name});
  return out;
}

}  // namespace Korvo::Blockhaul
