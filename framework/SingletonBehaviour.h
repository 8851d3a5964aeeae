#pragma once
#include <mutex>
#include <string>

#include "framework/BaseBehaviour.h"
#include "framework/TypeName.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Korvo {

// A component of which the game wants one, found or made on first use.
//
// Instance looks for the first loaded T; when there is none it makes an object named
// "(singleton) <qualified name of T>" with a T on it. The one found or made survives scene
// loads, unless two or more T already exist, in which case the first is used as it is.
// Once a T is destroyed, Instance answers null for T for the rest of the process (a new
// runtime, as every test makes, starts fresh).
//
// Subclasses that define their own destroy step call SingletonBehaviour<T>::OnDestroy().
template <class T>
class SingletonBehaviour : public BaseBehaviour {
 public:
  static T* Instance() {
    RegisterReset();
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) _instance = Engine::FindObjectOfType<T>();
    // Once the instance survives scene loads there is nothing left to decide, which keeps
    // the common call free of a scene scan.
    if (_instance && Engine::Runtime::Current().IsDontDestroyOnLoad(_instance->GetGameObject())) return _instance.Get();
    if (Engine::FindObjectsOfType<T>().size() < 2) {
      if (!_instance) {
        Engine::GameObject* go = Engine::GameObject::Create(std::string("(singleton) ") + std::string(QualifiedTypeName<T>()));
        _instance = go->AddComponent<T>();
        Engine::DontDestroyOnLoad(go);
      } else {
        Engine::DontDestroyOnLoad(_instance->GetGameObject());
      }
    }
    return _instance.Get();
  }

  // True once a T was destroyed in this process.
  static bool ApplicationIsQuitting() { return applicationIsQuitting; }

 protected:
  SingletonBehaviour() { RegisterReset(); }

  void OnDestroy() override {
    BaseBehaviour::OnDestroy();
    applicationIsQuitting = true;
  }

 private:
  static void RegisterReset() {
    static const bool registered = [] {
      Engine::Runtime::RegisterStaticReset([] {
        _instance.Reset();
        applicationIsQuitting = false;
      });
      return true;
    }();
    (void)registered;
  }

  static inline Engine::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};

}  // namespace Korvo
