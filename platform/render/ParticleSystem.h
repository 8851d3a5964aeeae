#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace Engine {

// A value drawn uniformly between min and max for each new particle.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Colour over a particle's life (t from 0 at birth to 1 at death), linear between keys.
// No keys: white.
struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
  static Gradient Fade(const Color& from, const Color& to) { return {{{0, from}, {1, to}}}; }
};

// A multiplier over a particle's life, linear between keys. No keys: 1.
struct Curve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;
  float Evaluate(float t) const;
  static Curve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSpace { World, Local };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position;  // world or local, as the system simulates
  Vector3 velocity;
  Color color;       // start colour
  float size = 1;    // start size
  float rotation = 0;  // degrees about the view axis
  float angularVelocity = 0;
  float age = 0;
  float lifetime = 1;
};

// How a system emits and moves its particles. Directions are in the system's own
// space: cones and points shoot along +z, circles spread in the x–y plane.
struct ParticleSettings {
  float duration = 1.0f;  // length of one emission cycle
  bool looping = false;
  bool playOnAwake = true;  // starts whenever the component is enabled
  float startDelay = 0.0f;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0.0f};
  FloatRange angularVelocity{0.0f};  // degrees per second
  Color startColor = Color::White();
  std::vector<Color> startColors;  // when set, each particle takes one of these at random
  float gravityModifier = 0.0f;    // × 9.81 units/s² downwards
  float drag = 0.0f;               // fraction of speed lost per second
  int maxParticles = 1000;
  ParticleSpace space = ParticleSpace::World;
  bool unscaledTime = false;  // advance with unscaled frame time
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.5f;
  float shapeAngle = 25.0f;  // cone half angle, degrees
  Vector3 shapeBox{1, 1, 1};
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;
  float aspect = 1.0f;  // quad width / height (confetti strips)
  bool tumble = false;  // quads flip as they spin, like paper
  uint32_t randomSeed = 0;  // 0: derived from the component's id
};

// Emits and simulates particles on the CPU (headless runs included); the renderer draws
// them as camera-facing quads with the system's material.
class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  // The start colour (the one setting effects change most).
  void SetStartColor(const Color& c) { settings_.startColor = c; }
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // Starts (or restarts once stopped) emitting from the beginning of a cycle.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, whether playing or not.
  void Emit(int count);
  // Advances by `seconds` of simulated time on top of the normal frame advance, in
  // steps of at most 1/30 s. With restart the system first starts over from time 0.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  // Live particles, or (while playing) more to come.
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float PlaybackTime() const { return time_; }

  // A shared soft round dot, the default particle texture.
  static std::shared_ptr<Image> SoftDotTexture();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Advance(float dt);
  void Step(float dt);
  void Spawn(int count);
  float Random01();
  float Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
  std::vector<ParticleSystem*> Family(bool withChildren) const;

  ParticleSettings settings_;
  std::shared_ptr<Material> material_;
  std::vector<Particle> particles_;
  std::vector<bool> burstFired_;
  float time_ = 0;
  float emitAccumulator_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  uint32_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace Engine
