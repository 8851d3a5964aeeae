/*
 * Checks the lookups that tie enumeration members to classes through attributes, along with
 * parsing, naming and factory slots. Two kinds of absence are kept apart throughout: a defined
 * member without the wanted attribute gives null, an empty list or an empty type, while a number
 * that matches no member makes the attribute lookups throw std::invalid_argument. ClassOf and
 * FailureOf turn these outcomes into strings, so a table of members can be compared line by line.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/attributes/AttributeCache.h"
#include "framework/attributes/CustomTypeAttribute.h"
#include "framework/extensions/EnumExtension.h"
#include "game/shared/GameModeType.h"
#include "game/shared/GateType.h"
#include "game/shared/ObstacleType.h"
#include "game/shared/PickupTypes.h"
#include "game/shared/BoosterType.h"
#include "game/shared/LevelPopupRuleType.h"
#include "game/shared/VehicleType.h"
#include "game/shared/RoadType.h"

using Korvo::Attributes::AttributeCache;
using Korvo::Attributes::CustomTypeAttribute;
using Korvo::Extensions::EnumExtension;
using namespace Korvo::Blockhaul;

namespace {

template <class E>
std::string ClassOf(E value) {
  const CustomTypeAttribute* a = EnumExtension::GetCustomAttribute<CustomTypeAttribute>(value);
  return a ? std::string(a->Type.Name()) : "<none>";
}

// Turns the std::invalid_argument of a failed lookup into its message so the text can be compared.
// An exception of another type passes through and fails the test.
template <class E>
std::string FailureOf(E value) {
  try {
    EnumExtension::GetCustomAttribute<CustomTypeAttribute>(value);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "<no failure>";
}

}  // namespace

TEST(EnumExtension, MembersNameTheirClasses) {
  EXPECT_EQ(ClassOf(VehicleType::Sedan), "Sedan");
  // 7 is Sedan's number, so a value cast from a raw number finds the same attribute as the named
  // member.
  EXPECT_EQ(ClassOf(static_cast<VehicleType>(7)), "Sedan");
  // Members whose class is not named like the member.
  EXPECT_EQ(ClassOf(VehicleType::Van), "FamilyVan");
  EXPECT_EQ(ClassOf(VehicleType::Jeep), "Jeep4x4");
  EXPECT_EQ(ClassOf(VehicleType::Old), "OldCar");
  EXPECT_EQ(ClassOf(VehicleType::Regular), "RegularTruck");
  EXPECT_EQ(ClassOf(GameModeType::Tutorial), "TutorialGameMode");
  EXPECT_EQ(ClassOf(static_cast<GameModeType>(0)), "DefaultGameMode");
  EXPECT_EQ(ClassOf(RoadType::Finish), "FinishGenerator");
  EXPECT_EQ(ClassOf(GateType::Constant), "ConstantGate");
  EXPECT_EQ(ClassOf(ObstacleType::CylinderAnim), "CylinderAnimObstacle");
  EXPECT_EQ(ClassOf(KeyType::Default), "KeyPickup");
  EXPECT_EQ(ClassOf(LevelPopupRuleType::Rate), "RatePopupRule");
  EXPECT_EQ(ClassOf(LevelPopupRuleType::None), "<none>") << "a member that names no class has no attribute";
}

TEST(EnumExtension, ValuesOutsideTheMembersFailWithTheEnumerationsName) {
  EXPECT_EQ(FailureOf(static_cast<VehicleType>(12)), "VehicleType not found.");
  EXPECT_EQ(FailureOf(static_cast<VehicleType>(-1)), "VehicleType not found.");
  // Each enumeration is checked against its own members: -1 fails for VehicleType above but is
  // Tutorial in GameModeType, so -2 is used here.
  EXPECT_EQ(FailureOf(static_cast<GameModeType>(-2)), "GameModeType not found.");
  EXPECT_EQ(FailureOf(static_cast<CoinType>(1)), "CoinType not found.");
  EXPECT_EQ(FailureOf(static_cast<LevelPopupRuleType>(2)), "LevelPopupRuleType not found.");
  // The list lookup, the factory lookup and the cache refuse undefined values too, instead of
  // answering with an empty list, a null factory or an empty type.
  EXPECT_THROW(EnumExtension::GetCustomAttributes<CustomTypeAttribute>(static_cast<RoadType>(3)), std::invalid_argument);
  EXPECT_THROW(EnumExtension::GetFactory(static_cast<GateType>(9)), std::invalid_argument);
  EXPECT_THROW(AttributeCache::GetObstacleType(static_cast<ObstacleType>(6)), std::invalid_argument);
}

TEST(EnumExtension, AttributesOfAnotherKindAreNotReturned) {
  const auto* mark = EnumExtension::GetCustomAttribute<BoosterTypeAttribute>(BoosterType::Freeze);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->Type.Name(), "FreezeBooster");
  // Hint does carry a BoosterTypeAttribute, as the next check shows, so null here means that the
  // lookup filters by attribute type.
  EXPECT_EQ(EnumExtension::GetCustomAttribute<CustomTypeAttribute>(BoosterType::Hint), nullptr);
  EXPECT_EQ(EnumExtension::GetCustomAttributes<BoosterTypeAttribute>(BoosterType::Hint).size(), 1u);
  EXPECT_TRUE(EnumExtension::GetCustomAttributes<CustomTypeAttribute>(LevelPopupRuleType::None).empty());
}

TEST(EnumExtension, AttributeCacheGivesTheNamedClass) {
  EXPECT_EQ(AttributeCache::GetVehicleType(VehicleType::Station).Name(), "StationWagon");
  EXPECT_EQ(AttributeCache::GetObstacleType(ObstacleType::Cube1x2LMRAnim).Name(), "Cube1x2LMRAnimObstacle");
  EXPECT_EQ(AttributeCache::GetRoadType(RoadType::Straight).Name(), "StraightGenerator");
  // The empty type tests as false, so callers can check the result before using it.
  EXPECT_FALSE(AttributeCache::GetType(LevelPopupRuleType::None));
}

TEST(EnumExtension, FactorySlotsStayEmptyUntilAClassRegistersOne) {
  // Null means a defined member whose slot is empty. This holds as long as nothing in the test
  // program has registered a factory for these two members.
  EXPECT_EQ(EnumExtension::GetFactory(GameModeType::Default), nullptr);
  EXPECT_EQ(EnumExtension::GetFactory(BoosterType::Hint), nullptr);
}

TEST(EnumExtension, ParsesNamesAndMemberNumbers) {
  struct Case {
    const char* text;
    bool ignoreCase;
    std::optional<VehicleType> expected;
  };
  // 4294967303 is 2^32 + 7, so a parser that cut it down to 32 bits would wrongly read it as 7,
  // Sedan. FamilyVan is the class behind Van, not a member name, and is refused. Spaces around a
  // name are accepted, but letters after a number are not.
  const Case cases[] = {
      {"Sedan", true, VehicleType::Sedan},   {"sEdAn", true, VehicleType::Sedan}, {"sedan", false, std::nullopt},
      {"7", true, VehicleType::Sedan},       {" Van ", true, VehicleType::Van},   {"0", true, VehicleType::Forklift},
      {"12", true, std::nullopt},            {"-1", true, std::nullopt},          {"FamilyVan", true, std::nullopt},
      {"", true, std::nullopt},              {"7x", true, std::nullopt},          {"4294967303", true, std::nullopt},
  };
  for (const Case& c : cases) {
    // Puts the text into the failure message, since every case runs through the same check.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EnumExtension::TryParse<VehicleType>(c.text, c.ignoreCase), c.expected);
  }
  // The same text was refused for VehicleType: negative numbers do parse, and the result depends
  // on whether a member has that number.
  EXPECT_EQ(EnumExtension::TryParse<GameModeType>("-1"), GameModeType::Tutorial);
}

TEST(EnumExtension, NamesMembersAndNumbersTheRest) {
  EXPECT_EQ(EnumExtension::ToString(BoosterType::Freeze), "Freeze");
  // No member has the number 42, so the number itself is written; ToString does not throw as the
  // attribute lookups do.
  EXPECT_EQ(EnumExtension::ToString(static_cast<VehicleType>(42)), "42");
  EXPECT_TRUE(EnumExtension::IsDefined(VehicleType::Regular));
  EXPECT_FALSE(EnumExtension::IsDefined(static_cast<VehicleType>(12)));
}

namespace Korvo::Blockhaul {
// Stand-ins for the booster family, so the check is exercised without the game's classes.
class TestBoosterBase {
 public:
  virtual ~TestBoosterBase() = default;
};
class TestSpeedBooster : public TestBoosterBase {};
// Has no link to TestBoosterBase. Checked still compiles for it, and the refusal comes at run time
// as an exception.
class TestNotABooster {};
}  // namespace Korvo::Blockhaul

TEST(EnumExtension, BoosterMarkAcceptsOnlyBoosterClasses) {
  // The extra parentheses stop the macro from splitting its argument at the comma between the
  // template arguments. The expected name carries no namespace, although the class lives in
  // Korvo::Blockhaul.
  EXPECT_EQ((BoosterTypeAttribute::Checked<TestSpeedBooster, TestBoosterBase>().Type.Name()), "TestSpeedBooster");
  try {
    (void)BoosterTypeAttribute::Checked<TestNotABooster, TestBoosterBase>();
    FAIL() << "expected a rejection";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "TestNotABooster must be Booster Type.");
  }
}
