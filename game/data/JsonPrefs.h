#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/IDataStorage.h"
#include "game/data/JsonSerializer.h"
#include "game/data/PrefsData.h"

namespace Korvo::Serialization {

template <class T>
concept PrefsRecord = std::is_base_of_v<PrefsData, T> && JsonRecord<T> && std::is_default_constructible_v<T> &&
                      requires { std::string_view(T::kFullName); };

// Reads and saves persisted records, one JSON text per record class, under the class's
// full name without its dots ("Korvo.Blockhaul.LevelPrefsData" →
// "KorvoBlockhaulLevelPrefsData"). Nothing is cached: every Read builds a new object.
class JsonPrefs {
 public:
  // The stored record, or a new one with its defaults (saved at once) when nothing
  // usable is stored. Never null.
  template <PrefsRecord T>
  static std::unique_ptr<T> Read() {
    const std::string& key = GetKey<T>();
    std::string text = FetchText(key);
    std::unique_ptr<T> data;
    std::vector<MemberProblem> problems;
    try {
      data = Serializer().Deserialize<T>(text, key, &problems);
    } catch (const Engine::JsonException& e) {
      KeepUnreadable(key, text, e.Error());
      data = nullptr;
    }
    if (!data) {
      data = std::make_unique<T>();
      data->Reset();
      Save<T>(*data);
    } else {
      // A member that did not read is repaired in the store at once (the original text is
      // kept aside), so the same complaint does not come back at every start.
      if (!problems.empty()) KeepRepaired(key, text, problems);
      if (SetNullValue<T>(*data) || !problems.empty()) Save<T>(*data);
    }
    OnReadedData(*data);
    return data;
  }

  // Replaces the stored text of T with the whole record. The record class is T, not the
  // run-time class of `data`.
  template <PrefsRecord T>
  static void Save(const T& data) {
    Storage().Write(GetKey<T>(), Serializer().Serialize<T>(data));
  }

  // The stored record as Read would read it, without writing anything and without the
  // record's after-reading step, for tools that look at a player's records: null when
  // nothing is stored or the text is not the record; members that did not read (and would
  // be mended by Read) are listed in `problems`. Only for records whose members store
  // without side effects (the level record does).
  template <PrefsRecord T>
  static std::unique_ptr<T> Peek(std::vector<MemberProblem>* problems) {
    if (!HasData<T>()) return nullptr;
    const std::string& key = GetKey<T>();
    try {
      return Serializer().Deserialize<T>(FetchText(key), key, problems);
    } catch (const Engine::JsonException&) {
      return nullptr;
    }
  }

  template <PrefsRecord T>
  static bool HasData() {
    return Storage().HasKey(GetKey<T>());
  }

  template <PrefsRecord T>
  static void Delete() {
    if (HasData<T>()) Storage().Delete(GetKey<T>());
  }

  template <PrefsRecord T>
  static const std::string& GetKey() {
    static const std::string key = KeyFromFullName(T::kFullName);
    return key;
  }

  static std::string KeyFromFullName(std::string_view fullName);

 private:
  template <PrefsRecord T>
  static bool SetNullValue(T& data) {
    return MembersOf<T>().ApplyDefaults(data);
  }
  static void OnReadedData(IPrefsData& data) { data.OnReaded(); }

  static std::string FetchText(const std::string& key);
  // A stored text that cannot be read as the record is reported and kept under
  // "<key>.corrupt" (never over an earlier, different one), then treated as absent.
  static void KeepUnreadable(const std::string& key, const std::string& text, const Engine::JsonError& error);
  // A stored text of which some members did not read: kept the same way, one warning per
  // member naming the record, the member and what it reads as now.
  static void KeepRepaired(const std::string& key, const std::string& text, const std::vector<MemberProblem>& problems);
  // Stores `text` under "<key>.corrupt" (or .corrupt2, ... when an earlier, different
  // text is kept there already); the key it went to.
  static std::string KeepText(const std::string& key, const std::string& text);

  static JsonSerializer& Serializer();
  static IDataStorage& Storage();
};

}  // namespace Korvo::Serialization
