/*
 * Turns a running clock into repeatable shake offsets. Each axis samples smooth noise at its own
 * rate and seed, so the axes do not move in step, and reading an offset twice without advancing
 * the clock gives the same value.
 */
#include "platform/camera/CameraNoise.h"

#include <cmath>

namespace Engine {

namespace {
float Hash(int32_t i, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(i) * 0x27d4eb2du ^ seed * 0x165667b1u;
  h ^= h >> 15;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}
}  // namespace

float CameraNoise::Noise1D(float t, uint32_t seed) {
  float fl = std::floor(t);
  int32_t i = static_cast<int32_t>(fl);
  float f = t - fl;
  // Smoothstep has zero slope at both ends, so neighbouring segments join without a jerk: t = 2.5
  // gives u = 0.5, the mean of the hashes of 2 and 3.
  float u = f * f * (3.0f - 2.0f * f);
  return Hash(i, seed) * (1.0f - u) + Hash(i + 1, seed) * u;
}

Vector3 CameraNoise::PositionOffset() const {
  if (amplitudeGain_ == 0.0f) return {};
  return Vector3{Noise1D(time_, seed_ * 7 + 1) * positionAmplitude_.x, Noise1D(time_ * 1.13f, seed_ * 7 + 2) * positionAmplitude_.y,
                 Noise1D(time_ * 0.87f, seed_ * 7 + 3) * positionAmplitude_.z} *
         amplitudeGain_;
}

Vector3 CameraNoise::RotationOffset() const {
  if (amplitudeGain_ == 0.0f) return {};
  return Vector3{Noise1D(time_ * 1.07f, seed_ * 7 + 4) * rotationAmplitude_.x, Noise1D(time_ * 0.93f, seed_ * 7 + 5) * rotationAmplitude_.y,
                 Noise1D(time_ * 1.21f, seed_ * 7 + 6) * rotationAmplitude_.z} *
         amplitudeGain_;
}

}  // namespace Engine
