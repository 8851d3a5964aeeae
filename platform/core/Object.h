#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared by an object and every Ref to it; cleared when the object is really destroyed.
struct LifeToken {
  Object* object = nullptr;
};

// Base of GameObject and Component: a name, an instance id and a life token.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t InstanceId() const { return id_; }
  // True from the Destroy call until the object is gone at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  // Deferred to the end of the frame; after that every Ref to the object tests false.
  static void Destroy(Object* obj);
  // Destroys at once (editor-style tooling and teardown; game code uses Destroy).
  static void DestroyImmediate(Object* obj);

 protected:
  explicit Object(std::string name);

 private:
  friend class Runtime;
  std::string name_;
  uint64_t id_;
  bool destroyPending_ = false;
  std::shared_ptr<LifeToken> life_;
};

// True when the pointer is set and its object has not been destroyed (or is being destroyed).
inline bool IsAlive(const Object* o) { return o != nullptr && !o->IsDestroyPending(); }

}  // namespace Engine
