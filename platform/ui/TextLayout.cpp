/*
 * Turns parsed characters into aligned lines in two stages. Break measures with Advance and
 * records a pen position and advance for each character, relative to its line; Run then converts
 * these into rectangle positions, the block size and the end caret. With best fit, Run first
 * repeats Break and Fits at trial sizes. They share lines_, pen_ and adv_, which Break overwrites,
 * so Fits judges only the latest Break.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace Engine::UI {

namespace {
bool IsSpace(const RichChar& c) { return c.sprite < 0 && (c.codepoint == ' ' || c.codepoint == '\t' || c.codepoint == 0x3000); }
bool IsNewline(const RichChar& c) { return c.sprite < 0 && c.codepoint == '\n'; }
}  // namespace

// Kerning is added only after a visible glyph, not after a sprite, a space or at a line start,
// where Break passes null. A tab counts as four spaces: with a space of 0.25 em at size 40 it
// advances 40 units.
float TextLayout::Advance(const RichChar& c, const RichChar* prev, const Font& font, float size, bool bold) {
  if (c.sprite >= 0) return kSpriteAdvanceEm * size;
  if (c.codepoint == '\n' || c.codepoint == '\r') return 0;
  uint32_t cp = c.codepoint == '\t' ? ' ' : c.codepoint;
  float a = font.Advance(cp) * size * (c.codepoint == '\t' ? 4.0f : 1.0f);
  if (prev && prev->sprite < 0 && prev->codepoint > ' ') a += font.Kerning(prev->codepoint, cp) * size;
  if (bold || c.bold) a += kBoldAdvanceEm * size;
  return a;
}

void TextLayout::Break(const std::vector<RichChar>& chars, const Font& font, float size, const TextLayoutSettings& s) {
  lines_.clear();
  pen_.assign(chars.size(), 0.0f);
  adv_.assign(chars.size(), 0.0f);
  float width = s.width;
  int start = 0;
  int lastSpace = -1;
  float x = 0;
  auto finish = [&](int end, int next) {
    TextLine line;
    line.first = start;
    line.end = end;
    // Trailing spaces are left out of the width, so they cannot shift centred or right-aligned
    // text.
    int k = end - 1;
    while (k >= start && (IsSpace(chars[static_cast<size_t>(k)]) || IsNewline(chars[static_cast<size_t>(k)]))) --k;
    line.width = k >= start ? pen_[static_cast<size_t>(k)] + adv_[static_cast<size_t>(k)] : 0;
    lines_.push_back(line);
    start = next;
    lastSpace = -1;
  };
  int n = static_cast<int>(chars.size());
  for (int i = 0; i < n; ++i) {
    const RichChar& c = chars[static_cast<size_t>(i)];
    if (IsNewline(c)) {
      pen_[static_cast<size_t>(i)] = x;
      finish(i, i + 1);
      x = 0;
      continue;
    }
    const RichChar* prev = i > start ? &chars[static_cast<size_t>(i - 1)] : nullptr;
    float a = Advance(c, prev, font, size, s.bold);
    // Spaces may hang past the edge, and i > start keeps at least one character on each line even
    // when the width is 0.
    if (s.wrap && i > start && !IsSpace(c) && x + a > width + 1e-3f) {
      if (lastSpace >= start) {
        int next = lastSpace + 1;
        // Characters already placed after the space move to the new line. With advances of 10 and
        // width 45, "ab cd" overflows at d: shift is 30, so c moves from 30 to 0 and d lands at
        // 10.
        float shift = next < i ? pen_[static_cast<size_t>(next)] : x;
        finish(lastSpace, next);
        for (int k = next; k < i; ++k) pen_[static_cast<size_t>(k)] -= shift;
        x -= shift;
      } else {
        finish(i, i);
        x = 0;
      }
      // Kerning against a character on the previous line no longer applies.
      if (start == i) a = Advance(c, nullptr, font, size, s.bold);
    }
    if (IsSpace(c)) lastSpace = i;
    pen_[static_cast<size_t>(i)] = x;
    adv_[static_cast<size_t>(i)] = a;
    x += a;
  }
  // Runs for empty input too, so there is at least one line and Fits can subtract 1 from the
  // count.
  finish(n, n);
}

bool TextLayout::Fits(const Font& font, float size, const TextLayoutSettings& s) const {
  float lineHeight = size * font.LineHeight() * s.lineSpacing;
  float block = size * (font.Ascent() - font.Descent()) + static_cast<float>(lines_.size() - 1) * lineHeight;
  if (block > s.height + 1e-3f) return false;
  for (const TextLine& l : lines_)
    if (l.width > s.width + 1e-3f) return false;
  return true;
}

float TextLayout::Run(const std::vector<RichChar>& chars, const Font& font, const TextLayoutSettings& s) {
  float size = std::max(0.0f, s.fontSize);
  if (s.bestFit) {
    int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minSize)));
    int hi = static_cast<int>(std::floor(std::max(s.maxSize, static_cast<float>(lo))));
    int best = lo;
    // Binary search that takes a failing size to rule out all larger ones. For 10 to 48 it tries
    // 29, then 39 if that fits or 19 if not; when nothing fits, the minimum is used.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      Break(chars, font, static_cast<float>(mid), s);
      if (Fits(font, static_cast<float>(mid), s)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  fontSize_ = size;
  // The last trial may have been a size that failed, so the lines are rebuilt for the chosen one.
  Break(chars, font, size, s);

  float ascent = size * font.Ascent(), descent = size * font.Descent();
  float lineHeight = size * font.LineHeight() * s.lineSpacing;
  size_t count = lines_.size();
  if (s.truncate) {
    size_t fit = 0;
    while (fit < count && ascent - descent + static_cast<float>(fit) * lineHeight <= s.height + 1e-3f) ++fit;
    lines_.resize(fit);
    count = fit;
  }
  blockHeight_ = count ? ascent - descent + static_cast<float>(count - 1) * lineHeight : 0;
  blockWidth_ = 0;
  for (const TextLine& l : lines_) blockWidth_ = std::max(blockWidth_, l.width);

  // Relies on the enum's order, three columns per row: MiddleRight is 5, giving column 2 and row
  // 1. With y up, a block of 40 centred in a height of 100 has its top at 70.
  int a = static_cast<int>(s.alignment);
  int column = a % 3, row = a / 3;
  float top = row == 0 ? s.height : row == 1 ? (s.height + blockHeight_) * 0.5f : blockHeight_;
  placed_.clear();
  for (size_t li = 0; li < count; ++li) {
    TextLine& l = lines_[li];
    l.baseline = top - ascent - static_cast<float>(li) * lineHeight;
    l.x = column == 0 ? 0 : column == 1 ? (s.width - l.width) * 0.5f : s.width - l.width;
    for (int i = l.first; i < l.end; ++i) {
      const RichChar& c = chars[static_cast<size_t>(i)];
      if (IsNewline(c)) continue;
      placed_.push_back({i, static_cast<int>(li), l.x + pen_[static_cast<size_t>(i)], l.baseline, adv_[static_cast<size_t>(i)]});
    }
  }
  if (count == 0) {
    endCaret_ = {column == 0 ? 0 : column == 1 ? s.width * 0.5f : s.width, top - ascent};
  } else {
    const TextLine& last = lines_[count - 1];
    float x = last.x;
    if (last.end > last.first) {
      // Uses the last character's pen and advance rather than the line width, so the caret also
      // moves past trailing spaces.
      int k = std::min(last.end, static_cast<int>(chars.size())) - 1;
      x = last.x + pen_[static_cast<size_t>(k)] + adv_[static_cast<size_t>(k)];
    }
    endCaret_ = {x, last.baseline};
  }
  return size;
}

}  // namespace Engine::UI
