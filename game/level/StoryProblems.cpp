/*
 * Turns a gate label into arithmetic on an int32 value. The text is cut after its first UTF-8
 * character, the rest must parse completely as a whole number, and the sum is done in 64 bits
 * before it is clamped back. Failure travels upward as an empty optional, so a half-read label
 * does not reach the arithmetic. The functions keep no state.
 */
#include "game/level/StoryProblems.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"

namespace Korvo::Blockhaul {

namespace {
int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Length in bytes of the UTF-8 character that starts `s` (1 for a stray byte).
size_t FirstCharLength(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  // The top bits of the first byte give the length: "÷" is C3 B7, and 0xC3 >> 5 is 6, so 2 bytes.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut short by the end of the text counts as one byte, which keeps the substr calls
  // in ParseLabel within the label.
  return n <= s.size() ? n : 1;
}
}  // namespace

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a minus but no plus, so one plus is dropped here; "++5" still fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The pointer check refuses trailing text: "5a" reads 5 but stops before the end.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseDecimalNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float v = 0.0f;
  if (!Engine::ParseFloat(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

int32_t StoryProblems::Calc(std::string_view oper, int32_t value1, int32_t value2) {
  // Widened first, since 100000 x 100000 overflows int32 but fits int64, and Saturate then gives
  // 2147483647.
  const int64_t a = value1, b = value2;
  if (oper == "-") return a - b < 0 ? 0 : Saturate(a - b);
  if (oper == "x") return Saturate(a * b);
  if (oper == "+") return Saturate(a + b);
  if (b == 0) return value1;
  return Saturate(a / b);  // int64 division truncates toward zero; INT32_MIN / −1 saturates
}

std::optional<StoryProblems::Label> StoryProblems::ParseLabel(std::string_view label) {
  if (label.empty()) return std::nullopt;
  size_t n = FirstCharLength(label);
  auto amount = ParseWholeNumber(label.substr(n));
  if (!amount) return std::nullopt;
  return Label{std::string(label.substr(0, n)), *amount};
}

bool StoryProblems::IsKnownOperator(std::string_view oper) { return oper == "-" || oper == "x" || oper == "+"; }

std::optional<int32_t> StoryProblems::Apply(std::string_view label, int32_t value) {
  auto parsed = ParseLabel(label);
  if (!parsed) return std::nullopt;
  return Calc(parsed->oper, value, parsed->amount);
}

}  // namespace Korvo::Blockhaul
