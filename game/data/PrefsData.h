#pragma once

namespace Korvo::Serialization {

// Every persisted record is told when it has been read.
class IPrefsData {
 public:
  virtual ~IPrefsData() = default;
  virtual void OnReaded() = 0;
};

// Base of every persisted record. A record class also declares
//   static constexpr std::string_view kFullName = "Korvo.Blockhaul.SomePrefsData";
// (its full dotted name, from which its storage key is made) and its member list,
//   static void DescribeMembers(MemberTable<SomePrefsData>&);
// and has a public parameterless constructor whose field initialisers are the values
// that members absent from a stored text keep.
class PrefsData : public IPrefsData {
 public:
  // Gives the record its defaults.
  void Reset() { OnReset(); }

  // Called after the record was read (also after a fresh record got its defaults); the
  // interface's entry and the overridable step are one function here.
  void OnReaded() override {}

 protected:
  PrefsData() = default;
  PrefsData(const PrefsData&) = default;
  PrefsData& operator=(const PrefsData&) = default;
  virtual void OnReset() = 0;
};

}  // namespace Korvo::Serialization
