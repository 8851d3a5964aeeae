#pragma once

namespace Korvo::Blockhaul {

template <class TView = void>
class IState;

// One full-screen mode of the HUD: begun when it becomes current, ended when replaced.
template <>
class IState<void> {
 public:
  virtual ~IState() = default;
  virtual void Begin() = 0;
  virtual void End() = 0;
};

// A state that drives one screen, its view.
template <class TView>
class IState : public virtual IState<> {
 public:
  virtual TView* View() = 0;
};

}  // namespace Korvo::Blockhaul
