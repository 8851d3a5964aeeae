/*
 * Configures particle systems, advances them by world frames, by Simulate or both, and checks
 * particle counts, motion, playback state and the quads handed to the renderer. Play starts timed
 * emission from bursts and rate, while Emit adds particles directly without it. A system counts as
 * alive while it or, by default, a child still has particles, even after emission has ended.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Builds each system with automatic start and steady emission switched off, so the particles in a
// test come only from what that test sets up or calls.
class Particles : public ::testing::Test {
 protected:
  // A system that the test configures before it starts (play-on-awake off).
  ParticleSystem* Make(const std::function<void(ParticleSettings&)>& setup, GameObject* parent = nullptr) {
    auto* go = GameObject::Create("Effect", parent ? parent->GetTransform() : nullptr);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Settings().playOnAwake = false;
    ps->Settings().rateOverTime = 0;
    // Runs last so that a test can override the two defaults above, as the rate tests do.
    setup(ps->Settings());
    return ps;
  }
  Testing::TestWorld world;
};

TEST_F(Particles, BurstsAndRatesEmitTheRightCounts) {
  auto* burst = Make([](ParticleSettings& s) {
    s.bursts = {{0, 12}, {0.5f, 5}};
    s.startLifetime = 5;
    s.duration = 2;
  });
  auto* rate = Make([](ParticleSettings& s) {
    s.rateOverTime = 20;
    s.startLifetime = 5;
    s.duration = 1;
  });
  burst->Play();
  rate->Play();
  world.StepFrames(1);
  EXPECT_EQ(burst->ParticleCount(), 12);
  // Passes the second burst at 0.5 s: 12 + 5 = 17, and with a lifetime of 5 s none of the first
  // has died.
  world.Step(0.5f);
  EXPECT_EQ(burst->ParticleCount(), 17);
  world.Step(1.0f);
  // Emission stops with the cycle: 20 per second for one second.
  EXPECT_EQ(rate->ParticleCount(), 20);
  EXPECT_FALSE(rate->IsEmitting());
  EXPECT_TRUE(rate->IsAlive()) << "its particles still live";
}

// Pooled effects return once their particles are dead: IsAlive must turn false as soon
// as the last particle's lifetime is over, not before.
TEST_F(Particles, AreAliveExactlyAsLongAsTheirParticles) {
  auto* ps = Make([](ParticleSettings& s) {
    s.bursts = {{0, 10}};
    s.startLifetime = 1.2f;
    s.duration = 0.1f;
  });
  ps->Play();
  // The burst is born at 0 and lives 1.2 s, so it is whole at 1.0 s and gone at 1.25 s, long after
  // emission ended at 0.1 s.
  world.Step(1.0f);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 10);
  world.Step(0.25f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, LoopingKeepsEmittingUntilStopped) {
  auto* ps = Make([](ParticleSettings& s) {
    s.looping = true;
    s.duration = 0.5f;
    s.bursts = {{0.1f, 3}};
    s.startLifetime = 0.3f;
  });
  ps->Play();
  // Bursts fall at 0.1, 0.6, 1.1, 1.6 and 2.1 s. With a lifetime of 0.3 s the fourth is dead by
  // 1.9 s, so the particles seen here come from the fifth.
  world.Step(2.2f);  // the fifth cycle's burst has just happened
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_GT(ps->ParticleCount(), 0);
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive()) << "stopping lets the live particles finish";
  // Longer than the 0.3 s lifetime, so every particle left by the plain Stop has run out.
  world.Step(0.4f);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  world.Step(0.2f);
  // The burst at 0.1 s still has about 0.2 s to live, so only the clearing can end it at once.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, FollowGravitySpeedAndDrag) {
  auto* ps = Make([](ParticleSettings& s) {
    s.shape = ParticleShape::Point;
    s.startSpeed = 4;
    s.gravityModifier = 1;
    s.startLifetime = 10;
  });
  ps->GetTransform()->SetEulerAngles({-90, 0, 0});  // +z turned to point up
  ps->Emit(1);
  // The last argument must be false: a restart would start over and lose the particle just emitted
  // by hand.
  ps->Simulate(0.5f, true, false);
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Particle& p = ps->Particles()[0];
  // Thrown up at 4 units/s: v = 4 − 9.81 t, stepped in 1/30 s steps.
  EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.5f, 1e-3f);
  // The exact height is 2 − 1.226 ≈ 0.774. Stepping at 1/30 s may miss it by about 9.81 × 0.5 / 60
  // ≈ 0.08, hence the wide tolerance.
  EXPECT_NEAR(p.position.y, 4 * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(p.position.x, 0, 1e-4f);

  auto* slowed = Make([](ParticleSettings& s) {
    s.shape = ParticleShape::Point;
    s.startSpeed = 10;
    s.drag = 1;
    s.startLifetime = 10;
  });
  slowed->Emit(1);
  slowed->Simulate(1.0f, true, false);
  // Drag 1 for one second leaves about 10 · e^-1 ≈ 3.7, just under the limit of 4.
  EXPECT_LT(slowed->Particles()[0].velocity.Magnitude(), 10 * 0.4f);
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereBorn) {
  auto setup = [](ParticleSettings& s) {
    s.shape = ParticleShape::Point;
    s.startSpeed = 0;
    s.startLifetime = 5;
  };
  // Hides the fixture's world member for the rest of this test.
  auto* world = Make(setup);
  auto* local = Make([&](ParticleSettings& s) {
    setup(s);
    s.space = ParticleSpace::Local;
  });
  for (auto* ps : {world, local}) {
    ps->GetTransform()->SetPosition({1, 2, 3});
    ps->Emit(1);
    // Moves the emitter after the birth; a world-space particle keeps (1, 2, 3), while a local one
    // stores its offset from the emitter, still zero.
    ps->GetTransform()->SetPosition({10, 0, 0});
  }
  EXPECT_EQ(world->Particles()[0].position, (Vector3{1, 2, 3}));
  EXPECT_EQ(local->Particles()[0].position, Vector3::Zero()) << "local particles move with the emitter";
}

// The unscaled-time helper of the effects adds Simulate(unscaled dt, children, no restart)
// on top of the normal scaled advance: at time scale 0.5 the effect runs 1.5 times as fast.
TEST_F(Particles, SimulateWithoutRestartAddsToTheNormalAdvance) {
  auto make = [&] {
    return Make([](ParticleSettings& s) {
      s.duration = 10;
      s.rateOverTime = 100;
      s.startLifetime = 20;
    });
  };
  auto* plain = make();
  auto* boosted = make();
  plain->Play();
  boosted->Play();
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    // Adds a full unscaled second over the 60 frames to the half second of scaled time, giving 1.5
    // s against 0.5 s.
    boosted->Simulate(Time::UnscaledDeltaTime(), true, false);
  }
  EXPECT_NEAR(plain->PlaybackTime(), 0.5f, 1e-3f);
  EXPECT_NEAR(boosted->PlaybackTime(), 1.5f, 1e-3f);
  // At 100 per second that is about 150 particles against 50; none dies within the 20 s lifetime,
  // and the tolerance absorbs rounding at the ends.
  EXPECT_NEAR(boosted->ParticleCount(), 3 * plain->ParticleCount(), 2);

  Time::SetTimeScale(0);
  world.StepFrames(30);
  EXPECT_NEAR(plain->PlaybackTime(), 0.5f, 1e-3f) << "paused with the game";
}

TEST_F(Particles, SimulateWithRestartStartsOver) {
  auto* ps = Make([](ParticleSettings& s) {
    s.bursts = {{0, 4}, {1, 4}};
    s.startLifetime = 10;
    s.duration = 3;
  });
  ps->Play();
  world.Step(2.0f);
  ASSERT_EQ(ps->ParticleCount(), 8);
  // Restarts by default: the 8 old particles are dropped and the first 0.5 s replayed, which
  // reaches the burst at 0 but not the one at 1 s.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_NEAR(ps->PlaybackTime(), 0.5f, 1e-4f);
}

TEST_F(Particles, ChildrenFollowPlayStopAndAliveQueries) {
  auto* parent = Make([](ParticleSettings& s) { s.duration = 0.1f; });
  auto* child = Make(
      [](ParticleSettings& s) {
        s.bursts = {{0, 3}};
        s.startLifetime = 2;
        s.duration = 0.1f;
      },
      parent->GetGameObject());
  // Only the parent is told to play. It has no rate or bursts of its own, so the child's 3
  // particles prove that the call was passed down.
  parent->Play();
  world.Step(0.5f);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_EQ(child->ParticleCount(), 3);
  EXPECT_TRUE(parent->IsAlive()) << "a child's particles keep the family alive";
  EXPECT_FALSE(parent->IsAlive(false));
  // Clears the children as well, otherwise the child's particles, with a lifetime of 2 s, would
  // keep the parent alive.
  parent->Clear();
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(Particles, PlayOnAwakeStartsAgainOnEveryEnable) {
  auto* go = GameObject::Create("Pooled");
  // Inactive before the component is added, so the settings below are in place when enabling
  // starts playback.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Settings().rateOverTime = 0;
  ps->Settings().bursts = {{0, 6}};
  ps->Settings().startLifetime = 0.2f;
  ps->Settings().duration = 0.1f;
  go->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 6);
  world.Step(0.5f);
  EXPECT_FALSE(ps->IsAlive());
  go->SetActive(false);
  go->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 6);
}

TEST_F(Particles, StartColoursSizesAndLimits) {
  auto* ps = Make([](ParticleSettings& s) {
    s.startColors = {Color::Red(), Color::Blue()};
    s.startSize = {0.1f, 0.3f};
    s.maxParticles = 50;
    s.startLifetime = 5;
    // A fixed seed makes the random colours and sizes repeat from run to run.
    s.randomSeed = 7;
  });
  // Asks for more than maxParticles; the surplus 30 are not created.
  ps->Emit(80);
  EXPECT_EQ(ps->ParticleCount(), 50);
  int reds = 0;
  for (const Particle& p : ps->Particles()) {
    EXPECT_TRUE(p.color == Color::Red() || p.color == Color::Blue());
    reds += p.color == Color::Red();
    EXPECT_GE(p.size, 0.1f);
    EXPECT_LE(p.size, 0.3f);
  }
  // An even pick gives about 25 reds in 50; the wide band only rules out a choice that strongly
  // favours one colour.
  EXPECT_GT(reds, 10);
  EXPECT_LT(reds, 40);
}

TEST_F(Particles, OverLifetimeCurvesInterpolate) {
  Gradient g{{{0, Color::Black()}, {0.5f, Color::White()}, {1, Color{1, 0, 0, 0}}}};
  EXPECT_EQ(g.Evaluate(-1), Color::Black());
  // Halfway between the keys at 0 and 0.5, so black and white mix to 0.5. Alpha is interpolated in
  // the same way, as the next check shows; times outside 0 to 1 take the nearest end key.
  EXPECT_EQ(g.Evaluate(0.25f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(g.Evaluate(0.75f), (Color{1, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(g.Evaluate(2), (Color{1, 0, 0, 0}));
  EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
  Curve c = Curve::Linear(2, 0);
  // 2 + (0 − 2) × 0.25 = 1.5.
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.7f), 1.0f);
}

TEST_F(Particles, AreDrawnAsCameraFacingQuadsHeadless) {
  auto* cam = GameObject::Create("Camera");
  cam->GetTransform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto* ps = Make([](ParticleSettings& s) {
    s.startSpeed = 0;
    s.startLifetime = 5;
    s.startSize = 2;
    s.shape = ParticleShape::Point;
  });
  ps->Emit(3);
  world.StepFrames(1);
  const auto& render = world.Runtime().System<RenderSystem>();
  EXPECT_EQ(render.Stats().particles, 3);
  const RenderFrame& f = render.LastFrame();
  // Four vertices per particle, 3 × 4 = 12, and two triangles each give the 18 indices, all in a
  // single draw.
  ASSERT_EQ(f.dynamicVertices.size(), 12u);
  // Each quad is 2 × 2 and faces the camera (constant z).
  EXPECT_NEAR(f.dynamicVertices[1].position.x - f.dynamicVertices[0].position.x, 2, 1e-4f);
  EXPECT_NEAR(f.dynamicVertices[2].position.y - f.dynamicVertices[1].position.y, 2, 1e-4f);
  EXPECT_NEAR(f.dynamicVertices[2].position.z, f.dynamicVertices[0].position.z, 1e-5f);
  ASSERT_EQ(f.dynamic.size(), 1u);
  EXPECT_EQ(f.dynamic[0].indexCount, 18u);
}

}  // namespace
