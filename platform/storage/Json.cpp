#include "platform/storage/Json.h"

#include <cmath>

namespace Engine {

std::string JsonError::ToString() const {
  std::string out = file.empty() ? std::string("<json>") : file;
  if (line > 0) out.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
  if (!field.empty()) out.append(": ").append(field);
  out.append(": ").append(message);
  return out;
}

JsonException::JsonException(JsonError error) : std::runtime_error(error.ToString()), error_(std::move(error)) {}

namespace {

// The library reports a syntax error as a 1-based byte offset; people want lines.
void LineAndColumn(std::string_view text, size_t byte, int& line, int& column) {
  line = 1;
  column = 1;
  size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while
// parsing value - invalid literal; last read: 'tru,'" → the part after the position.
std::string CleanParseMessage(const std::string& what) {
  size_t at = what.find("column ");
  if (at != std::string::npos) {
    size_t colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view file, JsonError& error) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    error = JsonError{std::string(file), {}, CleanParseMessage(e.what()), 0, 0};
    LineAndColumn(text, e.byte, error.line, error.column);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // Everything else the reader raises, e.g. "number overflow parsing '1e400'": the text
    // is as unusable as one with a syntax error, only without a position.
    error = JsonError{std::string(file), {}, CleanParseMessage(e.what()), 0, 0};
    return std::nullopt;
  }
}

nlohmann::json ParseJson(std::string_view text, std::string_view file) {
  JsonError error;
  auto doc = TryParseJson(text, file, error);
  if (!doc) throw JsonException(std::move(error));
  return std::move(*doc);
}

const char* JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::binary: return "binary data";
    case nlohmann::json::value_t::discarded: return "nothing";
  }
  return "an unknown value";
}

JsonValue::JsonValue(const nlohmann::json& value, std::string file)
    : value_(&value), file_(std::make_shared<const std::string>(std::move(file))) {}

JsonError JsonValue::MakeError(std::string message) const { return JsonError{*file_, path_, std::move(message), 0, 0}; }

void JsonValue::Fail(std::string message) const { throw JsonException(MakeError(std::move(message))); }

void JsonValue::Expect(bool ok, const char* wanted) const {
  if (!ok) Fail(std::string("expected ") + wanted + ", found " + JsonKindName(*value_));
}

bool JsonValue::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

JsonValue JsonValue::operator[](std::string_view key) const {
  Expect(value_->is_object(), "an object");
  auto it = value_->find(key);
  std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  if (it == value_->end()) throw JsonException(JsonError{*file_, path, "is missing", 0, 0});
  return Child(*it, std::move(path));
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  Expect(value_->is_object(), "an object");
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return Child(*it, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

std::vector<std::string> JsonValue::Keys() const {
  Expect(value_->is_object(), "an object");
  std::vector<std::string> out;
  for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
  return out;
}

size_t JsonValue::Size() const {
  Expect(value_->is_array(), "an array");
  return value_->size();
}

JsonValue JsonValue::At(size_t index) const {
  Expect(value_->is_array(), "an array");
  std::string path = path_ + "[" + std::to_string(index) + "]";
  if (index >= value_->size())
    throw JsonException(JsonError{*file_, path, "is missing (the array has " + std::to_string(value_->size()) + " items)", 0, 0});
  return Child((*value_)[index], std::move(path));
}

std::vector<JsonValue> JsonValue::Items() const {
  size_t n = Size();
  std::vector<JsonValue> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(Child((*value_)[i], path_ + "[" + std::to_string(i) + "]"));
  return out;
}

bool JsonValue::AsBool() const {
  Expect(value_->is_boolean(), "true or false");
  return value_->get<bool>();
}

int64_t JsonValue::AsInt64() const {
  if (value_->is_number_integer()) return value_->get<int64_t>();
  if (value_->is_number_unsigned()) {
    auto u = value_->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail("the number " + value_->dump() + " is out of range");
    return static_cast<int64_t>(u);
  }
  if (value_->is_number_float()) {
    double d = value_->get<double>();
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
    Fail("expected a whole number, found " + value_->dump());
  }
  Expect(false, "a whole number");
  return 0;
}

int32_t JsonValue::AsInt32() const {
  int64_t n = AsInt64();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    Fail("the number " + std::to_string(n) + " is out of range");
  return static_cast<int32_t>(n);
}

double JsonValue::AsDouble() const {
  Expect(value_->is_number(), "a number");
  return value_->get<double>();
}

std::string JsonValue::AsString() const {
  Expect(value_->is_string(), "a string");
  return value_->get<std::string>();
}

}  // namespace Engine
