#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/NumberText.h"

namespace {
float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
}  // namespace

// The browser build has no floating-point std::to_chars / from_chars and uses the
// portable forms; they must write and read exactly what the native library does, or a
// record saved in one build reads differently in the other and lane keys split.
TEST(NumberText, PortableShortestTextMatchesTheStandardLibrary) {
  const float table[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, -2.25f, 3.0e-8f, 100000.0f, 123456.0f,
                         1.0e20f, 1.0e-20f, 16777216.0f, 0.3f, 1234.5678f, 3.4028235e38f, 1.17549435e-38f,
                         0.0001f, 0.001f, 1000000.0f, 1e7f, 65504.0f};
  for (float v : table) EXPECT_EQ(Engine::NumberTextPortable::ShortestFloatText(v), Engine::ShortestFloatText(v)) << v;
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    float v = FromBits(static_cast<uint32_t>(rng()));
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(Engine::NumberTextPortable::ShortestFloatText(v), Engine::ShortestFloatText(v)) << std::hexfloat << v;
  }
  // Numbers a level or a save file holds: lane positions, speeds, volumes.
  for (int i = -4000; i <= 4000; ++i) {
    float v = static_cast<float>(i) * 0.05f;
    ASSERT_EQ(Engine::NumberTextPortable::ShortestFloatText(v), Engine::ShortestFloatText(v)) << v;
  }
}

TEST(NumberText, PortableParsingAcceptsAndRefusesWhatTheStandardLibraryDoes) {
  const char* cases[] = {"0",    "-0",   "1.5", "-2.25", ".5",    "5.",   "1e3", "1E-3",  "3.4028235e38", "1e39",
                         "",     " 1",   "+1",  "1 ",    "abc",   "1.2.3", "-",  "0x10",  "inf",  "nan",
                         "1e",   "--1",  "1e+2", "0.1f", "1,5"};
  for (const char* text : cases) {
    float a = 42.0f, b = 42.0f;
    bool okPortable = Engine::NumberTextPortable::ParseFloat(text, a);
    bool okStd = Engine::ParseFloat(text, b);
    EXPECT_EQ(okPortable, okStd) << '"' << text << '"';
    if (okPortable && okStd && !std::isnan(a)) {
      EXPECT_EQ(a, b) << text;
    }
    double da = 0, db = 0;
    EXPECT_EQ(Engine::NumberTextPortable::ParseDouble(text, da), Engine::ParseDouble(text, db)) << '"' << text << '"';
  }
  float v = 0;
  ASSERT_TRUE(Engine::NumberTextPortable::ParseFloat("0.1", v));
  EXPECT_EQ(v, 0.1f);
}
