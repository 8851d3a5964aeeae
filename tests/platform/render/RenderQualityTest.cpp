/*
 * Drives the quality governor with made-up frame times and checks when it moves between Low,
 * Medium and High. No renderer or clock is involved: each simulated frame is one OnFrame call with
 * a duration in seconds, and its return value says whether the level changed. The governor keeps
 * its history between calls, so the order of the frame runs inside a test matters. The last test
 * compares the profiles behind the levels instead.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

using namespace Engine;

namespace {

constexpr double kFast = 0.008, kSlow = 0.060;

// Frames until the governor changes level (or `limit` frames), feeding one frame time.
int FramesUntilChange(QualityGovernor& g, double seconds, int limit = 2000) {
  // The count starts at 1 and includes the frame that triggered the change, so multiplying it by
  // the frame time gives the simulated seconds it took.
  for (int i = 1; i <= limit; ++i)
    if (g.OnFrame(seconds)) return i;
  return -1;
}

TEST(QualityGovernor, AutoStepsDownQuicklyWhenFramesRunLongAndStopsAtLow) {
  QualityGovernor g(QualitySetting::Auto, true);
  EXPECT_EQ(g.Current(), RenderQuality::High) << "a real GPU starts at the high level";
  int first = FramesUntilChange(g, kSlow);
  EXPECT_GT(first, QualityGovernor::kSettleFrames);
  // At 0.06 s a frame this allows at most 25 frames, so the settle period has to be shorter than
  // that.
  EXPECT_LE(first * kSlow, 1.5) << "within a second and a half of slow frames";
  EXPECT_EQ(g.Current(), RenderQuality::Medium);
  EXPECT_GT(FramesUntilChange(g, kSlow), 0);
  EXPECT_EQ(g.Current(), RenderQuality::Low);
  EXPECT_EQ(FramesUntilChange(g, kSlow), -1) << "nothing below low";
}

TEST(QualityGovernor, FastFramesAndSingleStallsKeepTheLevel) {
  QualityGovernor g(QualitySetting::Auto, true);
  EXPECT_EQ(FramesUntilChange(g, kFast, 600), -1);
  // A level loading: one long frame among fast ones.
  for (int i = 0; i < 600; ++i) EXPECT_FALSE(g.OnFrame(i % 100 == 0 ? 0.5 : kFast));
  EXPECT_EQ(g.Current(), RenderQuality::High);
  // Later, the frames get slow for good: it still steps down.
  EXPECT_GT(FramesUntilChange(g, kSlow), 0);
  EXPECT_EQ(g.Current(), RenderQuality::Medium);
}

TEST(QualityGovernor, AFixedLevelNeverChanges) {
  for (QualitySetting s : {QualitySetting::Low, QualitySetting::Medium, QualitySetting::High}) {
    QualityGovernor g(s, false);
    // The casts compare by number, so both enums must give Low, Medium and High the same values.
    EXPECT_EQ(static_cast<int>(g.Current()), static_cast<int>(s));
    EXPECT_EQ(FramesUntilChange(g, kSlow, 1000), -1);
  }
}

TEST(QualityGovernor, ASoftwareRasteriserStartsLowAndStepsUpOnceWhenItsSceneFramesHaveRoom) {
  // Doubled, the roomy time is 0.6 of the budget and still fits; the tight one is 1.6 and does
  // not.
  constexpr double kRoomy = QualityGovernor::kBudget * 0.3, kTight = QualityGovernor::kBudget * 0.8;
  {
    // The loading screen's quick frames say nothing: they are not counted.
    QualityGovernor g(QualitySetting::Auto, false);
    EXPECT_EQ(g.Current(), RenderQuality::Low);
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(g.OnFrame(kRoomy, /*drewScene=*/false));
    EXPECT_EQ(FramesUntilChange(g, kTight, 600), -1) << "frames that fit, but not twice over";
    EXPECT_EQ(FramesUntilChange(g, kRoomy, 600), -1) << "the start sample decided, once";
    EXPECT_EQ(g.Current(), RenderQuality::Low);
  }
  {
    QualityGovernor g(QualitySetting::Auto, false);
    int up = FramesUntilChange(g, kRoomy);
    EXPECT_GT(up, QualityGovernor::kSettleFrames);
    EXPECT_LE(up * kRoomy, 1.0) << "decided within the first second of the scene";
    EXPECT_EQ(g.Current(), RenderQuality::Medium);
    // The medium level turns out too dear: back down, and never up again.
    EXPECT_GT(FramesUntilChange(g, kSlow), 0);
    EXPECT_EQ(g.Current(), RenderQuality::Low);
    EXPECT_EQ(FramesUntilChange(g, kRoomy, 1000), -1);
  }
}

TEST(QualityProfile, LowerLevelsNeverSpendMore) {
  QualityProfile h = ProfileOf(RenderQuality::High), m = ProfileOf(RenderQuality::Medium),
                 l = ProfileOf(RenderQuality::Low);
  // High against Medium and Medium against Low is enough, since the ordering carries over to High
  // against Low.
  for (auto [upper, lower] : {std::pair{h, m}, std::pair{m, l}}) {
    EXPECT_GE(upper.samples, lower.samples);
    EXPECT_GE(upper.renderScale, lower.renderScale);
    EXPECT_GE(upper.shadowMapSize, lower.shadowMapSize);
    EXPECT_GE(upper.shadowTaps, lower.shadowTaps);
  }
  EXPECT_EQ(h.samples, 4);
  EXPECT_EQ(m.samples, 1) << "multisampling does not pay on a fill-bound GPU";
}

}  // namespace
