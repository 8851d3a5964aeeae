#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "framework/ui/UIBaseBehaviour.h"
#include "game/shared/IState.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

class IWrapper;

namespace Detail {
// "Korvo.Blockhaul.HUDPlayState" for the run-time class of a state.
std::string StateFullName(const std::type_info& type);
}  // namespace Detail

// The base of every HUD state: ties the state to its screen (its view) and to the service
// locator it was made with. Beginning shows the view, ending hides it; the hooks
// RegisteredEvents / UnregisteredEvents subscribe and unsubscribe exactly the state's
// handlers, OnActivated does the visible work of entering and leaving.
template <class TView>
class State : public IState<TView> {
 public:
  explicit State(IWrapper* manager) : Manager(manager) {}
  ~State() override = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The first loaded screen of class TView, hidden ones included; found once and held.
  // No such screen is a setup error that names the state.
  TView* View() override {
    if (TView* view = _view.Get()) return view;
    TView* found = Engine::FindObjectOfType<TView>(true);
    if (!found)
      throw std::logic_error(Detail::StateFullName(typeid(*this)) + ".View is not null. It must be in StateManager.");
    _view = found;
    return found;
  }

  void Begin() override { Activated(true); }
  void End() override { Activated(false); }

  virtual void OnActivated(bool activated) { (void)activated; }
  virtual void RegisteredEvents() {}
  virtual void UnregisteredEvents() {}

 protected:
  void Activated(bool activated) {
    if (activated) {
      // Found before anything is subscribed, so a missing screen leaves nothing behind.
      TView* view = View();
      RegisteredEvents();
      view->SetVisibility(true);
    } else {
      UnregisteredEvents();
      // Only a view this state found can be hidden; one already destroyed needs nothing.
      if (TView* view = _view.Get()) view->SetVisibility(false);
    }
    OnActivated(activated);
  }

  IWrapper* Manager;

 private:
  Engine::Ref<TView> _view;
};

}  // namespace Korvo::Blockhaul
