/*
 * Sets up and drives a headless engine for one test. The constructor fixes the save folder, data
 * folder, display and clock settings before it makes the runtime, and from then on frames run only
 * when a test steps them. Press, Move and Release inject an event without stepping a frame, while
 * Tap adds the frames itself.
 */
#include "support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Templates.h"
#include "platform/time/Time.h"

namespace Testing {

namespace {
std::string MakeTempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    // A name that is already taken makes create_directory return false, so the loop draws another
    // number instead of sharing a folder.
    auto p = base / ("blockhaul-test-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) return p.string();
  }
  throw std::runtime_error("cannot make a temporary save folder");
}
}  // namespace

std::string FixtureFolder(const std::string& relativeToTests) {
  std::filesystem::path dir = std::filesystem::path(BLOCKHAUL_TEST_SOURCE_DIR) / relativeToTests;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    throw std::runtime_error("missing test fixture folder " + dir.string());
  return dir.string();
}

TestWorld::TestWorld(bool captureLog) {
  if (captureLog) log_ = std::make_unique<Engine::LogCapture>();
  const char* env = std::getenv("BLOCKHAUL_DATA_DIR");
  // A variable that is set but empty counts as unset.
  dataDir_ = env && *env ? env : BLOCKHAUL_SOURCE_DATA_DIR;
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir_, ec))
    throw std::runtime_error("missing game data folder " + dataDir_ + " (BLOCKHAUL_DATA_DIR sets another)");
  saveDir_ = MakeTempDir();
  Engine::Application::SetSaveDirectory(saveDir_);
  Engine::Application::SetHasDisplay(false);
  Engine::Resources::SetDataDirectory(dataDir_);
  Engine::Time::UseSystemClock(false);
  runtime_ = std::make_unique<Engine::Runtime>();
}

TestWorld::~TestWorld() {
  // The runtime ends while its save folder still exists; the error code keeps a failed removal
  // from throwing out of the destructor.
  runtime_.reset();
  std::error_code ec;
  std::filesystem::remove_all(saveDir_, ec);
}

void TestWorld::Frame(float dt) { runtime_->Step(dt); }

void TestWorld::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Step(kFrame);
}

void TestWorld::Step(float seconds) {
  // Rounds to the nearest frame: 0.04 s is 2.4 frames and steps 2, 0.045 s is 2.7 and steps 3.
  int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
  StepFrames(frames);
}

void TestWorld::Press(Engine::Vector2 p, int id) { Engine::Input::Inject({id, Engine::PointerPhase::Began, p}); }
void TestWorld::Move(Engine::Vector2 p, int id) { Engine::Input::Inject({id, Engine::PointerPhase::Moved, p}); }
void TestWorld::Release(Engine::Vector2 p, int id) { Engine::Input::Inject({id, Engine::PointerPhase::Ended, p}); }

void TestWorld::Tap(Engine::Vector2 p, int frames) {
  Press(p);
  StepFrames(frames);
  Release(p);
  StepFrames(frames);
}

}  // namespace Testing
