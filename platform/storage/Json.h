#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Readers of packed data and saved records go through these helpers so that every
// complaint about a bad file names the file, where in it the problem is, and the field.

namespace Engine {

// What is wrong with a JSON text, and where.
struct JsonError {
  std::string file;     // the file (or record) as the reader names it
  std::string field;    // the value's path, e.g. "Levels[3].Seed"; empty for the whole document
  std::string message;  // what is wrong, e.g. "expected a whole number, found a string"
  int line = 0;         // 1-based position of a syntax error; 0 when not a syntax error
  int column = 0;

  // "LevelData_1.json: Levels[3].Seed: expected ..." or "prefs.json:2:7: syntax error ...".
  std::string ToString() const;
  // The field when known, else "line L, column C" for a syntax error, else empty.
  std::string Where() const;
};

class JsonException : public std::runtime_error {
 public:
  explicit JsonException(JsonError error);
  const JsonError& Error() const { return error_; }

 private:
  JsonError error_;
};

// Parses a whole document. A syntax error throws JsonException with line and column; so
// does anything else the reader refuses (a number beyond double range such as 1e400 is
// reported with its field, e.g. "Levels[1].Seed: the number 1e400 is out of range").
nlohmann::json ParseJson(std::string_view text, std::string_view file);
// The same without throwing: nothing when the text does not read, and why in `error`.
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view file, JsonError& error);

// Whether `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// `text` with every byte that is not part of a well-formed UTF-8 character, and every
// control character but tab, written as "\xNN", so that messages about bad files can be
// printed and written as JSON whatever the files held.
std::string PrintableText(std::string_view text);

// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* JsonKindName(const nlohmann::json& value);

// A read-only cursor over one value of a parsed document that knows its file and path,
// so that every accessor can fail with a precise JsonException. The document must
// outlive the cursor.
class JsonValue {
 public:
  JsonValue(const nlohmann::json& value, std::string file);

  const nlohmann::json& Raw() const { return *value_; }
  const std::string& File() const { return *file_; }
  const std::string& Path() const { return path_; }

  bool IsNull() const { return value_->is_null(); }
  bool IsObject() const { return value_->is_object(); }
  bool IsArray() const { return value_->is_array(); }
  bool IsString() const { return value_->is_string(); }
  bool IsNumber() const { return value_->is_number(); }
  bool IsBool() const { return value_->is_boolean(); }

  // --- objects ---
  bool Has(std::string_view key) const;
  // A member that must be there (fails when missing or when this is not an object).
  JsonValue operator[](std::string_view key) const;
  // A member that may be left out; nothing when absent (a present null is returned).
  std::optional<JsonValue> Find(std::string_view key) const;
  // The member's value, or `fallback` when the member is absent or null.
  template <class T>
  T Get(std::string_view key, T fallback) const;
  // Names of the members, in document order of the library (sorted).
  std::vector<std::string> Keys() const;

  // --- arrays ---
  size_t Size() const;  // fails unless an array
  JsonValue At(size_t index) const;
  std::vector<JsonValue> Items() const;

  // --- scalars (each fails with the kind that was found) ---
  bool AsBool() const;
  int32_t AsInt32() const;  // a whole number in range; 3.0 is accepted, 3.5 is not
  int64_t AsInt64() const;
  double AsDouble() const;
  float AsFloat() const;  // a number within single-precision range
  std::string AsString() const;

  // Throws JsonException for this value's file and path.
  [[noreturn]] void Fail(std::string message) const;
  JsonError MakeError(std::string message) const;

 private:
  JsonValue(const nlohmann::json* value, std::shared_ptr<const std::string> file, std::string path)
      : value_(value), file_(std::move(file)), path_(std::move(path)) {}
  JsonValue Child(const nlohmann::json& value, std::string path) const { return JsonValue(&value, file_, std::move(path)); }
  void Expect(bool ok, const char* wanted) const;

  const nlohmann::json* value_;
  std::shared_ptr<const std::string> file_;
  std::string path_;
};

namespace detail {
template <class T>
T JsonAs(const JsonValue& v) {
  if constexpr (std::is_same_v<T, bool>) return v.AsBool();
  else if constexpr (std::is_same_v<T, std::string>) return v.AsString();
  else if constexpr (std::is_same_v<T, float>) return v.AsFloat();
  else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(v.AsDouble());
  else if constexpr (std::is_enum_v<T>) return static_cast<T>(v.AsInt64());
  else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
    int64_t n = v.AsInt64();
    if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) || n > static_cast<int64_t>(std::numeric_limits<T>::max()))
      v.Fail("the number " + std::to_string(n) + " is out of range");
    return static_cast<T>(n);
  } else if constexpr (std::is_integral_v<T>) return static_cast<T>(v.AsInt64());
  else static_assert(sizeof(T) == 0, "JsonValue::Get supports bool, numbers, enums and strings");
}
}  // namespace detail

template <class T>
T JsonValue::Get(std::string_view key, T fallback) const {
  auto member = Find(key);
  if (!member || member->IsNull()) return fallback;
  return detail::JsonAs<T>(*member);
}

}  // namespace Engine
