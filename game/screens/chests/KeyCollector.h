#pragma once
#include <vector>

#include "framework/messaging/ISubscriber.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "game/shared/Messages.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine::UI {
class Image;
}
namespace Korvo::Tweener {
class AnchoredPositionTweener;
}

namespace Korvo::Blockhaul {

// The play screen's row of keys: one lit key per key the player holds, the rest dim.
// A picked-up key lights the next one and slides the row into view for a moment.
class KeyCollector : public UI::UIBaseBehaviour, public Messaging::ISubscriber<KeyMessage> {
 public:
  // How long the row stays slid in after a key.
  static constexpr float kShowTime = 2.0f;

  void SetElements(std::vector<Engine::UI::Image*> images, Tweener::AnchoredPositionTweener* slide);

  void OnReceiveMessage(const KeyMessage& message) override;
  // Lights the first `keys` images (as many as there are at most).
  void ShowKeys(int keys);
  int LitCount() const;

 protected:
  void Awake() override;
  // The keys held from earlier levels show from the start.
  void Start() override;

 private:
  Engine::Routine SlideBack();

  std::vector<Engine::Ref<Engine::UI::Image>> _images;
  Engine::Ref<Tweener::AnchoredPositionTweener> _slide;
  uint64_t _slideGeneration = 0;
};

}  // namespace Korvo::Blockhaul
