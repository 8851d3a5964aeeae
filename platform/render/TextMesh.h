#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Font.h"

namespace Engine {

// Text standing in the world (gate labels, floating "+5"s): glyphs in the object's local
// x–y plane, x to the right and y up, readable from its −z side, that is by a camera
// looking along the object's +z. Drawn blended over the scene with depth testing.
class TextMesh : public Behaviour {
 public:
  TextMesh() : Behaviour(false) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // World units per line of text.
  float CharacterSize() const { return size_; }
  void SetCharacterSize(float size);
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  TextAlignment Alignment() const { return align_; }
  void SetAlignment(TextAlignment a);
  TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a);
  // An outline in `outlineColor`, `width` in [0, 1] of the font's distance range.
  const Color& OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  // Turns to face the camera every frame instead of following its transform's rotation.
  bool FaceCamera() const { return faceCamera_; }
  void SetFaceCamera(bool v) { faceCamera_ = v; }
  // The default is the game font (loaded on first use).
  const std::shared_ptr<Font>& GetFont();
  void SetFont(std::shared_ptr<Font> font);

  // The laid-out glyphs in local units (rebuilt after any change).
  const std::vector<GlyphQuad>& Quads();
  // Width and height of the text block in local units.
  Vector2 Size();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Relayout();
  bool Stale();

  std::string text_;
  float size_ = 1.0f;
  Color color_ = Color::White();
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0;
  TextAlignment align_ = TextAlignment::Center;
  TextAnchor anchor_ = TextAnchor::Middle;
  bool faceCamera_ = false;
  std::shared_ptr<Font> font_;
  bool fontTried_ = false;
  std::vector<GlyphQuad> quads_;
  Vector2 blockSize_;
  bool dirty_ = true;
  int generation_ = 0;  // the font's layout generation the quads were made in
};

}  // namespace Engine
