/*
 * Runs particle effects in a simulated world and checks when they appear, move and vanish. Pooled
 * bursts are created by name through the particle manager and go back to the pool at a periodic
 * check, while confetti destroys itself. Time is stepped by hand, so the checks sit just before
 * and after the moments at which something should happen. The last test changes the global time
 * scale to compare an ordinary effect with one that runs on unscaled time.
 */
#include <gtest/gtest.h>

#include "framework/pool/PoolManager.h"
#include "game/items/effects/ConfettiManager.h"
#include "game/items/effects/ParticleCreator.h"
#include "game/items/effects/ParticleManager.h"
#include "game/items/effects/ParticlePooledItem.h"
#include "game/items/effects/UnscaledTimeParticle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

// One burst whose particles live exactly `life` seconds.
Engine::GameObject* TimedBurst(float life) {
  auto* go = Engine::GameObject::Create("TimedBurst");
  auto* ps = go->AddComponent<Engine::ParticleSystem>();
  Engine::ParticleSettings& s = ps->Settings();
  // With no looping and no steady emission, the five particles at time 0 are the whole effect.
  // They share one lifetime, so the last one dies at `life` seconds.
  s.duration = 0.05f;
  s.looping = false;
  s.startLifetime = {life};
  s.rateOverTime = 0;
  s.bursts = {{0.0f, 5}};
  go->AddComponent<ParticlePooledItem>();
  return go;
}

}  // namespace

TEST(Effects, APooledBurstGoesBackAtTheFirstCheckAfterItsLastParticleDied) {
  ::Testing::TestWorld world;
  Engine::Templates::Register("TimedBurst", [] { return TimedBurst(1.2f); });
  world.Runtime().BeginConstruction();
  auto* go = Engine::GameObject::Create("Effects");
  // The item list is set before construction ends and the first frame runs, so the pool can
  // already serve Create afterwards.
  go->AddComponent<Korvo::PoolManager>()->SetItems({{"TimedBurst", 1, Engine::Template{"TimedBurst"}, true, false}});
  auto* particles = go->AddComponent<ParticleManager>();
  world.Runtime().EndConstruction();
  world.StepFrames(1);

  Engine::GameObject* burst = particles->Create("TimedBurst", Vector3(0, 1, 5));
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->GetTransform()->Position(), Vector3(0, 1, 5));
  // 1.3 s lies between the death of the particles at 1.2 s and the check at 1.5 s; the next step,
  // to about 1.55 s, passes that check.
  world.Step(1.3f);
  EXPECT_EQ(burst->GetComponent<Engine::ParticleSystem>()->ParticleCount(), 0) << "all dead by 1.2 s";
  EXPECT_TRUE(burst->ActiveSelf()) << "not yet checked";
  world.Step(0.25f);
  EXPECT_FALSE(burst->ActiveSelf()) << "taken back at the 1.5 s check";
  // The same pointer shows that the returned object was reused and no new one was built.
  EXPECT_EQ(particles->Create("TimedBurst", Vector3::Zero()), burst) << "and handed out again";
  EXPECT_EQ(particles->Create("NoSuchEffect", Vector3::Zero()), nullptr);
  // The template was registered under a global name, so it is taken out again for the tests that
  // follow.
  Engine::Templates::Unregister("TimedBurst");
}

TEST(Effects, TheGamesEffectsAndConfettiKinds) {
  ::Testing::TestWorld world;
  ParticleManager* particles = ParticleManager::CreateDefault();
  Korvo::ConfettiManager* confetti = Korvo::ConfettiManager::CreateDefault();
  world.StepFrames(1);
  for (const char* id : {"CollectCoin", "CollectKey", "CollectText"})
    EXPECT_NE(particles->Create(id, Vector3::Zero()), nullptr) << id;

  ASSERT_EQ(confetti->Items().size(), 4u);
  // Kinds are numbered from 0, so with four items 3 is the last valid one.
  EXPECT_EQ(confetti->Play(4), nullptr) << "no fifth kind";
  Korvo::Confetti* star = confetti->Play(0, Vector3(0, 3, 0));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetTransform()->Position(), Vector3(0, 3, 0));
  world.StepFrames(2);
  EXPECT_GT(star->Particle()->ParticleCount(), 20) << "bursts when made";
  // The raw pointer dangles once the confetti is destroyed; the Ref turns false instead and can
  // still be asked.
  Engine::Ref<Korvo::Confetti> ref(star);
  world.Step(4.0f);
  EXPECT_FALSE(ref) << "removes itself when the paper has settled";

  Engine::Transform* parent = Engine::GameObject::Create("Track")->GetTransform();
  parent->SetPosition(Vector3(10, 0, 0));
  Engine::ParticleSystem* snow = ParticleCreator::Create("Snow", Vector3(0, 5, 0), Engine::Color(0.8f, 0.9f, 1.0f), parent);
  ASSERT_NE(snow, nullptr);
  // The given position is local to the parent: (10, 0, 0) + (0, 5, 0).
  EXPECT_EQ(snow->GetTransform()->Position(), Vector3(10, 5, 0));
  EXPECT_EQ(snow->Settings().startColor, Engine::Color(0.8f, 0.9f, 1.0f));
  EXPECT_NE(ParticleCreator::Create("Smoke", Vector3::Zero()), nullptr);
  EXPECT_EQ(ParticleCreator::Create("NoSuchEffect", Vector3::Zero()), nullptr);
}

TEST(Effects, AnUnscaledEffectKeepsMovingInSlowMotionAndWhilePaused) {
  ::Testing::TestWorld world;
  auto make = [](bool unscaled) {
    auto* go = Engine::GameObject::Create("Effect");
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    // Far longer than the time stepped below, so the playback time does not wrap and differences
    // can be read directly.
    ps->Settings().duration = 100.0f;
    ps->Settings().looping = true;
    if (unscaled) go->AddComponent<Korvo::UnscaledTimeParticle>();
    return ps;
  };
  Engine::ParticleSystem* plain = make(false);
  Engine::ParticleSystem* kept = make(true);
  world.StepFrames(1);
  // Taken after the first frame, so what start-up added to the playback time drops out of the
  // differences.
  const float p0 = plain->PlaybackTime(), k0 = kept->PlaybackTime();
  Engine::Time::SetTimeScale(0.5f);
  // Sixty frames are one second of real time: at scale 0.5 the plain effect advances 0.5 s and the
  // unscaled one 1.5 s.
  world.StepFrames(60);
  EXPECT_NEAR(plain->PlaybackTime() - p0, 0.5f, 0.02f);
  EXPECT_NEAR(kept->PlaybackTime() - k0, 1.5f, 0.03f) << "1.5 times full speed at half speed";
  Engine::Time::SetTimeScale(0.0f);
  const float k1 = kept->PlaybackTime();
  world.StepFrames(30);
  EXPECT_NEAR(kept->PlaybackTime() - k1, 0.5f, 0.02f) << "normal speed while paused";
  // The scale is global state, so it is put back to normal before the test ends.
  Engine::Time::SetTimeScale(1.0f);
}
