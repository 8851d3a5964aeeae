#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Floating-point text in the C locale, the whole text or nothing: no leading spaces, no
// '+', no trailing characters. Where the standard library has floating-point
// std::from_chars / std::to_chars these are those; the browser's library lacks them, and
// the portable forms below give the same results there.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
// The shortest text that reads back as exactly `value` ("0.1", "1e+20", "-2.5").
std::string ShortestFloatText(float value);

namespace NumberTextPortable {
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
std::string ShortestFloatText(float value);
}  // namespace NumberTextPortable

}  // namespace Engine
