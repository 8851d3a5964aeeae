#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Engine {

// Smooth pseudo-random shake added to a virtual camera's pose: amplitude (world units
// and degrees) and frequency (per second) scaled by their gains. A gain of 0 is still.
class CameraNoise : public Behaviour {
 public:
  CameraNoise() : Behaviour(false) {}

  float AmplitudeGain() const { return amplitudeGain_; }
  void SetAmplitudeGain(float g) { amplitudeGain_ = g; }
  float FrequencyGain() const { return frequencyGain_; }
  void SetFrequencyGain(float g) { frequencyGain_ = g; }
  Vector3 PositionAmplitude() const { return positionAmplitude_; }
  void SetPositionAmplitude(const Vector3& a) { positionAmplitude_ = a; }
  Vector3 RotationAmplitude() const { return rotationAmplitude_; }
  void SetRotationAmplitude(const Vector3& a) { rotationAmplitude_ = a; }
  float Frequency() const { return frequency_; }
  void SetFrequency(float f) { frequency_ = f; }
  void SetSeed(uint32_t seed) { seed_ = seed; }

  void Advance(float dt) { time_ += dt * frequency_ * frequencyGain_; }
  // Offsets for the current time, already scaled by the amplitude gain.
  Vector3 PositionOffset() const;
  Vector3 RotationOffset() const;  // Euler degrees

  // Smooth value noise in [-1, 1].
  static float Noise1D(float t, uint32_t seed);

 private:
  float amplitudeGain_ = 0.0f;
  float frequencyGain_ = 1.0f;
  Vector3 positionAmplitude_{0.15f, 0.15f, 0.05f};
  Vector3 rotationAmplitude_{0.8f, 0.8f, 0.5f};
  float frequency_ = 8.0f;
  float time_ = 0.0f;
  uint32_t seed_ = 1;
};

}  // namespace Engine
