/*
 * Turns marked-up UTF-8 text into a flat list of characters, each carrying the colour, weight or
 * sprite index in force where it stands. ParseRichText walks the text once: at a '<' it tries the
 * text up to the next '>' as a tag, and whatever is not accepted goes through DecodeUtf8 as
 * ordinary characters. Helpers for trimming, quotes, numbers and colours read the tag values; when
 * one returns false, the tag stays in the output as written.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace Engine::UI {

namespace {

// The casts matter: std::tolower is undefined for negative values, which a plain char can give for
// bytes above 0x7F.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // Removes a single matching pair only; the length test keeps a lone quote from counting as both
  // ends.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  s = Unquote(s);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole value must be consumed, so "3px" fails, as does a number too large for int.
  // Negatives are refused because -1 marks a character without a sprite, but out is already
  // written by then, so use it only after true.
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool ParseColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() == 3) {
      // #RGB: each digit doubled.
      std::string full;
      // "f80" becomes "ff8800" before it is parsed.
      for (char c : hex) full += {c, c};
      auto c = Color::FromHex(full);
      if (!c) return false;
      out = *c;
      return true;
    }
    if (hex.size() != 6 && hex.size() != 8) return false;
    auto c = Color::FromHex(hex);
    if (!c) return false;
    out = *c;
    return true;
  }
  return NamedColor(value, out);
}

}  // namespace

bool NamedColor(std::string_view name, Color& out) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNamed[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}}, {"pink", {1, 0.753f, 0.796f, 1}},
  };
  for (const Named& n : kNamed)
    if (EqualsNoCase(name, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC: four bits in the lead byte, then six in each of the
    // two that follow.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The caller must keep i below s.size(), since the first byte is read without a check.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  // Covers stray continuation bytes and sequences cut off by the end of the text. Only one byte is
  // skipped, so the bytes after it are decoded afresh.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = b0 & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  // The loop needs no increment of its own: DecodeUtf8 moves i by at least one byte even on
  // malformed input.
  for (size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

void ParseRichText(std::string_view text, bool rich, std::vector<RichChar>& out) {
  out.clear();
  // Small fixed stacks: deeper nesting than this keeps the innermost colours it can.
  Color colors[16];
  int colorDepth = 0;
  int boldDepth = 0;
  auto push = [&](uint32_t cp, int sprite) {
    RichChar c;
    c.codepoint = cp;
    c.sprite = sprite;
    c.bold = boldDepth > 0;
    if (colorDepth > 0) {
      c.hasColor = true;
      c.color = colors[colorDepth - 1];
    }
    out.push_back(c);
  };
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = Trim(text.substr(i + 1, close - i - 1));
        bool handled = false;
        if (EqualsNoCase(tag, "b")) {
          ++boldDepth;
          handled = true;
        } else if (EqualsNoCase(tag, "/b")) {
          // A closing tag without an opener is swallowed, and the depth stays at zero.
          if (boldDepth > 0) --boldDepth;
          handled = true;
        } else if (EqualsNoCase(tag, "/color")) {
          if (colorDepth > 0) --colorDepth;
          handled = true;
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
          Color c;
          if (ParseColor(tag.substr(6), c)) {
            if (colorDepth < 16) colors[colorDepth++] = c;
            else colors[15] = c;
            handled = true;
          }
        } else if (tag.size() > 7 && EqualsNoCase(tag.substr(0, 7), "sprite=")) {
          int index = 0;
          if (ParseInt(tag.substr(7), index)) {
            push(0, index);
            handled = true;
          }
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "sprite") &&
                   std::isspace(static_cast<unsigned char>(tag[6]))) {
          std::string_view attr = Trim(tag.substr(6));
          size_t eq = attr.find('=');
          int index = 0;
          // The value is everything after the first '=', so "sprite index=3" works, while a
          // further attribute after the number makes ParseInt fail and leaves the tag as text.
          if (eq != std::string_view::npos && EqualsNoCase(Trim(attr.substr(0, eq)), "index") &&
              ParseInt(attr.substr(eq + 1), index)) {
            push(0, index);
            handled = true;
          }
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected '<' is emitted alone and scanning resumes right after it. In "a<b <b>c" the first
    // '<' yields the candidate "b <b", which is no tag, yet the real "<b>" is still found.
    uint32_t cp = DecodeUtf8(text, i);
    push(cp, -1);
  }
}

}  // namespace Engine::UI
