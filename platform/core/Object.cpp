/*
 * Gives each object a process-wide unique id and a life token that Ref handles watch, and passes
 * destruction to the running Runtime; without one, the destroy calls do nothing.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Runtime.h"

namespace Engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId++), life_(std::make_shared<LifeToken>()) {
  life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

void Object::Destroy(Object* obj) {
  if (!obj) return;
  if (Runtime* rt = Runtime::TryCurrent()) rt->QueueDestroy(*obj);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (Runtime* rt = Runtime::TryCurrent()) rt->DestroyNow(*obj);
}

}  // namespace Engine
