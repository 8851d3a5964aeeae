#pragma once

namespace Korvo {

// The prompt that asks the player to rate the game.
class IRateUsService {
 public:
  virtual ~IRateUsService() = default;
  virtual bool IsAppRated() = 0;
  virtual void Initialize() = 0;
  virtual void Show() = 0;
};

}  // namespace Korvo
