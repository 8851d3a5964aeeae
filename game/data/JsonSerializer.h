#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/data/JsonMembers.h"
#include "platform/storage/Json.h"

namespace Korvo::Serialization {

// Turns records into compact JSON text and back, by their member lists.
class JsonSerializer {
 public:
  template <JsonRecord T>
  std::string Serialize(const T& value) const {
    return MembersOf<T>().Write(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // Nothing for an empty text (an absent key) and for the text `null`. A text that is
  // not JSON or not an object throws Engine::JsonException naming `source`. With
  // `problems`, members that do not read take their defaults and are listed there (see
  // MemberTable::Read); without it the first one throws.
  template <JsonRecord T>
  std::unique_ptr<T> Deserialize(std::string_view text, std::string_view source,
                                 std::vector<MemberProblem>* problems = nullptr) const {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
    nlohmann::json doc = Engine::ParseJson(text, source);
    if (doc.is_null()) return nullptr;
    auto record = std::make_unique<T>();
    MembersOf<T>().Read(Engine::JsonValue(doc, std::string(source)), *record, problems);
    return record;
  }
};

}  // namespace Korvo::Serialization
