/*
 * Turns pointer events into lines of text and back, and records and replays them. InputRecorder
 * listens to the input system and writes each event through InputScript::Format with the current
 * frame count. Parse checks such a text line by line and builds the script, which InputPlayback
 * injects again when the same counter reaches each event's frame. The phase words and limits are
 * shared by both directions, so a change to one side needs the other.
 */
#include "platform/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/time/Time.h"

namespace Engine {

namespace {
constexpr const char* kMagic = "blockhaul-input";

// These words must match the table in PhaseOf, or a recording could not be read back.
const char* PhaseName(PointerPhase p) {
  switch (p) {
    case PointerPhase::Began: return "down";
    case PointerPhase::Moved: return "move";
    case PointerPhase::Stationary: return "stationary";
    case PointerPhase::Ended: return "up";
    case PointerPhase::Canceled: return "cancel";
  }
  return "move";
}

// Leaves `out` as it was when the word is unknown.
bool PhaseOf(const std::string& word, PointerPhase& out) {
  static const std::pair<const char*, PointerPhase> kPhases[] = {{"down", PointerPhase::Began},
                                                                  {"move", PointerPhase::Moved},
                                                                  {"stationary", PointerPhase::Stationary},
                                                                  {"up", PointerPhase::Ended},
                                                                  {"cancel", PointerPhase::Canceled}};
  for (const auto& [name, phase] : kPhases)
    if (word == name) {
      out = phase;
      return true;
    }
  return false;
}

// The whole word must be used up: for "12x" from_chars stops at the x, so the pointer test fails.
// Values too large for T, and a minus sign for an unsigned T, are refused as well.
template <class T>
bool WholeNumber(const std::string& word, T& out) {
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && p == word.data() + word.size();
}

bool Coordinate(const std::string& word, float& out) {
  // strtof reads what "%.9g" wrote back to the same float.
  char* end = nullptr;
  // strtof also accepts "inf" and "nan", which is why the result is tested for being finite. `out`
  // is written even when the word is refused.
  out = std::strtof(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out) &&
         std::fabs(out) <= InputScript::kMaxCoordinate;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}
}  // namespace

// The last entry has the highest frame because Parse refuses frames that go back.
uint64_t InputScript::LastFrame() const {
  if (endFrame > 0) return endFrame;
  return entries.empty() ? 0 : entries.back().frame;
}

std::string InputScript::Format(const Entry& entry) {
  // Room for the longest line: 20 digits of frame, 11 characters of id, 10 of phase, 15 for each
  // coordinate, 4 spaces and the line break make 76.
  char line[128];
  std::snprintf(line, sizeof line, "%llu %d %s %.9g %.9g\n", static_cast<unsigned long long>(entry.frame),
                entry.event.id, PhaseName(entry.event.phase), static_cast<double>(entry.event.position.x),
                static_cast<double>(entry.event.position.y));
  return line;
}

bool InputScript::Read(const std::string& path, InputScript& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, InputScript& out, std::string& error) {
  // Filled on the side and moved to `out` only at the end, so a failed parse leaves the caller's
  // script untouched.
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool header = false, size = false, ended = false;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so errors name the line an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    // Words never yields an empty word, so w[0][0] exists once `w` is not empty. Skipping here
    // lets comments stand before the header and after the end line.
    if (w.empty() || w[0][0] == '#') continue;
    if (!header) {
      int version = 0;
      if (w.size() != 2 || w[0] != kMagic) return fail("not an input recording (the first line must be 'blockhaul-input 1')");
      if (!WholeNumber(w[1], version) || version != kVersion)
        return fail("recording version '" + w[1] + "' is not one this game reads (1)");
      header = true;
      continue;
    }
    if (ended) return fail("nothing may follow the 'end' line");
    if (w[0] == "size") {
      if (size) return fail("a second 'size' line");
      if (w.size() != 3 || !WholeNumber(w[1], script.width) || !WholeNumber(w[2], script.height) || script.width < 64 ||
          script.height < 64 || script.width > 8192 || script.height > 8192)
        return fail("'size' needs a width and a height from 64 to 8192 pixels");
      if (!script.entries.empty()) return fail("'size' must come before the first event");
      size = true;
      continue;
    }
    // 0 before the first event. Equal frames pass the checks below, since one frame can take in
    // several events.
    uint64_t last = script.entries.empty() ? 0 : script.entries.back().frame;
    if (w[0] == "end") {
      uint64_t frame = 0;
      if (w.size() != 2 || !WholeNumber(w[1], frame) || frame < 1 || frame > kMaxFrame)
        return fail("'end' needs a frame number from 1 to " + std::to_string(kMaxFrame));
      if (frame < last) return fail("the end frame " + w[1] + " is before the last event's frame " + std::to_string(last));
      script.endFrame = frame;
      ended = true;
      continue;
    }
    if (w.size() != 5) return fail("an event needs 5 values: frame, pointer, phase, x, y (found " + std::to_string(w.size()) + ")");
    Entry e;
    if (!WholeNumber(w[0], e.frame) || e.frame < 1 || e.frame > kMaxFrame)
      return fail("frame '" + w[0] + "' is not a frame number from 1 to " + std::to_string(kMaxFrame));
    if (e.frame < last) return fail("frame " + w[0] + " comes after frame " + std::to_string(last) + "; frames must not go back");
    if (!WholeNumber(w[1], e.event.id) || e.event.id < 0 || e.event.id > kMaxPointer)
      return fail("pointer '" + w[1] + "' is not a pointer number from 0 to " + std::to_string(kMaxPointer));
    if (!PhaseOf(w[2], e.event.phase)) return fail("phase '" + w[2] + "' is not one of down, move, stationary, up, cancel");
    if (!Coordinate(w[3], e.event.position.x) || !Coordinate(w[4], e.event.position.y))
      return fail("position '" + w[3] + " " + w[4] + "' is not a pair of pixel coordinates within ±100000");
    script.entries.push_back(e);
  }
  if (!header) {
    number = std::max(number, 1);
    return fail("empty: not an input recording");
  }
  out = std::move(script);
  return true;
}

// The listener holds `this`, so it must be removed before the recorder goes away. A file still
// open here is closed without an end line.
InputRecorder::~InputRecorder() {
  if (input_) input_->SetPointerListener(nullptr);
  if (file_) std::fclose(file_);
}

bool InputRecorder::Start(const std::string& path, InputSystem& input, int width, int height, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = path + ": cannot be written";
    return false;
  }
  path_ = path;
  std::fprintf(file_, "%s %d\nsize %d %d\n# frame pointer phase x y\n", kMagic, InputScript::kVersion, width, height);
  std::fflush(file_);
  // Kept as a bare pointer: the input system must outlive the recorder, or Finish must be called
  // first.
  input_ = &input;
  input.SetPointerListener([this](const PointerEvent& e) { Write(e); });
  return true;
}

// Called while the input system takes in its frame, so the count is that of the frame the event
// acts in. A failed write is only remembered here; Finish reports it.
void InputRecorder::Write(const PointerEvent& e) {
  if (!file_) return;
  const std::string line = InputScript::Format({Time::FrameCount(), e});
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
  ++count_;
}

void InputRecorder::Comment(const std::string& text) {
  if (!file_) return;
  // One line whatever the text holds: a line break would end the comment early.
  std::string line = "# ";
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
}

bool InputRecorder::Finish(uint64_t endFrame, std::string& error) {
  // Stops listening first, so no event can land after the end line, which Parse would refuse.
  if (input_) input_->SetPointerListener(nullptr);
  input_ = nullptr;
  if (!file_) {
    error = "no recording was started";
    return false;
  }
  // Parse wants an end frame of at least 1, so 0 is written as 1.
  std::fprintf(file_, "end %llu\n", static_cast<unsigned long long>(std::max<uint64_t>(endFrame, 1)));
  // Closing writes out what is still buffered, so its result counts too. Clearing file_ afterwards
  // keeps the destructor from closing it twice.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    error = path_ + ": the recording could not be written completely";
    return false;
  }
  return true;
}

void InputPlayback::Play(InputScript script) {
  script_ = std::move(script);
  next_ = 0;
  playing_ = true;
  // Replayed events still get through because InjectReplayed does not look at this block.
  Runtime::Current().System<InputSystem>().SetLivePointerBlocked(true);
}

void InputPlayback::OnFrameBegin() {
  if (!playing_) return;
  const uint64_t frame = Time::FrameCount();
  InputSystem& input = Runtime::Current().System<InputSystem>();
  // With <=, events whose frame has already passed are injected late instead of holding up the
  // rest: when playback starts at frame 10, events of frames 3 and 10 both go in at frame 10, in
  // order.
  while (next_ < script_.entries.size() && script_.entries[next_].frame <= frame)
    input.InjectReplayed(script_.entries[next_++].event);
}

void InputPlayback::OnFrameEnd() {
  // Asked at the end of the frame, after the last injected events have had their frame.
  if (quitWhenDone_ && Done()) Runtime::Current().RequestQuit();
}

// With a last event at frame 120 and an end at 3456 this stays false until 3456; without a
// recorded end it turns true at 120. It is false before Play.
bool InputPlayback::Done() const {
  return playing_ && next_ >= script_.entries.size() && Time::FrameCount() >= script_.LastFrame();
}

}  // namespace Engine
