#pragma once
#include <memory>
#include <string>

namespace Engine {

// What the scheduler needs of the object a routine runs on (a Behaviour): whether a
// routine may start on it now, and a token that tells it when the host is gone.
class RoutineHost {
 public:
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Empty when a routine may start on this host now, else why it may not.
  virtual std::string RoutineStartRefusal() const = 0;
  // Expires when the host is destroyed.
  std::weak_ptr<RoutineHost* const> LifeToken() const { return token_; }

 protected:
  RoutineHost() : token_(std::make_shared<RoutineHost* const>(this)) {}
  virtual ~RoutineHost() = default;

 private:
  std::shared_ptr<RoutineHost* const> token_;
};

}  // namespace Engine
