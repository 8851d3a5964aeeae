#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/math/Vector2.h"

namespace Engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// One pointer or finger event, in window pixels with the origin at the bottom left.
struct PointerEvent {
  int id = 0;  // 0 = mouse / first finger
  PointerPhase phase = PointerPhase::Began;
  Vector2 position;
};

struct Touch {
  int fingerId = 0;
  PointerPhase phase = PointerPhase::Began;
  Vector2 position;
  Vector2 deltaPosition;
};

enum class Key { Escape, Space, Enter, Backspace, F11, Left, Right, Up, Down, Tab, Other };

// The per-frame pointer, touch and key state. Backends and tests inject events; they
// take effect at the start of the next frame, so every behaviour of a frame sees the same state.
class InputSystem final : public RuntimeSystem {
 public:
  void Inject(const PointerEvent& e);
  void InjectKey(Key key, bool down);
  void InjectText(uint32_t codepoint);
  void OnFrameBegin() override;
  int Priority() const override { return -1000; }

  // Mouse-style view of pointer 0.
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  Vector2 MousePosition() const { return position_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  bool GetKeyDown(Key k) const;
  bool GetKey(Key k) const;
  const std::vector<uint32_t>& TextInput() const { return text_; }

  // With multi-touch off only the first finger (pointer 0) starts touches; presses of the
  // others are dropped as they arrive. On by default.
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool MultiTouchEnabled() const { return multiTouch_; }

  // Every pointer event as the frame takes it in, in order (recording a game as data).
  void SetPointerListener(std::function<void(const PointerEvent&)> listener) { listener_ = std::move(listener); }
  // While a recorded game plays back, pointer events from the window are dropped, so a
  // stray mouse cannot change the replay; the replay itself injects through InjectReplayed.
  void SetLivePointerBlocked(bool blocked) { liveBlocked_ = blocked; }
  bool LivePointerBlocked() const { return liveBlocked_; }
  void InjectReplayed(const PointerEvent& e) { pending_.push_back(e); }

  // The UI marks pointer 0's press as taken; gameplay then ignores it until release.
  void SetPointerCapturedByUI(bool captured) { capturedByUI_ = captured; }
  bool PointerCapturedByUI() const { return capturedByUI_; }

 private:
  std::vector<PointerEvent> pending_;
  std::function<void(const PointerEvent&)> listener_;
  bool liveBlocked_ = false;
  std::vector<std::pair<Key, bool>> pendingKeys_;
  std::vector<uint32_t> pendingText_;
  std::vector<Touch> touches_;
  std::vector<uint32_t> text_;
  Vector2 position_;
  bool held_ = false, down_ = false, up_ = false;
  bool capturedByUI_ = false;
  bool multiTouch_ = true;
  uint32_t keysHeld_ = 0, keysDown_ = 0;
};

// Static shorthand over the current runtime's input system.
class Input {
 public:
  static InputSystem& System() { return Runtime::Current().System<InputSystem>(); }
  static bool GetMouseButton(int b) { return System().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return System().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return System().GetMouseButtonUp(b); }
  static Vector2 MousePosition() { return System().MousePosition(); }
  static int TouchCount() { return System().TouchCount(); }
  static const Touch& GetTouch(int i) { return System().GetTouch(i); }
  static bool GetKeyDown(Key k) { return System().GetKeyDown(k); }
  static bool GetKey(Key k) { return System().GetKey(k); }
  static void Inject(const PointerEvent& e) { System().Inject(e); }
};

}  // namespace Engine
