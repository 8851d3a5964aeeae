/*
 * Parses JSON text with the nlohmann library and gives checked, typed access to the result, with
 * failures described by a JsonError that can name the file, the field and the position.
 * TryParseJson feeds the text through a parser that builds the document while remembering the path
 * being read; ParseJson turns its failure into an exception. JsonValue then walks the finished
 * document: each step to a child extends the path, so a value of the wrong kind is reported with
 * the place it was found.
 */
#include "platform/storage/Json.h"

#include <cmath>
#include <string>
#include <vector>

namespace Engine {

std::string JsonError::ToString() const {
  std::string out = file.empty() ? std::string("<json>") : file;
  if (line > 0) out.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
  if (!field.empty()) out.append(": ").append(field);
  out.append(": ").append(message);
  return out;
}

// The field wins over the position when both are set, as they are for a number out of range; the
// result is empty when neither is known.
std::string JsonError::Where() const {
  if (!field.empty()) return field;
  if (line > 0) return "line " + std::to_string(line) + ", column " + std::to_string(column);
  return {};
}

// The base class is built first, so ToString() still sees the whole error before it is moved into
// error_.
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
  // Without a position in the message only the bracketed exception name is cut off; a message
  // without that either is returned whole.
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

namespace {
// Builds the document like the library's own reader, and also keeps track of where in it
// the reader is, so that a value the library refuses (a number beyond double range, such
// as 1e400) is reported with its field rather than escaping as an unexpected exception.
class TrackingDomParser {
 public:
  using Json = nlohmann::json;
  explicit TrackingDomParser(Json& root) : dom_(root, false) {}

  bool null() { return Scalar(dom_.null()); }
  bool boolean(bool v) { return Scalar(dom_.boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return Scalar(dom_.number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar(dom_.number_unsigned(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Scalar(dom_.number_float(v, s)); }
  bool string(Json::string_t& v) { return Scalar(dom_.string(v)); }
  bool binary(Json::binary_t& v) { return Scalar(dom_.binary(v)); }
  bool start_object(std::size_t n) {
    // The frame is pushed before the library sees the container, so the path already covers
    // whatever is read inside it.
    frames_.push_back({false, 0, {}});
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    // Pop first: Scalar must then count the finished object as one item of the array around it,
    // not look at the object's own frame.
    frames_.pop_back();
    return Scalar(dom_.end_object());
  }
  bool start_array(std::size_t n) {
    frames_.push_back({true, 0, {}});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return Scalar(dom_.end_array());
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    // Keeps the details for TryParseJson and returns false to stop the reader. The path has to be
    // built here, while the frames still show where reading stopped. The builder is not told, as
    // the half-made document is dropped.
    failed_ = true;
    position_ = position;
    token_ = token;
    id_ = ex.id;
    what_ = ex.what();
    path_ = Path();
    return false;
  }

  bool Failed() const { return failed_; }
  std::size_t Position() const { return position_; }
  const std::string& Token() const { return token_; }
  int Id() const { return id_; }
  const std::string& What() const { return what_; }
  // The path of the value being read, e.g. "Levels[1].Seed".
  const std::string& ErrorPath() const { return path_; }

 private:
  // One open container: arrays use the index of the item being read, objects the latest key.
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
  };

  // Runs after a value is complete, so until then the index names the item still being read. The
  // library's verdict passes through unchanged.
  bool Scalar(bool ok) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return ok;
  }
  std::string Path() const {
    std::string out;
    // Frames run from the outermost inwards: key "Levels", index 1, key "Seed" become "Levels",
    // "Levels[1]" and "Levels[1].Seed".
    for (const Frame& f : frames_) {
      if (f.array) out += "[" + std::to_string(f.index) + "]";
      else out += (out.empty() ? "" : ".") + f.key;
    }
    return out;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Frame> frames_;
  bool failed_ = false;
  std::size_t position_ = 0;
  std::string token_;
  int id_ = 0;
  std::string what_;
  std::string path_;
};

// The library's error id for a number it cannot hold.
constexpr int kNumberOverflow = 406;
}  // namespace

// Fills in the error only when it returns nothing. A number out of range carries both field and
// position, a syntax error only the position.
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string_view file, JsonError& error) {
  nlohmann::json doc;
  TrackingDomParser parser(doc);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &parser);
  } catch (const nlohmann::json::exception& e) {
    // Nothing the library raises while reading may escape: a file that does not read is
    // reported like any other bad file.
    error = JsonError{std::string(file), {}, PrintableText(e.what()), 0, 0};
    return std::nullopt;
  }
  if (ok && !parser.Failed()) return doc;
  if (parser.Id() == kNumberOverflow) {
    error = JsonError{std::string(file), parser.ErrorPath(),
                      "the number " + PrintableText(parser.Token()) + " is out of range", 0, 0};
    // The position follows the number; people want where it starts.
    const size_t start = parser.Position() >= parser.Token().size() ? parser.Position() - parser.Token().size() : 0;
    // LineAndColumn expects a 1-based offset. In {"a":1e400} the reader stops at position 10, the
    // token is 5 bytes long, so start is 5 and the column reported is 6.
    LineAndColumn(text, start + 1, error.line, error.column);
  } else {
    error = JsonError{std::string(file), {}, PrintableText(CleanParseMessage(parser.What())), 0, 0};
    LineAndColumn(text, parser.Position(), error.line, error.column);
  }
  return std::nullopt;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length. A stray continuation byte or a first byte of
    // 0xF8 and above gives 0 and is refused, as is a character cut off by the end of the text.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    // Keeps the payload bits of the first byte; each further byte adds six. C3 A9 starts as 3 and
    // becomes 0xE9, while C0 80 comes out as 0, below the two-byte minimum of 0x80, and is
    // refused.
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 0x2) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8 either.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// Makes text fit for a message: valid characters are kept, while broken bytes and control
// characters other than tab become \xNN, so a line break shows as \x0A and the message stays on
// one line.
std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // The longest valid UTF-8 character starting here, if any.
    size_t n = 0;
    // No shorter piece of a character is valid by itself, so the first length that passes is
    // exactly one character.
    for (size_t len = 1; len <= 4 && i + len <= text.size(); ++len)
      if (IsValidUtf8(text.substr(i, len))) {
        n = len;
        break;
      }
    const auto c = static_cast<unsigned char>(text[i]);
    if (n == 0 || (n == 1 && c < 0x20 && c != '\t')) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      // Only one byte is skipped, so a valid character right after a broken byte is still found.
      i += 1;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

// The throwing form of TryParseJson; the document is moved out of the optional rather than copied.
nlohmann::json ParseJson(std::string_view text, std::string_view file) {
  JsonError error;
  auto doc = TryParseJson(text, file, error);
  if (!doc) throw JsonException(std::move(error));
  return std::move(*doc);
}

// The names carry their article because Expect places them straight after "found".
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

// Keeps a pointer to the value, not a copy: the document must outlive this object and must not be
// changed in ways that move its values.
JsonValue::JsonValue(const nlohmann::json& value, std::string file)
    : value_(&value), file_(std::make_shared<const std::string>(std::move(file))) {}

// Line and column are 0 because a parsed value no longer knows its place in the text; the path
// identifies it instead.
JsonError JsonValue::MakeError(std::string message) const { return JsonError{*file_, path_, std::move(message), 0, 0}; }

void JsonValue::Fail(std::string message) const { throw JsonException(MakeError(std::move(message))); }

// Throws with both kinds named, e.g. "expected an array, found a string".
void JsonValue::Expect(bool ok, const char* wanted) const {
  if (!ok) Fail(std::string("expected ") + wanted + ", found " + JsonKindName(*value_));
}

// Answers false for anything but an object, where Find and operator[] throw. A key whose value is
// null counts as present.
bool JsonValue::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

JsonValue JsonValue::operator[](std::string_view key) const {
  Expect(value_->is_object(), "an object");
  auto it = value_->find(key);
  std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  // Built by hand rather than through Fail, so that the error names the absent key and not the
  // object that lacks it.
  if (it == value_->end()) throw JsonException(JsonError{*file_, path, "is missing", 0, 0});
  return Child(*it, std::move(path));
}

// Empty only when the key is absent: a null value is still returned, and a value that is not an
// object throws.
std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  Expect(value_->is_object(), "an object");
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return Child(*it, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

// The library keeps object keys sorted, so this is not the order of the text.
std::vector<std::string> JsonValue::Keys() const {
  Expect(value_->is_object(), "an object");
  std::vector<std::string> out;
  for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
  return out;
}

// Restricted to arrays, as the library's own size() also answers for objects and single values.
size_t JsonValue::Size() const {
  Expect(value_->is_array(), "an array");
  return value_->size();
}

JsonValue JsonValue::At(size_t index) const {
  Expect(value_->is_array(), "an array");
  // Made before the bounds check so that the error can name the absent item: index 3 of three
  // items under "Levels" is reported as "Levels[3]".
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

// No conversions: 0, 1 and "true" in quotes are refused.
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
    // Numbers written as 3.0 or 1e3 count as whole, 2.5 does not. The limit lies just under 2^63
    // (about 9.223e18), beyond which the cast would be undefined.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
    Fail("expected a whole number, found " + value_->dump());
  }
  // This always throws; the return after it is never reached.
  Expect(false, "a whole number");
  return 0;
}

// Inherits the whole-number rule of AsInt64, then narrows: 2.0 gives 2, while 3000000000 is
// refused.
int32_t JsonValue::AsInt32() const {
  int64_t n = AsInt64();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    Fail("the number " + std::to_string(n) + " is out of range");
  return static_cast<int32_t>(n);
}

// Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
double JsonValue::AsDouble() const {
  Expect(value_->is_number(), "a number");
  return value_->get<double>();
}

// The test is written as a negated <= so that a NaN, which fails every comparison, is refused as
// well; 1e39 is refused for lying above the float maximum of about 3.4e38.
float JsonValue::AsFloat() const {
  const double d = AsDouble();
  // Beyond the float range the conversion itself is undefined, not merely infinite.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    Fail("the number " + value_->dump() + " is out of range");
  return static_cast<float>(d);
}

// Returns a copy, and does not turn numbers or booleans into text.
std::string JsonValue::AsString() const {
  Expect(value_->is_string(), "a string");
  return value_->get<std::string>();
}

}  // namespace Engine
