/*
 * Covers two small stored types. The settings record announces a change to its listeners, then
 * saves itself, and does nothing when a setter gets the value it already has; as reading goes
 * through the same setters, a read can also write. Date holds six whole components down to the
 * second, and the tests convert them to and from calendar time, including values outside the
 * calendar.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/data/Date.h"
#include "game/data/JsonPrefs.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Serialization::JsonPrefs;

namespace {

constexpr const char* kSettingsKey = "KorvoBlockhaulSettingsPrefsData";

struct Listener {
  std::vector<std::string> names;
  const SettingsPrefsData* sender = nullptr;
  // What was stored when the event arrived: the event comes before the save.
  std::vector<std::string> storedAtEvent;
  void OnChanged(SettingsPrefsData& s, const PropertyChangedEventArgs& e) {
    names.push_back(e.PropertyName);
    sender = &s;
    storedAtEvent.push_back(Engine::Prefs::GetString(kSettingsKey));
  }
};

TEST(SettingsPrefsData, AFreshRecordHearsEverythingAndVibrates) {
  Testing::TestWorld world;
  auto s = JsonPrefs::Read<SettingsPrefsData>();
  EXPECT_FALSE(s->MuteSfx());
  EXPECT_FALSE(s->MuteMaster());
  // True comes from the reset, which runs because nothing is stored; the constructor leaves
  // Vibration false, as the next test shows.
  EXPECT_TRUE(s->Vibration());
  EXPECT_FALSE(s->AdminMode());
  EXPECT_EQ(Engine::Prefs::GetString(kSettingsKey), R"({"MuteSfx":false,"MuteMaster":false,"Vibration":true,"AdminMode":false})");
}

TEST(SettingsPrefsData, AStoredEmptyObjectReadsAsAllFalseBecauseTheResetDoesNotRun) {
  Testing::TestWorld world;
  Engine::Prefs::SetString(kSettingsKey, "{}");
  auto s = JsonPrefs::Read<SettingsPrefsData>();
  EXPECT_FALSE(s->MuteSfx());
  EXPECT_FALSE(s->MuteMaster());
  EXPECT_FALSE(s->Vibration());
  EXPECT_FALSE(s->AdminMode());
  EXPECT_EQ(Engine::Prefs::GetString(kSettingsKey), "{}");
}

TEST(SettingsPrefsData, EachChangeIsAnnouncedThenSavedAndTheSameValueDoesNothing) {
  Testing::TestWorld world;
  auto s = JsonPrefs::Read<SettingsPrefsData>();
  Listener listener;
  s->PropertyChanged.Add(&listener, &Listener::OnChanged);
  const std::string before = Engine::Prefs::GetString(kSettingsKey);

  s->SetVibration(true);  // already on
  s->SetMuteSfx(false);
  EXPECT_TRUE(listener.names.empty());
  EXPECT_EQ(Engine::Prefs::GetString(kSettingsKey), before);

  s->SetMuteMaster(true);
  s->SetVibration(false);
  s->SetAdminMode(true);
  s->SetMuteSfx(true);
  // The names follow the order of the calls, not the order of members in the text, and the two
  // calls that changed nothing left no entry.
  EXPECT_EQ(listener.names, (std::vector<std::string>{"MuteMaster", "Vibration", "AdminMode", "MuteSfx"}));
  EXPECT_EQ(listener.sender, s.get());
  EXPECT_EQ(listener.storedAtEvent.front(), before);
  EXPECT_EQ(Engine::Prefs::GetString(kSettingsKey), R"({"MuteSfx":true,"MuteMaster":true,"Vibration":false,"AdminMode":true})");

  // Through the screens' view of the record.
  ISettings& settings = *s;
  settings.SetMuteMaster(false);
  EXPECT_EQ(listener.names.back(), "MuteMaster");
  // Reads a new object from the store, so false here means that the change made through ISettings
  // was saved as well.
  EXPECT_FALSE(JsonPrefs::Read<SettingsPrefsData>()->MuteMaster());
}

TEST(SettingsPrefsData, ReadingAStoredRecordSavesOncePerValueThatDiffersFromTheConstructor) {
  Testing::TestWorld world;
  // MuteSfx and AdminMode differ from the constructor's false, so each of their setters saves.
  // Vibration false is no change, and MuteMaster is absent here but gets written with the rest.
  Engine::Prefs::SetString(kSettingsKey, R"({"MuteSfx":true,"Vibration":false,"AdminMode":true})");
  auto s = JsonPrefs::Read<SettingsPrefsData>();
  EXPECT_TRUE(s->MuteSfx());
  EXPECT_FALSE(s->Vibration());
  EXPECT_TRUE(s->AdminMode());
  // The setters rewrote the whole record with every member.
  EXPECT_EQ(Engine::Prefs::GetString(kSettingsKey), R"({"MuteSfx":true,"MuteMaster":false,"Vibration":false,"AdminMode":true})");
}

TEST(Date, ANewDateIsTheFirstOfJanuaryOfYearOne) {
  Date d;
  EXPECT_EQ((std::vector<int>{d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second}), (std::vector<int>{1, 1, 1, 0, 0, 0}));
  using namespace std::chrono;
  EXPECT_EQ(d.ToDateTime(), local_days{year(1) / January / 1});
}

TEST(Date, ConvertsBothWaysDroppingPartsOfASecond) {
  using namespace std::chrono;
  struct Case {
    local_time<milliseconds> when;
    std::vector<int> parts;
  } cases[] = {
      {local_days{year(2024) / February / 29} + hours(23) + minutes(59) + seconds(59) + milliseconds(999), {2024, 2, 29, 23, 59, 59}},
      {local_days{year(1999) / December / 31}, {1999, 12, 31, 0, 0, 0}},
      {local_days{year(2027) / July / 4} + hours(12) + minutes(5) + seconds(6), {2027, 7, 4, 12, 5, 6}},
  };
  for (auto& c : cases) {
    Date d(c.when);
    EXPECT_EQ((std::vector<int>{d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second}), c.parts);
    // The expected value is rounded down to the second: 23:59:59.999 comes back as 23:59:59 and
    // does not carry into 1 March.
    EXPECT_EQ(d.ToDateTime(), floor<seconds>(c.when));
    EXPECT_TRUE(Date(d.ToDateTime()).Equals(d));
  }
  // The virtual epoch of headless runs, 2027-01-01T00:00:00Z, plus 1.5 s.
  Date epoch = Date::FromUnixMilliseconds(1798761601500);
  EXPECT_EQ((std::vector<int>{epoch.Year, epoch.Month, epoch.Day, epoch.Hour, epoch.Minute, epoch.Second}),
            (std::vector<int>{2027, 1, 1, 0, 0, 1}));
}

TEST(Date, EqualsComparesAllSixComponents) {
  Date a = Date::FromUnixMilliseconds(1798761600000);
  for (int i = 0; i < 6; ++i) {
    // A new copy in each pass, so exactly one component differs. If earlier differences stayed in
    // place, a component that Equals left out would go unnoticed.
    Date b = a;
    int32_t* parts[] = {&b.Year, &b.Month, &b.Day, &b.Hour, &b.Minute, &b.Second};
    *parts[i] += 1;
    EXPECT_FALSE(a.Equals(b)) << i;
  }
  // 999 ms later is still the same second, so all six components match.
  EXPECT_TRUE(a.Equals(Date::FromUnixMilliseconds(1798761600999)));
}

TEST(Date, ADamagedStoredDateRollsOverInsteadOfFailing) {
  Date d;
  d.Year = 2026;
  d.Month = 13;
  d.Day = 32;
  using namespace std::chrono;
  // Month 13 of 2026 becomes January 2027, and day 32 of that month, one past its 31 days, becomes
  // 1 February.
  EXPECT_EQ(d.ToDateTime(), local_days{year(2027) / February / 1});
}

}  // namespace
