#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/autoplay/SessionRun.h"
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

// Two levels in a row from a fresh save, through the screens: each menu's play button and
// each success popup's way on, as taps of a finger the recording holds, each one below a
// comment naming its button, so the file says what a replay is meant to hit.
TEST(SessionPlayer, PlaysLevelsInARowThroughTheScreensAndNamesEveryPress) {
  ::Testing::TestWorld world;
  // A name of its own: the same test may run at once in another build or checkout.
  const std::string path = ::testing::TempDir() + "/session-player-" + std::to_string(std::random_device{}()) + ".input";
  SessionOptions options;
  options.firstLevel = 1;
  options.lastLevel = 2;
  options.recordPath = path;
  options.recordHeader = {"made by a test"};
  const SessionResult r = PlaySession(options);
  ASSERT_TRUE(r.arrived) << r.error;
  ASSERT_EQ(r.levels.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.levels[i].level, i + 1);
    EXPECT_TRUE(r.levels[i].won);
    EXPECT_LT(r.levels[i].startFrame, r.levels[i].completedFrame);
  }
  // Each level: its menu's play button, then a way on from its result (Next, or giving up
  // the treasure when the stones filled its bar).
  ASSERT_EQ(r.presses.size(), 4u);
  std::vector<std::string> expected;
  for (size_t i = 0; i < r.presses.size(); ++i) {
    const SessionPlayer::Press& p = r.presses[i];
    EXPECT_EQ(p.level, static_cast<int32_t>(i / 2 + 1));
    if (i % 2 == 0) {
      EXPECT_EQ(p.screen + " " + p.button, "menu PlayButton");
    } else {
      EXPECT_EQ(p.screen, "result");
      EXPECT_TRUE(p.button == "NextButton" || p.button == "LostItButton") << p.button;
    }
    expected.push_back("# level " + std::to_string(p.level) + " " + p.screen + ": " + p.button);
  }

  Engine::InputScript script;
  std::string error;
  ASSERT_TRUE(Engine::InputScript::Read(path, script, error)) << error;
  EXPECT_EQ(script.endFrame, static_cast<uint64_t>(r.frames));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::remove(path.c_str());
  EXPECT_EQ(lines.at(3), "# made by a test");
  std::vector<std::string> named;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind("# level ", 0) == 0) {
      named.push_back(lines[i]);
      EXPECT_NE(lines[i + 1].find(" 0 down "), std::string::npos) << "a press follows its comment: " << lines[i + 1];
    }
  EXPECT_EQ(named, expected);
}

// A session that cannot go on stops and says what it was waiting for, instead of running
// on for ever.
TEST(SessionPlayer, AStuckSessionSaysWhatItWaitedFor) {
  ::Testing::TestWorld world;
  SessionOptions options;
  options.maxIdleFrames = 30;  // the first loading screen takes longer
  const SessionResult r = PlaySession(options);
  EXPECT_FALSE(r.arrived);
  EXPECT_NE(r.error.find("waiting for the menu of level 1"), std::string::npos) << r.error;
}
