#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"

namespace Korvo::Blockhaul {

// Which pixel-art building the player is assembling and which ones were completed in the
// current cycle through the catalogue. Nothing here saves by itself: the owner saves after
// a change.
class BuildingsPrefsData : public Serialization::PrefsData {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.BuildingsPrefsData";
  // No building chosen yet.
  static constexpr int32_t kNone = -1;

  BuildingsPrefsData() = default;

  // The buildings completed in the current cycle, in the order they were completed.
  std::vector<int32_t> IDs;
  // The building being assembled, or kNone.
  int32_t CurrentID = kNone;

  static void DescribeMembers(Serialization::MemberTable<BuildingsPrefsData>& m) {
    m.Member("IDs", &BuildingsPrefsData::IDs)
        .Default([] { return std::vector<int32_t>{}; })
        .Member("CurrentID", &BuildingsPrefsData::CurrentID)
        .Default([] { return kNone; });
  }

 protected:
  void OnReset() override {
    IDs.clear();
    CurrentID = kNone;
  }
};

}  // namespace Korvo::Blockhaul
