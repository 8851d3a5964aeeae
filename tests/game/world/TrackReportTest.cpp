// The designers' description of a level's road.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/world/TrackReport.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// The world lives only for this call, so two reports share no objects from it. If the build fails,
// the test is marked as failed and a null JSON value comes back, which callers can catch with
// is_object().
nlohmann::ordered_json Report(int32_t number) {
  Testing::TestWorld world;
  std::string error;
  auto report = TrackReport::Build(number, error);
  EXPECT_TRUE(report) << error;
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
  return report ? *report : nlohmann::ordered_json{};
}

TEST(TrackReport, DescribesTheRoadTheGameLays) {
  nlohmann::ordered_json r = Report(2);
  ASSERT_TRUE(r.is_object());
  LevelData level = LevelManager::GetLevelOrRandom(2);
  EXPECT_EQ(r["ID"], 2);
  EXPECT_EQ(r["Seed"], level.Seed());
  // A point is an anchor when its index is a multiple of its own run's count.
  std::vector<bool> anchors{false};
  // The vector's size before each push is the index of the new point; point 0 is the false it
  // starts with. Runs of 2, 3 and 5 would give points 1-2, 3-5 and 6-10, with anchors at 2, 3 and
  // 10. An empty run adds nothing, so there is no division by zero.
  for (const RoadData& d : LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()))
    for (int i = 0; i < d.count; ++i) anchors.push_back(anchors.size() % static_cast<size_t>(d.count) == 0);
  const int points = static_cast<int>(anchors.size());
  ASSERT_EQ(r["ControlPoints"].size(), anchors.size());
  EXPECT_EQ(r["ControlPoints"][0]["z"], 0.0);
  for (size_t i = 0; i < anchors.size(); ++i) EXPECT_EQ(r["ControlPoints"][i]["anchor"].get<bool>(), anchors[i]) << i;

  const double length = r["Length"];
  EXPECT_GT(length, 10.0 * (points - 2));
  const auto& samples = r["Samples"];
  ASSERT_EQ(samples.size() % 3, 0u);
  // Three samples, left, centre and right, are taken every 10 units from 0. A road of 95 units
  // would have floor(9.5) + 1 = 10 distances, so 30 samples.
  EXPECT_EQ(samples.size() / 3, static_cast<size_t>(std::floor(length / 10.0)) + 1);
  for (size_t i = 0; i < samples.size(); i += 3) {
    const auto &left = samples[i], centre = samples[i + 1], right = samples[i + 2];
    EXPECT_FLOAT_EQ(left["key"].get<float>(), -1.55f);
    EXPECT_EQ(centre["key"], 0.0);
    EXPECT_EQ(centre["distance"], 10.0 * static_cast<double>(i / 3));
    // The lanes lie 1.55 either side of the centre, across the road.
    double spread = 0;
    // Only the right lane's distance is measured. Left and right adding up to twice the centre on
    // each axis makes the left lane its mirror image, so it is equally far away.
    for (int a = 0; a < 3; ++a) {
      double dl = right["position"][a].get<double>() - centre["position"][a].get<double>();
      spread += dl * dl;
      EXPECT_NEAR(right["position"][a].get<double>() + left["position"][a].get<double>(),
                  2 * centre["position"][a].get<double>(), 1e-4);
    }
    EXPECT_NEAR(std::sqrt(spread), 1.55, 1e-4);
    EXPECT_EQ(centre["rotation"].size(), 4u);
  }
  EXPECT_EQ(r["FinishBlock"]["position"].size(), 3u);
  EXPECT_EQ(r["FinishBlock"]["rotation"].size(), 4u);
}

TEST(TrackReport, SameLevelSameRoadAlsoBeyondTheCatalogue) {
  // Seven past the number of catalogue levels, so this level has no entry of its own there.
  const int32_t beyond = static_cast<int32_t>(LevelManager::Levels().size()) + 7;
  for (int32_t n : {2, beyond}) {
    nlohmann::ordered_json a = Report(n), b = Report(n);
    EXPECT_EQ(a.dump(), b.dump()) << "level " << n;
    EXPECT_EQ(a["ID"], n);
  }
  EXPECT_NE(Report(3)["ControlPoints"].dump(), Report(4)["ControlPoints"].dump());
}

}  // namespace
