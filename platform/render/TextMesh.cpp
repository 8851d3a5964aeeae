/*
 * Lays text out lazily: setters that affect the layout only set a dirty flag, and Quads() or
 * Size() rebuild the glyphs on the next read if the flag is set or the font's layout generation
 * has changed. Enabling the component lists it for the renderer, and disabling it takes it out.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderLists.h"

namespace Engine {

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}
void TextMesh::SetCharacterSize(float size) {
  size_ = size;
  dirty_ = true;
}
void TextMesh::SetAlignment(TextAlignment a) {
  align_ = a;
  dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor a) {
  anchor_ = a;
  dirty_ = true;
}

const std::shared_ptr<Font>& TextMesh::GetFont() {
  // Tried once only: if the default font comes back null, later calls return null without loading
  // again.
  if (!font_ && !fontTried_) {
    fontTried_ = true;
    font_ = Font::Default();
  }
  return font_;
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  fontTried_ = true;
  dirty_ = true;
}

void TextMesh::Relayout() {
  quads_.clear();
  blockSize_ = {};
  if (const auto& f = GetFont()) {
    blockSize_ = f->Layout(text_, size_, align_, anchor_, quads_);
    // Read after Layout, so that a generation change made by that call does not mark these quads
    // stale.
    generation_ = f->LayoutGeneration();
  }
  dirty_ = false;
}

bool TextMesh::Stale() {
  if (dirty_) return true;
  // A font whose atlas grew has moved every glyph in texture terms.
  const auto& f = GetFont();
  return f && f->LayoutGeneration() != generation_;
}

const std::vector<GlyphQuad>& TextMesh::Quads() {
  if (Stale()) Relayout();
  return quads_;
}

Vector2 TextMesh::Size() {
  if (Stale()) Relayout();
  return blockSize_;
}

void TextMesh::OnEnable() {
  RenderLists::EnsureRenderSystem();
  RenderLists::TextMeshes().push_back(this);
}
void TextMesh::OnDisable() { std::erase(RenderLists::TextMeshes(), this); }

}  // namespace Engine
