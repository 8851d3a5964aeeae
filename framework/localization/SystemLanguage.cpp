/*
 * Converts languages between enum value, name and number by way of one name table. Parsing folds
 * the text, tries the names and only then a decimal number. DeviceLanguage feeds the platform's
 * answer through the same parser and gives Unknown when nothing matches.
 */
#include "framework/localization/SystemLanguage.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/core/Application.h"

namespace Korvo::Localization {

namespace {
// The position is the enum's numeric value, 0 for Afrikaans up to 42 for Unknown, so reordering or
// inserting entries changes what stored numbers mean.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",          "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",      "Faroese",          "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",     "Icelandic",        "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian",    "Norwegian",        "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",     "Slovenian",        "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

// Makes "Chinese Simplified" and "chinese_simplified" both "chinesesimplified". The cast to
// unsigned char matters because std::tolower is undefined for most negative values.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string_view ToString(SystemLanguage language) {
  auto i = static_cast<int32_t>(language);
  if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return "Unknown";
  return kNames[static_cast<size_t>(i)];
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
  std::string folded = Folded(text);
  if (folded.empty()) return std::nullopt;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (Folded(kNames[i]) == folded) return static_cast<SystemLanguage>(i);
  int32_t number = 0;
  auto [ptr, ec] = std::from_chars(folded.data(), folded.data() + folded.size(), number);
  // The whole text must be a number inside the table: "10" gives English, while "10x" stops early
  // and "43" is past the end.
  if (ec == std::errc() && ptr == folded.data() + folded.size() && number >= 0 &&
      number < static_cast<int32_t>(kNames.size()))
    return static_cast<SystemLanguage>(number);
  return std::nullopt;
}

SystemLanguage DeviceLanguage() {
  return ParseSystemLanguage(Engine::Application::SystemLanguage()).value_or(SystemLanguage::Unknown);
}

}  // namespace Korvo::Localization
