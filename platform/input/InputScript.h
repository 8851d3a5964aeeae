#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Engine {

// A game's pointer input as data: every pointer event with the number of the frame that
// took it in (Time::FrameCount() of that frame), the window size the positions belong to,
// and the frame the game ended at. On fixed 1/60 s frames, injecting the same events at
// the same frames gives the same game frame for frame, so a bug report is a file.
//
// The text form, one item a line ('#' starts a comment line):
//   blockhaul-input 1
//   size 540 960
//   120 0 down 270 300          frame, pointer id, down|move|stationary|up|cancel, x, y
//   end 3456                    optional: a game cut short (a crash) has no end line
struct InputScript {
  struct Entry {
    uint64_t frame = 0;
    PointerEvent event;
  };
  static constexpr int kVersion = 1;
  static constexpr uint64_t kMaxFrame = 1000000000;  // about half a year at 60 frames a second
  static constexpr int kMaxPointer = 9;
  static constexpr float kMaxCoordinate = 100000.0f;

  int width = 540;
  int height = 960;
  std::vector<Entry> entries;  // frames never decrease
  uint64_t endFrame = 0;       // 0: not recorded

  // The frame after which a replay has nothing more to show: the recorded end, or the
  // last event when the end was not recorded.
  uint64_t LastFrame() const;

  // False with "FILE:LINE: what is wrong" (or "FILE: ..." for the file as a whole).
  static bool Read(const std::string& path, InputScript& out, std::string& error);
  static bool Parse(const std::string& text, const std::string& name, InputScript& out, std::string& error);
  static std::string Format(const Entry& entry);
};

// Writes every pointer event the input system takes in to a file as the game runs, a
// line each and flushed every frame, so a game that crashes still leaves its input behind.
class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Opens (replaces) the file and starts listening to `input`; false with a reason.
  bool Start(const std::string& path, InputSystem& input, int width, int height, std::string& error);
  // A comment line at this point of the file (what the next press is meant to hit, say),
  // for the people who read a recording; a replay skips it.
  void Comment(const std::string& text);
  // Writes the end line and closes the file; false with a reason when it cannot.
  bool Finish(uint64_t endFrame, std::string& error);
  int EventCount() const { return count_; }

 private:
  void Write(const PointerEvent& e);

  std::FILE* file_ = nullptr;
  InputSystem* input_ = nullptr;
  std::string path_;
  bool failed_ = false;
  int count_ = 0;
};

// Plays a script back: at the start of each frame, before the input system takes in the
// frame's events, injects the script's events of that frame. Window pointer events are
// dropped meanwhile.
class InputPlayback final : public RuntimeSystem {
 public:
  void Play(InputScript script);
  void OnFrameBegin() override;
  // Asks the runtime to stop after the frame at which the replay is done.
  void OnFrameEnd() override;
  int Priority() const override { return -1001; }
  void SetQuitWhenDone(bool quit) { quitWhenDone_ = quit; }
  // True once every event is injected and the recorded end frame is reached.
  bool Done() const;
  const InputScript& Script() const { return script_; }

 private:
  InputScript script_;
  size_t next_ = 0;
  bool playing_ = false;
  bool quitWhenDone_ = false;
};

}  // namespace Engine
