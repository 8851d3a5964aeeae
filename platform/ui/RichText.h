#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace Engine::UI {

// One character of a text after its rich-text tags are applied: a codepoint or an inline
// sprite, with the colour and weight in force at that point.
struct RichChar {
  uint32_t codepoint = 0;  // 0 for a sprite
  int sprite = -1;         // inline sprite index, or -1
  bool hasColor = false;   // false: the text's own colour
  Color color;
  bool bold = false;
};

// Turns text with the tags <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (quotes
// allowed), </color>, <b>, </b>, <sprite index=N> and <sprite=N> into characters. Tags
// nest; a tag that is not one of these, or is malformed, stays in the text as written.
// With `rich` false every character is taken literally. The text is UTF-8; malformed bytes
// become U+FFFD.
void ParseRichText(std::string_view text, bool rich, std::vector<RichChar>& out);

// The named colours <color=name> knows (red, green, blue, white, black, yellow, orange,
// purple, cyan, magenta, grey/gray, brown, lime, pink); nothing for other names.
bool NamedColor(std::string_view name, Color& out);

// Appends the UTF-8 bytes of a codepoint.
void AppendUtf8(std::string& out, uint32_t codepoint);
// Number of codepoints in UTF-8 text.
size_t Utf8Length(std::string_view text);
// Decodes the codepoint at `i` and advances `i` past it.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace Engine::UI
