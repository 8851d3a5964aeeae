/*
 * Keeps a row of key images in step with the player's stored key count, redrawing it on start and
 * on each key message. The message itself is not read, so the count must be stored before the
 * message is sent. A message also plays the slide, and a timed routine brings the row back.
 */
#include "game/screens/chests/KeyCollector.h"

#include <algorithm>

#include "framework/tweener/AnchoredPositionTweener.h"
#include "game/data/PlayerData.h"
#include "game/shared/MessageAggregator.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

namespace {
const Engine::Color kLit = Engine::Color::White();
const Engine::Color kDim{0, 0, 0, 0.1f};
}  // namespace

void KeyCollector::SetElements(std::vector<Engine::UI::Image*> images, Tweener::AnchoredPositionTweener* slide) {
  _images.clear();
  for (Engine::UI::Image* image : images) _images.emplace_back(image);
  _slide = slide;
}

void KeyCollector::Awake() {
  UIBaseBehaviour::Awake();
  MessageAggregator::Instance().Subscribe(this);
}

void KeyCollector::Start() {
  UIBaseBehaviour::Start();
  ShowKeys(PlayerData::Collected().Key());
}

void KeyCollector::OnReceiveMessage(const KeyMessage&) {
  ShowKeys(PlayerData::Collected().Key());
  if (Tweener::AnchoredPositionTweener* slide = _slide.Get()) {
    slide->Play();
    StartCoroutine(SlideBack());
  }
}

Engine::Routine KeyCollector::SlideBack() {
  // Only the newest routine may slide the row back. With messages at 0 s and 1.5 s, the first
  // routine wakes at 2 s, finds 2 instead of its own 1 and stops; the row goes back at 3.5 s.
  const uint64_t generation = ++_slideGeneration;
  co_await Engine::Wait::Seconds(kShowTime);
  if (generation != _slideGeneration) co_return;
  if (Tweener::AnchoredPositionTweener* slide = _slide.Get()) slide->Back();
}

void KeyCollector::ShowKeys(int keys) {
  const int n = std::clamp(keys, 0, static_cast<int>(_images.size()));
  for (size_t i = 0; i < _images.size(); ++i)
    if (Engine::UI::Image* image = _images[i].Get()) image->SetColor(static_cast<int>(i) < n ? kLit : kDim);
}

int KeyCollector::LitCount() const {
  int lit = 0;
  // Counts from the images' colours, not the stored keys: 0.5 lies between the dim alpha of 0.1
  // and the opaque lit colour.
  for (const auto& ref : _images)
    if (Engine::UI::Image* image = ref.Get(); image && image->GetColor().a > 0.5f) ++lit;
  return lit;
}

}  // namespace Korvo::Blockhaul
