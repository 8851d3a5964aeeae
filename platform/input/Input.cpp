/*
 * Injected events wait in queues until OnFrameBegin folds them into the state the getters report.
 * It clears the one-frame flags first, then applies pointer events in arrival order, then keys.
 * Pointer 0 feeds both the touch list and the mouse-style state.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace Engine {

void InputSystem::Inject(const PointerEvent& e) {
  if (!liveBlocked_) pending_.push_back(e);
}
void InputSystem::InjectKey(Key key, bool down) { pendingKeys_.emplace_back(key, down); }
void InputSystem::InjectText(uint32_t codepoint) { pendingText_.push_back(codepoint); }

bool InputSystem::GetKeyDown(Key k) const { return (keysDown_ >> static_cast<int>(k)) & 1u; }
bool InputSystem::GetKey(Key k) const { return (keysHeld_ >> static_cast<int>(k)) & 1u; }

void InputSystem::OnFrameBegin() {
  down_ = up_ = false;
  keysDown_ = 0;
  // The swap leaves last frame's text in the queue, so the clear below must follow it.
  text_.swap(pendingText_);
  pendingText_.clear();
  // Ended touches disappear a frame after they were reported; the rest become stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == PointerPhase::Ended || t.phase == PointerPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = PointerPhase::Stationary;
    t.deltaPosition = {};
  }
  // Tested before this frame's events, so a capture still holds in the frame that reports the
  // release and drops one frame later.
  if (!held_) capturedByUI_ = false;
  for (const PointerEvent& e : pending_) {
    if (listener_) listener_(e);
    // Fingers already down when multi-touch went off still move and lift normally.
    if (!multiTouch_ && e.id != 0 && e.phase == PointerPhase::Began) continue;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (e.phase == PointerPhase::Began) {
      if (it == touches_.end()) touches_.push_back({e.id, PointerPhase::Began, e.position, {}});
      else {
        it->phase = PointerPhase::Began;
        it->position = e.position;
      }
    } else if (it != touches_.end()) {
      // Several moves in one frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // A touch that began this frame stays Began when it also moves, so the press is not lost.
      if (e.phase == PointerPhase::Moved && it->phase != PointerPhase::Began) it->phase = PointerPhase::Moved;
      if (e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled) it->phase = e.phase;
    }
    if (e.id == 0) {
      position_ = e.position;
      if (e.phase == PointerPhase::Began) {
        held_ = true;
        down_ = true;
      } else if (e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled) {
        if (held_) up_ = true;
        held_ = false;
      }
    }
  }
  pending_.clear();
  for (auto [k, isDown] : pendingKeys_) {
    uint32_t bit = 1u << static_cast<int>(k);
    if (isDown) {
      // A repeated down for a held key is no new press. Down and up within one frame still leave
      // the keysDown_ bit set.
      if (!(keysHeld_ & bit)) keysDown_ |= bit;
      keysHeld_ |= bit;
    } else {
      keysHeld_ &= ~bit;
    }
  }
  pendingKeys_.clear();
}

}  // namespace Engine
