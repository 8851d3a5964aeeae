/*
 * Checks the text format of recorded pointer input and its playback. Parse turns text into
 * entries, or fails with a message that starts with the source name, and Format writes one entry
 * back as text. The playback test hands a parsed script to the runtime's InputPlayback system,
 * then steps frames one by one and watches what reaches the InputSystem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/time/Time.h"

using Engine::InputScript;

namespace {
const std::string kHead = "blockhaul-input 1\nsize 540 960\n";
}

// Every broken recording is refused with the file and the line at fault.
TEST(InputScript, BrokenRecordingsNameTheFileAndLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "rec:1: empty"},
      {"replay 1\n", "rec:1: not an input recording"},
      {"blockhaul-input 7\n", "rec:1: recording version '7'"},
      {kHead + "5 0 down 1 2\n4 0 up 1 2\n", "rec:4: frame 4 comes after frame 5"},
      {kHead + "0 0 down 1 2\n", "rec:3: frame '0' is not a frame number"},
      {kHead + "99999999999 0 down 1 2\n", "rec:3: frame '99999999999'"},
      {kHead + "5 12 down 1 2\n", "rec:3: pointer '12'"},
      {kHead + "5 0 press 1 2\n", "rec:3: phase 'press'"},
      {kHead + "5 0 move nan 2\n", "rec:3: position 'nan 2'"},
      {kHead + "5 0 move 1e9 2\n", "rec:3: position '1e9 2'"},
      {kHead + "5 0 move 1\n", "rec:3: an event needs 5 values"},
      {"blockhaul-input 1\nsize 10 960\n", "rec:2: 'size' needs"},
      {kHead + "9 0 up 1 2\nend 8\n", "rec:4: the end frame 8 is before"},
      {kHead + "end 8\n9 0 up 1 2\n", "rec:4: nothing may follow"},
  };
  for (const auto& [text, message] : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "rec", script, error)) << text;
    // rfind with position 0 can match only at the start, so this is a prefix test: a message may
    // go on with further detail.
    EXPECT_EQ(error.rfind(message, 0), 0u) << "for:\n" << text << "got: " << error;
  }
  std::string error;
  InputScript script;
  EXPECT_FALSE(InputScript::Read("/nonexistent/level.input", script, error));
  EXPECT_EQ(error, "/nonexistent/level.input: cannot be read");
}

// What the recorder writes reads back to the same events, positions to the bit.
TEST(InputScript, WrittenEventsReadBackExactly) {
  // One third has no finite decimal form, so the writer must give enough digits for the same float
  // to come back; the checks below use exact equality.
  InputScript::Entry e{123, {0, Engine::PointerPhase::Moved, {270.123456f, 1.0f / 3.0f}}};
  // Also covers what the parser must tolerate: a comment before the header, a blank line and a
  // CRLF line ending. The end line puts the last frame at 200, well after the only event at 123.
  const std::string text = "# a comment\n" + kHead + "\n" + InputScript::Format(e) + "end 200\r\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text, "rec", script, error)) << error;
  ASSERT_EQ(script.entries.size(), 1u);
  EXPECT_EQ(script.entries[0].frame, 123u);
  EXPECT_EQ(script.entries[0].event.phase, Engine::PointerPhase::Moved);
  EXPECT_EQ(script.entries[0].event.position.x, e.event.position.x);
  EXPECT_EQ(script.entries[0].event.position.y, e.event.position.y);
  EXPECT_EQ(script.LastFrame(), 200u);
}

// Played back, each event reaches the input system in the frame it was recorded in, and
// the window's own pointer events are kept out of the replay.
TEST(InputScript, PlaybackInjectsEachEventInItsFrame) {
  Engine::Time::UseSystemClock(false);
  Engine::Runtime runtime;
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(kHead + "3 0 down 100 50\n5 0 move 140 50\n6 0 up 140 50\nend 8\n", "rec", script, error));
  auto& playback = runtime.System<Engine::InputPlayback>();
  auto& input = runtime.System<Engine::InputSystem>();
  std::vector<uint64_t> seen;
  // Logs the frame number of each pointer event that gets through, so an event let in from outside
  // the script would add an extra entry.
  input.SetPointerListener([&](const Engine::PointerEvent&) { seen.push_back(Engine::Time::FrameCount()); });
  playback.Play(script);
  std::vector<float> deltas;
  for (int f = 1; f <= 8; ++f) {
    // Injected before frame 4 is stepped. If it got through, the log would hold a 4 and that
    // frame's delta would be 500 - 100 = 400.
    if (f == 4) Engine::Input::Inject({0, Engine::PointerPhase::Moved, {500, 50}});  // a stray mouse
    runtime.Step(1.0f / 60.0f);
    deltas.push_back(input.TouchCount() ? input.GetTouch(0).deltaPosition.x : 0.0f);
    // Playback lasts until the recorded end frame 8, not just until the last event in frame 6.
    EXPECT_EQ(playback.Done(), f >= 8) << "frame " << f;
  }
  EXPECT_EQ(seen, (std::vector<uint64_t>{3, 5, 6}));
  // Frame f is stored at index f - 1, so the move from 100 to 140 shows as 40 at index 4, for
  // frame 5.
  EXPECT_EQ(deltas, (std::vector<float>{0, 0, 0, 0, 40, 0, 0, 0}));
}
