#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Korvo {

// The storage behind a static service holder. On first use it takes the first loaded
// component implementing `I`; when there is none it makes the silent `Placeholder`. What it
// found or made is kept and not looked up again. Should the found component itself be
// destroyed, the next use looks again rather than call into a dead object (and falls back
// to the placeholder when nothing else is there). Every new runtime starts empty.
template <class I, class Placeholder>
class ServiceHolder {
 public:
  static I& Get() {
    RegisterReset();
    State& s = Instance();
    if (I* found = s.found.Get()) return *found;
    if (s.placeholder) return *s.placeholder;
    if (Engine::Runtime* rt = Engine::Runtime::TryCurrent())
      if (I* component = rt->FindObjectOfType<I>()) {
        s.found = component;
        return *component;
      }
    s.placeholder = std::make_unique<Placeholder>();
    return *s.placeholder;
  }

  // Whether the silent placeholder is serving (no component was found).
  static bool UsesPlaceholder() { return Instance().placeholder != nullptr; }

 private:
  struct State {
    Engine::Ref<I> found;
    std::unique_ptr<Placeholder> placeholder;
  };
  static State& Instance() {
    static State state;
    return state;
  }
  static void RegisterReset() {
    static const bool registered = [] {
      Engine::Runtime::RegisterStaticReset([] {
        Instance().found.Reset();
        Instance().placeholder.reset();
      });
      return true;
    }();
    (void)registered;
  }
};

}  // namespace Korvo
