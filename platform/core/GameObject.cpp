/*
 * Builds scene objects and keeps the counters that tell caches when layers, component lists or
 * active flags have changed. Creation goes through the current Runtime, which owns the object and
 * attaches its Transform first; a component then passes through Attach, which links it and reports
 * it to the runtime, where a behaviour may wake at once.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"

namespace Engine {

namespace {
uint64_t g_layerVersion = 1;
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  ++g_layerVersion;
}

uint64_t GameObject::LayerVersion() { return g_layerVersion; }

void GameObject::NoteComponentsChanged() { ++componentsVersion_; }

void GameObject::NoteOwnComponentsChanged() { componentsStamp_ = ++componentsVersion_; }

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() {
  // Components go first, in reverse order, so none outlives its object.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  GameObject* go = Runtime::Current().NewGameObject(std::move(name), std::move(t));
  if (parent) go->GetTransform()->SetParent(parent, false);
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  NoteOwnComponentsChanged();
  if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
  raw->transform_ = transform_;
  // Comes last because the runtime may run Awake from here, and that code needs the object, the
  // transform and the list entry in place.
  Runtime::Current().OnComponentAttached(*raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, int executionOrder) {
  Component* raw = component.get();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) b->executionOrder_ = executionOrder;
  Attach(std::move(component));
  return raw;
}

bool GameObject::WalkActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (!t->GetGameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag flips; the version bump below then makes the cached answer stale, so the
  // runtime can compare old with new.
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  ++activationVersion_;
  Runtime::Current().OnActiveChanged(*this, was);
}

}  // namespace Engine
