#pragma once
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace Testing {

// A fresh engine on the headless backends for one test: its own runtime, a temporary
// save folder (removed afterwards), the packed data of the source tree, a fixed 1/60 s
// frame and captured log lines.
// A fixture folder of the test sources, given relative to the tests' root folder and found
// through the build, so tests run from any folder. A missing folder throws, which fails
// the test that asked for it with the folder's name.
std::string FixtureFolder(const std::string& relativeToTests);

class TestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestWorld(bool captureLog = true);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Engine::Runtime& Runtime() { return *runtime_; }
  // One frame of the given unscaled length.
  void Frame(float unscaledDelta = kFrame);
  void StepFrames(int frames);
  // As many 1/60 s frames as fit in `seconds` of unscaled time (at least one).
  void Step(float seconds);
  // 1/60 s frames until `done()` holds, for at most `seconds`; whether it came to hold.
  template <class Pred>
  bool StepUntil(Pred done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      StepFrames(1);
    }
    return done();
  }

  void Press(Engine::Vector2 position, int id = 0);
  void Move(Engine::Vector2 position, int id = 0);
  void Release(Engine::Vector2 position, int id = 0);
  // A press at one point, held for `frames` frames, then released there and followed by
  // as many frames again.
  void Tap(Engine::Vector2 position, int frames = 1);

  const std::string& SaveDir() const { return saveDir_; }
  const std::string& DataDir() const { return dataDir_; }
  Engine::LogCapture* Log() { return log_.get(); }

 private:
  std::unique_ptr<Engine::Runtime> runtime_;
  std::unique_ptr<Engine::LogCapture> log_;
  std::string saveDir_;
  std::string dataDir_;
};

}  // namespace Testing
