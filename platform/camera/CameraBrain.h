#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Engine {

class TargetGroup;

// Sits on the real camera: shows the live virtual camera (enabled, highest priority, the
// most recent on a tie), blending position, rotation and field of view over BlendTime
// seconds (ease in-out) when the live camera changes.
class CameraBrain : public Behaviour {
 public:
  CameraBrain() : Behaviour(false) {}

  float BlendTime() const { return blendTime_; }
  void SetBlendTime(float s) { blendTime_ = s; }
  // Blends and damping run on unscaled time so that slow motion does not drag them.
  bool IgnoreTimeScale() const { return ignoreTimeScale_; }
  void SetIgnoreTimeScale(bool v) { ignoreTimeScale_ = v; }

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blendFrom_.has_value(); }
  const CameraState& Output() const { return output_; }

  // The frame's work (the camera system calls it after LateUpdate).
  void ManualUpdate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCamera* ChooseLive() const;
  Ref<VirtualCamera> live_;
  std::optional<CameraState> blendFrom_;
  float blendElapsed_ = 0.0f;
  float blendTime_ = 1.0f;
  bool ignoreTimeScale_ = true;
  CameraState output_;
};

// Runs every camera brain after the frame's motion (after LateUpdate and tweens), and
// keeps the enabled cameras and groups so that no frame has to search the scene.
class CameraSystem final : public RuntimeSystem {
 public:
  void OnLateFrame() override;
  int Priority() const override { return 100; }

  template <class T>
  static void Register(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Unregister(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
  std::vector<VirtualCamera*> cameras;
  std::vector<CameraBrain*> brains;
  std::vector<TargetGroup*> groups;
};

}  // namespace Engine
