#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"

namespace Korvo::Blockhaul {

// The treasure being earned: which creator offers it ("Index"), the item ("ID", a vehicle
// id, empty once every vehicle is owned) and the stones gathered towards it ("Count").
// Nothing here saves by itself: the treasure manager saves after a change.
class TreasurePrefsData : public Serialization::PrefsData {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.TreasurePrefsData";

  // A bar fills with a few dozen stones a level; a million is far past any bar's total,
  // and adding a level's stones to it never overflows.
  static constexpr int32_t kMaxCount = 1'000'000;
  // Far more creators than a catalogue will ever hold; a larger stored index is as
  // unknown as any index without a creator, and the manager chooses a new treasure.
  static constexpr int32_t kMaxIndex = 1'000;

  TreasurePrefsData() = default;

  const std::string& ID() const { return _id; }
  void SetID(std::string id) { _id = std::move(id); }
  int32_t Index() const { return _index; }
  void SetIndex(int32_t index) { _index = index; }
  int32_t Count() const { return _count; }
  void SetCount(int32_t count) { _count = count; }

  static void DescribeMembers(Serialization::MemberTable<TreasurePrefsData>& m) {
    m.Property("ID", &TreasurePrefsData::ID, &TreasurePrefsData::SetID)
        .Default([] { return std::string(); })
        .Property("Index", &TreasurePrefsData::Index, &TreasurePrefsData::SetIndex)
        .Range(-1, kMaxIndex)
        .Default([] { return -1; })
        .Property("Count", &TreasurePrefsData::Count, &TreasurePrefsData::SetCount)
        .Range(0, kMaxCount)
        .Default([] { return 0; });
  }

 protected:
  // No treasure chosen yet.
  void OnReset() override {
    _id.clear();
    _index = -1;
    _count = 0;
  }

 private:
  std::string _id;
  int32_t _index = -1;
  int32_t _count = 0;
};

}  // namespace Korvo::Blockhaul
