/*
 * Checks how records travel between objects and JSON text in the preferences store through
 * JsonPrefs. The sample records register their members in a table, and their setters and hooks log
 * what runs, so a test can tell whether a value came from the constructor, from OnReset or from
 * stored text. A typical test stores a text or saves an object, calls Read, then compares the
 * object, the text now stored and the warnings logged. The fixture's world is built anew for each
 * test, while the static setter log outlives both objects and tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/Logger.h"
#include "game/shared/GameModeType.h"
#include "game/data/Date.h"
#include "game/data/JsonPrefs.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using Korvo::Blockhaul::Date;
using Korvo::Serialization::DefaultValueAttribute;
using Korvo::Serialization::JsonOut;
using Korvo::Serialization::JsonPrefs;
using Korvo::Serialization::MemberTable;
using Korvo::Serialization::PrefsData;

// The values leave a gap, so position and value cannot be confused: Pear is second in the list but
// is stored as 3, and a writer that used the position would store 1.
enum class Fruit : int32_t { Apple = 0, Pear = 3 };

// Gives map keys their text: a Basket entry for Pear is written under "Pear", while the Kind
// property, a plain value, is written as 3. The specialisation has to stand before the first code
// that makes the compiler use it for Fruit.
template <>
struct Korvo::Serialization::JsonEnumNames<Fruit> {
  static constexpr std::pair<Fruit, std::string_view> Names[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}};
};

namespace Korvo::Testing {

// Exercises every member rule and records what the storage layer did to it.
class SampleRecord : public PrefsData {
 public:
  // The storage key is this text without its dots, so changing it makes records saved earlier
  // unreachable.
  static constexpr std::string_view kFullName = "Korvo.Testing.SampleRecord";

  int Count() const { return _count; }
  void SetCount(int v) {
    _count = v;
    setterLog.push_back("Count=" + std::to_string(v));
    everyCountSet.push_back(v);
  }
  Fruit Kind() const { return _kind; }
  void SetKind(Fruit v) { _kind = v; }
  std::optional<std::string> Name() const { return _name; }
  void SetName(std::optional<std::string> v) { _name = std::move(v); }
  std::vector<int> Scores() const { return _scores; }
  void SetScores(std::vector<int> v) { _scores = std::move(v); }
  std::map<Fruit, int> Basket() const { return _basket; }
  void SetBasket(std::map<Fruit, int> v) { _basket = std::move(v); }
  Date When() const { return _when; }
  void SetWhen(Date v) { _when = v; }
  double Ratio() const { return _ratio; }
  void SetRatio(double v) { _ratio = v; }
  // Written, never read back.
  int Doubled() const { return _count * 2; }

  int hidden = 0;  // a plain field that is not a member: never written
  int resets = 0;
  int readed = 0;
  std::vector<std::string> setterLog;
  // Setters of real records save and publish: effects that outlive a discarded object.
  static inline std::vector<int> everyCountSet;
  int Secret() const { return _secret; }

  // Order matters here: members are written in the order they are registered, and the first-read
  // test compares the whole text. Doubled has no setter, so a stored value for it is ignored;
  // secret is bound to the field itself, so reading it calls no setter.
  static void DescribeMembers(MemberTable<SampleRecord>& m) {
    m.Property("Count", &SampleRecord::Count, &SampleRecord::SetCount)
        .Property("Kind", &SampleRecord::Kind, &SampleRecord::SetKind)
        .Property("Name", &SampleRecord::Name, &SampleRecord::SetName)
        .Property("Scores", &SampleRecord::Scores, &SampleRecord::SetScores)
        .Property("Basket", &SampleRecord::Basket, &SampleRecord::SetBasket)
        .Property("When", &SampleRecord::When, &SampleRecord::SetWhen)
        .Property("Ratio", &SampleRecord::Ratio, &SampleRecord::SetRatio)
        .ReadOnly("Doubled", &SampleRecord::Doubled)
        .Member("secret", &SampleRecord::_secret);
  }

 protected:
  // Uses values the constructor does not, so a test can see which of the two ran: Count 5 against
  // 1, secret 9 against 0. Members left alone, such as Ratio at 0.5, keep the constructor's value.
  // Count goes through its setter, so a reset shows up in both logs.
  void OnReset() override {
    ++resets;
    SetCount(5);
    _secret = 9;
    _name = "fresh";
  }
  void OnReaded() override { ++readed; }

 private:
  int _count = 1;  // the constructor's value, kept by members a stored text leaves out
  Fruit _kind = Fruit::Apple;
  std::optional<std::string> _name;
  std::vector<int> _scores;
  std::map<Fruit, int> _basket;
  Date _when;
  double _ratio = 0.5;
  int _secret = 0;
};

// A record whose one property carries a default-fill attribute.
class FilledRecord : public PrefsData {
 public:
  // Names a UI segment although the class sits directly in Korvo::Testing: the key follows this
  // text and not the C++ namespace.
  static constexpr std::string_view kFullName = "Korvo.Testing.UI.FilledRecord";
  int Lives() const { return _lives; }
  void SetLives(int v) { _lives = v; }

  struct AtLeastThree : DefaultValueAttribute {
    // Sets isChanged on both outcomes, as it decides whether the record is saved again. A stored 1
    // gives 3 with isChanged true; a stored 4 comes back as it was with isChanged false.
    JsonOut GetDefaultValue(const JsonOut& value, bool& isChanged) const override {
      isChanged = value.get<int>() < 3;
      return isChanged ? JsonOut(3) : value;
    }
  };
  static void DescribeMembers(MemberTable<FilledRecord>& m) {
    m.Property("Lives", &FilledRecord::Lives, &FilledRecord::SetLives, {std::make_shared<AtLeastThree>()});
  }

 protected:
  void OnReset() override { _lives = 7; }

 private:
  int _lives = 0;
};

// A subclass saved as its base keeps the base's key and members.
class DerivedSample : public SampleRecord {
 public:
  // Not registered in the inherited member table, so it must not appear in the stored text.
  int extra = 42;
};

}  // namespace Korvo::Testing

namespace {

using Korvo::Testing::FilledRecord;
using Korvo::Testing::SampleRecord;
constexpr const char* kKey = "KorvoTestingSampleRecord";

class JsonPrefsTest : public ::testing::Test {
 protected:
  std::string Stored(const std::string& key) { return Engine::Prefs::GetString(key); }
  nlohmann::json StoredJson(const std::string& key) { return nlohmann::json::parse(Stored(key)); }
  Testing::TestWorld world;
};

TEST_F(JsonPrefsTest, TheKeyIsTheFullClassNameWithoutDots) {
  EXPECT_EQ(JsonPrefs::GetKey<SampleRecord>(), "KorvoTestingSampleRecord");
  EXPECT_EQ(JsonPrefs::GetKey<FilledRecord>(), "KorvoTestingUIFilledRecord");
  EXPECT_EQ(JsonPrefs::KeyFromFullName("Korvo.UI.RateUsPrefsData"), "KorvoUIRateUsPrefsData");
}

// With nothing stored, Read builds the object, resets it, saves the result and reports OnReaded
// once. The text holds Count 5 and Doubled 10, which shows that the save came after the reset.
TEST_F(JsonPrefsTest, AFirstReadCreatesTheDefaultsSavesThemAndTellsTheRecord) {
  EXPECT_FALSE(JsonPrefs::HasData<SampleRecord>());
  auto record = JsonPrefs::Read<SampleRecord>();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->resets, 1);
  EXPECT_EQ(record->readed, 1);
  EXPECT_EQ(record->Count(), 5);
  ASSERT_TRUE(JsonPrefs::HasData<SampleRecord>());
  EXPECT_EQ(Stored(kKey),
            R"({"Count":5,"Kind":0,"Name":"fresh","Scores":[],"Basket":{},)"
            R"("When":{"Year":1,"Month":1,"Day":1,"Hour":0,"Minute":0,"Second":0},"Ratio":0.5,"Doubled":10,"secret":9})");
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);
}

TEST_F(JsonPrefsTest, EveryMemberRoundTripsAndPlainFieldsAreNotWritten) {
  SampleRecord r;
  r.SetCount(3);
  r.SetKind(Fruit::Pear);
  r.SetName(std::nullopt);
  r.SetScores({4, 5, 6});
  r.SetBasket({{Fruit::Pear, 2}, {Fruit::Apple, 1}});
  // 3723999 ms is 1 h (3600000) + 2 min (120000) + 3 s (3000) + 999 ms. Date holds whole seconds,
  // so the 999 ms are gone before the save and the later comparison with r.When() can be exact.
  r.SetWhen(Date::FromUnixMilliseconds(1798761600000 + 3723999));  // 2027-01-01 01:02:03.999
  r.SetRatio(0.25);
  r.hidden = 77;
  JsonPrefs::Save(r);

  nlohmann::json stored = StoredJson(kKey);
  EXPECT_EQ(stored["Kind"], 3) << "enumerations as their integer value";
  EXPECT_TRUE(stored["Name"].is_null()) << "nulls are written, not left out";
  EXPECT_EQ(stored["Basket"], (nlohmann::json{{"Apple", 1}, {"Pear", 2}})) << "enumeration keys by name";
  EXPECT_EQ(stored["When"], (nlohmann::json{{"Year", 2027}, {"Month", 1}, {"Day", 1}, {"Hour", 1}, {"Minute", 2}, {"Second", 3}}));
  EXPECT_EQ(stored["Doubled"], 6);
  EXPECT_FALSE(stored.contains("hidden"));

  auto back = JsonPrefs::Read<SampleRecord>();
  EXPECT_EQ(back->resets, 0);
  EXPECT_EQ(back->readed, 1);
  EXPECT_EQ(back->Count(), 3);
  EXPECT_EQ(back->Kind(), Fruit::Pear);
  EXPECT_EQ(back->Name(), std::nullopt);
  EXPECT_EQ(back->Scores(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(back->Basket(), (std::map<Fruit, int>{{Fruit::Apple, 1}, {Fruit::Pear, 2}}));
  EXPECT_TRUE(back->When().Equals(r.When()));
  EXPECT_EQ(back->Ratio(), 0.25);
  EXPECT_EQ(back->hidden, 0);
  // Reading assigns through the setters.
  EXPECT_EQ(back->setterLog, std::vector<std::string>{"Count=3"});
}

TEST_F(JsonPrefsTest, EnumerationsThatNameClassesKeyMapsByMemberName) {
  using Korvo::Blockhaul::GameModeType;
  std::map<GameModeType, int> plays{{GameModeType::Tutorial, 1}, {GameModeType::Default, 4}};
  JsonOut written = Korvo::Serialization::ToJson(plays);
  // Tutorial has the value -1, as the "-1" key below shows, so std::map places it before Default.
  // The exact dump also checks that JsonOut keeps this order; plain nlohmann::json would sort the
  // keys and put Default first.
  EXPECT_EQ(written.dump(), R"({"Tutorial":1,"Default":4})");
  nlohmann::json doc = nlohmann::json::parse(R"({"Default":2,"-1":3})");
  auto back = Korvo::Serialization::FromJson<std::map<GameModeType, int>>(Engine::JsonValue(doc, "t"));
  EXPECT_EQ(back, (std::map<GameModeType, int>{{GameModeType::Tutorial, 3}, {GameModeType::Default, 2}}));
}

TEST_F(JsonPrefsTest, AbsentMembersKeepTheConstructorValuesAndUnknownOnesAreIgnored) {
  // Count is missing, so it keeps the constructor's 1 and not the reset's 5. Doubled 1000 is
  // ignored because the member is read-only, and the Basket key "0" is matched by value to Apple.
  Engine::Prefs::SetString(kKey, R"({"Kind":3,"Doubled":1000,"Unknown":[1,2],"secret":4,"Basket":{"0":5}})");
  auto r = JsonPrefs::Read<SampleRecord>();
  EXPECT_EQ(r->resets, 0) << "a record that was found is not reset";
  EXPECT_EQ(r->Count(), 1);
  EXPECT_EQ(r->Name(), std::nullopt);
  EXPECT_EQ(r->Kind(), Fruit::Pear);
  EXPECT_EQ(r->Secret(), 4);
  EXPECT_EQ(r->Basket(), (std::map<Fruit, int>{{Fruit::Apple, 5}})) << "a key may also be the number";
  EXPECT_EQ(r->readed, 1);
  EXPECT_EQ(Stored(kKey), R"({"Kind":3,"Doubled":1000,"Unknown":[1,2],"secret":4,"Basket":{"0":5}})")
      << "reading does not rewrite a record that was found";

  // An empty object still counts as a found record: no reset runs and the text stays as it is,
  // unlike the empty string in the next test.
  Engine::Prefs::SetString(kKey, "{}");
  r = JsonPrefs::Read<SampleRecord>();
  EXPECT_EQ(r->resets, 0);
  EXPECT_EQ(r->Count(), 1);
  EXPECT_EQ(r->Ratio(), 0.5);
  EXPECT_EQ(Stored(kKey), "{}");
}

TEST_F(JsonPrefsTest, NullAndEmptyTextsAreTreatedAsAbsent) {
  // Each of these texts leads to the same reset and save as a missing key, without a warning.
  // SetString replaces the defaults that the pass before stored.
  for (const char* text : {"null", "", "  \n"}) {
    SCOPED_TRACE(std::string("stored: '") + text + "'");
    Engine::Prefs::SetString(kKey, text);
    auto r = JsonPrefs::Read<SampleRecord>();
    EXPECT_EQ(r->resets, 1);
    EXPECT_EQ(r->readed, 1);
    EXPECT_EQ(StoredJson(kKey)["Count"], 5);
  }
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);
}

// A stored text that is not a record at all is reported, kept aside, and replaced by
// defaults; the warning is written whether or not the admin mode's log is on.
TEST_F(JsonPrefsTest, AnUnreadableRecordIsKeptUnderCorruptAndStartsFromDefaults) {
  ASSERT_FALSE(Korvo::Logger::Enabled());
  // The detail is searched for as part of the warning, so the rest of the message may vary. 1e400
  // is beyond the largest double, about 1.8e308, so the text fails as a whole even though its
  // Count is fine; a number that is merely too big for an int costs one member, as the next test
  // shows.
  struct Case {
    const char* text;
    const char* detail;
  } cases[] = {
      {R"({"Count":3,)", "syntax error"},
      {R"({"Count":3,"Ratio":0.2)", "syntax error"},  // truncated
      {R"({"Count":3,"Ratio":1e400})", "Ratio: the number 1e400 is out of range"},
      {R"([1,2,3])", "expected an object, found an array"},
      {R"([])", "expected an object, found an array"},
      {R"(17)", "expected an object, found a number"},
      {R"("text")", "expected an object, found a string"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Also removes the copy kept by the previous case; otherwise the new text would go under
    // .corrupt2 and the check on .corrupt would fail.
    Engine::Prefs::DeleteAll();
    world.Log()->Clear();
    Engine::Prefs::SetString(kKey, c.text);
    // Static, so it still holds values from earlier cases. After the read it must contain the
    // reset's 5 alone: a 3 would mean that a setter ran before the text was rejected.
    SampleRecord::everyCountSet.clear();

    auto r = JsonPrefs::Read<SampleRecord>();
    EXPECT_EQ(r->resets, 1);
    EXPECT_EQ(r->readed, 1);
    EXPECT_EQ(SampleRecord::everyCountSet, std::vector<int>{5}) << "no setter ran for the rejected text";
    EXPECT_EQ(StoredJson(kKey)["Count"], 5);
    EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), c.text);
    ASSERT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 1);
    const std::string& warning = world.Log()->Lines().at(0).text;
    EXPECT_EQ(warning.rfind("JsonPrefs Error reading data. KorvoTestingSampleRecord", 0), 0u) << warning;
    EXPECT_NE(warning.find(c.detail), std::string::npos) << warning;
    EXPECT_NE(warning.find("kept under KorvoTestingSampleRecord.corrupt"), std::string::npos) << warning;
  }
}

// One member that does not read costs that member only: it takes its default (here the
// value the record was built with, as no default is declared), the others are kept, the
// original text is kept aside, and the repaired record is stored.
TEST_F(JsonPrefsTest, AMemberThatDoesNotReadKeepsTheOthers) {
  // Count is either unreadable or stored as 1, so one check on 1 fits all rows. 99999999999
  // exceeds the int limit of 2147483647, while 1e300 is a valid double but is reported as not a
  // whole number. The field text is the path to the bad value, such as Scores[1] or When.Year.
  struct Case {
    const char* text;
    const char* field;
    const char* detail;
  } cases[] = {
      {R"({"Count":"three","Ratio":0.25})", "Count", "expected a whole number, found a string"},
      {R"({"Count":3.5,"Ratio":0.25})", "Count", "expected a whole number, found 3.5"},
      {R"({"Count":null,"Ratio":0.25})", "Count", "expected a whole number, found null"},
      {R"({"Count":[],"Ratio":0.25})", "Count", "expected a whole number, found an array"},
      {R"({"Count":{},"Ratio":0.25})", "Count", "expected a whole number, found an object"},
      {R"({"Count":99999999999,"Ratio":0.25})", "Count", "the number 99999999999 is out of range"},
      {R"({"Count":1e300,"Ratio":0.25})", "Count", "expected a whole number, found 1e+300"},
      {R"({"Count":true,"Ratio":0.25})", "Count", "expected a whole number, found a boolean"},
      {R"({"Count":1,"Ratio":0.25,"Scores":[1,"x"]})", "Scores[1]", "expected a whole number, found a string"},
      {R"({"Count":1,"Ratio":0.25,"When":{"Year":true}})", "When.Year", "expected a whole number, found a boolean"},
      {R"({"Count":1,"Ratio":0.25,"Basket":{"Banana":1}})", "Basket", "the key \"Banana\" is not a valid key"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    Engine::Prefs::DeleteAll();
    world.Log()->Clear();
    Engine::Prefs::SetString(kKey, c.text);

    auto r = JsonPrefs::Read<SampleRecord>();
    EXPECT_EQ(r->resets, 0) << "the record as a whole was read";
    EXPECT_EQ(r->Count(), 1) << "the constructor's value";
    EXPECT_EQ(r->Ratio(), 0.25) << "the member that did read";
    EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), c.text);
    EXPECT_EQ(StoredJson(kKey)["Ratio"], 0.25) << "the repaired record is stored";
    ASSERT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 1);
    const std::string& warning = world.Log()->Lines().at(0).text;
    EXPECT_NE(warning.find("KorvoTestingSampleRecord: field " + std::string(c.field) + ": " + c.detail), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("kept under KorvoTestingSampleRecord.corrupt"), std::string::npos) << warning;

    // Repaired once: the next start reads it without a word.
    world.Log()->Clear();
    EXPECT_EQ(JsonPrefs::Read<SampleRecord>()->Ratio(), 0.25);
    EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);
  }
}

TEST_F(JsonPrefsTest, ASecondDifferentCorruptTextDoesNotReplaceTheFirst) {
  // Each read replaces the damaged text with defaults, so it has to be stored again for the next
  // step. The first text goes to .corrupt, the second to .corrupt2, and the repeated second text
  // matches a copy already kept and adds none.
  Engine::Prefs::SetString(kKey, "{first");
  JsonPrefs::Read<SampleRecord>();
  Engine::Prefs::SetString(kKey, "{second");
  JsonPrefs::Read<SampleRecord>();
  Engine::Prefs::SetString(kKey, "{second");
  JsonPrefs::Read<SampleRecord>();
  EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), "{first");
  EXPECT_EQ(Stored(std::string(kKey) + ".corrupt2"), "{second");
  EXPECT_FALSE(Engine::Prefs::HasKey(std::string(kKey) + ".corrupt3"));
}

TEST_F(JsonPrefsTest, SavingReplacesTheWholeTextAndTheRecordClassIsTheTypeArgument) {
  SampleRecord r;
  r.SetCount(1);
  JsonPrefs::Save(r);
  r.SetCount(2);
  JsonPrefs::Save(r);
  EXPECT_EQ(StoredJson(kKey)["Count"], 2);

  Korvo::Testing::DerivedSample derived;
  derived.SetCount(8);
  // The explicit type argument selects the base's key and member table, so the 8 replaces the 2
  // saved above and extra is left out.
  JsonPrefs::Save<SampleRecord>(derived);
  EXPECT_EQ(StoredJson(kKey)["Count"], 8);
  EXPECT_FALSE(StoredJson(kKey).contains("extra"));
}

TEST_F(JsonPrefsTest, DeleteOnAnAbsentRecordDoesNothingAndTheNextReadRecreatesDefaults) {
  JsonPrefs::Delete<SampleRecord>();
  EXPECT_FALSE(JsonPrefs::HasData<SampleRecord>());
  SampleRecord r;
  r.SetCount(3);
  JsonPrefs::Save(r);
  JsonPrefs::Delete<SampleRecord>();
  EXPECT_FALSE(JsonPrefs::HasData<SampleRecord>());
  // The 5 comes from OnReset: the deleted record held 3 and the constructor gives 1.
  EXPECT_EQ(JsonPrefs::Read<SampleRecord>()->Count(), 5);
}

TEST_F(JsonPrefsTest, EveryReadBuildsAnIndependentObject) {
  // The first read creates and stores the defaults, and the second reads them back into another
  // object. Changes stay in each object until Save, and b's 20 is then overwritten by a's 10.
  auto a = JsonPrefs::Read<SampleRecord>();
  auto b = JsonPrefs::Read<SampleRecord>();
  ASSERT_NE(a.get(), b.get());
  a->SetCount(10);
  b->SetCount(20);
  JsonPrefs::Save(*b);
  JsonPrefs::Save(*a);
  EXPECT_EQ(JsonPrefs::Read<SampleRecord>()->Count(), 10) << "whichever is saved last wins";
}

TEST_F(JsonPrefsTest, TheDefaultFillStepSavesOnlyWhenAnAttributeChangedAValue) {
  Engine::Prefs::SetString("KorvoTestingUIFilledRecord", R"({"Lives":1})");
  EXPECT_EQ(JsonPrefs::Read<FilledRecord>()->Lives(), 3);
  EXPECT_EQ(Stored("KorvoTestingUIFilledRecord"), R"({"Lives":3})");

  // The extra spaces make a rewrite visible: saving would produce {"Lives":4}, so the unchanged
  // text proves that no save took place.
  Engine::Prefs::SetString("KorvoTestingUIFilledRecord", R"({ "Lives" : 4 })");
  EXPECT_EQ(JsonPrefs::Read<FilledRecord>()->Lives(), 4);
  EXPECT_EQ(Stored("KorvoTestingUIFilledRecord"), R"({ "Lives" : 4 })");
}

TEST_F(JsonPrefsTest, RecordsSurviveARestartThroughTheEngineStore) {
  SampleRecord r;
  r.SetCount(12);
  JsonPrefs::Save(r);
  world.StepFrames(1);
  Engine::Prefs::Store().FinishWrites();  // as a game that ends does
  // A new runtime on the same save folder is the next start of the game.
  Engine::Runtime next;
  EXPECT_EQ(JsonPrefs::Read<SampleRecord>()->Count(), 12);
}

}  // namespace
