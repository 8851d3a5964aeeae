/*
 * Follows the quality level from the --quality option to the stored preference. The parser yields
 * an optional level, and ChooseQuality takes that optional: a level given replaces the stored one,
 * while an empty optional falls back to what is stored, or to auto.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameMain.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using Blockhaul::ParseCommandLine;
using Engine::QualitySetting;

namespace {

TEST(QualityOption, ParsesTheFourLevelsAndRefusesAnythingElse) {
  struct Case {
    std::vector<std::string> args;
    // Empty when the option is absent, which differs from an explicit Auto: only the explicit one
    // would replace a stored level.
    std::optional<QualitySetting> quality;
    std::string error;  // a fragment; empty: no error
  };
  const Case cases[] = {
      {{"--quality", "low"}, QualitySetting::Low, ""},
      {{"--quality", "medium"}, QualitySetting::Medium, ""},
      {{"--quality", "high"}, QualitySetting::High, ""},
      {{"--quality", "auto"}, QualitySetting::Auto, ""},
      {{}, std::nullopt, ""},
      {{"--quality", "ultra"}, std::nullopt, "--quality needs low, medium, high or auto, not 'ultra'"},
      {{"--quality", "HIGH"}, std::nullopt, "not 'HIGH'"},
      {{"--quality"}, std::nullopt, "--quality needs a value"},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    // back() on an empty vector is undefined, so the row without arguments gets its own label.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "");
      EXPECT_EQ(r.options.quality, c.quality);
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
}

// A file that cannot be opened gives an empty string, so the search in the caller fails as a
// normal check.
std::string SavedPrefs(const Testing::TestWorld& world) {
  std::ifstream in(world.SaveDir() + "/prefs.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(QualityOption, TheChosenLevelIsKeptForTheNextStart) {
  Testing::TestWorld world;
  EXPECT_EQ(Blockhaul::ChooseQuality(std::nullopt), QualitySetting::Auto) << "a new player gets auto";
  EXPECT_EQ(Blockhaul::ChooseQuality(QualitySetting::Low), QualitySetting::Low);
  ASSERT_TRUE(Engine::Prefs::Save());
  // The quotes in the search make it match low only as a complete JSON string.
  EXPECT_NE(SavedPrefs(world).find("\"low\""), std::string::npos) << SavedPrefs(world);
  EXPECT_EQ(Blockhaul::ChooseQuality(std::nullopt), QualitySetting::Low) << "a start without the option keeps it";
  EXPECT_EQ(Blockhaul::ChooseQuality(QualitySetting::High), QualitySetting::High);
  EXPECT_EQ(Blockhaul::ChooseQuality(std::nullopt), QualitySetting::High);
}

TEST(QualityOption, AKeptValueThatIsNoLevelIsReportedAndBecomesAuto) {
  Testing::TestWorld world;
  // Written straight to the preferences, since the parser would refuse this word.
  Engine::Prefs::SetString("RenderQuality", "ultra");
  EXPECT_EQ(Blockhaul::ChooseQuality(std::nullopt), QualitySetting::Auto);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "prefs.json: the field 'RenderQuality' holds 'ultra'"));
  // The bad value is also overwritten.
  EXPECT_EQ(Engine::Prefs::GetString("RenderQuality"), "auto");
}

}  // namespace
