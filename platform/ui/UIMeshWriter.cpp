/*
 * Appends transformed, tinted vertices to the shared draw list and groups triangles into commands.
 * Begin must come first, since it supplies the list; Triangle then takes the indices that Vertex
 * returns, which count from the start of the whole list. Consecutive triangles with equal state
 * share a command: two quads with one texture give a single command of 12 indices.
 */
#include "platform/ui/UIMeshWriter.h"

#include <cstring>

namespace Engine::UI {

void UIMeshWriter::Begin(UIDrawList* list, uint64_t groupKey) {
  list_ = list;
  groupKey_ = groupKey;
  // Forces the next triangle to open a command, as the old index may refer to a list that has been
  // cleared.
  open_ = -1;
}

Vector2 UIMeshWriter::ToWindow(Vector2 local) const {
  Vector3 world = matrix_.MultiplyPoint3x4({local.x, local.y, 0});
  Vector2 p{world.x, world.y};
  if (worldSpace_) {
    // A point that cannot be projected is placed far outside the window, so its vertex still
    // exists and indices stay valid.
    if (!project_ || !*project_ || !(*project_)(world, p)) p = {-1e6f, -1e6f};
  }
  return feedback_.Apply(p);
}

uint32_t UIMeshWriter::Vertex(Vector2 local, Vector2 uv, Color color) {
  Color c = color * tint_;
  c.a *= alpha_;
  list_->vertices.push_back({ToWindow(local), uv, c});
  return static_cast<uint32_t>(list_->vertices.size() - 1);
}

void UIMeshWriter::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  // Unclipped triangles compare as all zeros, so a leftover clip_ cannot split a command.
  int clip[4] = {0, 0, 0, 0};
  if (clipped_) std::memcpy(clip, clip_, sizeof(clip));
  bool reopen = open_ < 0 || openTexture_ != texture_ || openGroup_ != groupKey_ ||
                std::memcmp(openClip_, clip, sizeof(clip)) != 0;
  if (reopen) {
    UIDrawCommand cmd;
    cmd.texture = texture_;
    cmd.firstIndex = static_cast<uint32_t>(list_->indices.size());
    std::memcpy(cmd.clip, clip, sizeof(cmd.clip));
    list_->commands.push_back(cmd);
    // Keys stay parallel to commands: the UI system looks them up by command index when sorting.
    if (keys_) keys_->push_back(groupKey_);
    open_ = static_cast<int>(list_->commands.size() - 1);
    openTexture_ = texture_;
    openGroup_ = groupKey_;
    std::memcpy(openClip_, cmd.clip, sizeof(openClip_));
  }
  list_->indices.push_back(a);
  list_->indices.push_back(b);
  list_->indices.push_back(c);
  list_->commands[static_cast<size_t>(open_)].indexCount += 3;
}

void UIMeshWriter::Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
  uint32_t i0 = Vertex(min, uvMin, color);
  uint32_t i1 = Vertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
  uint32_t i2 = Vertex(max, uvMax, color);
  uint32_t i3 = Vertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
  Triangle(i0, i1, i2);
  Triangle(i2, i3, i0);
}

void UIMeshWriter::Quad(const Vector2 corners[4], const Vector2 uvs[4], Color color) {
  uint32_t i0 = Vertex(corners[0], uvs[0], color);
  uint32_t i1 = Vertex(corners[1], uvs[1], color);
  uint32_t i2 = Vertex(corners[2], uvs[2], color);
  uint32_t i3 = Vertex(corners[3], uvs[3], color);
  Triangle(i0, i1, i2);
  Triangle(i2, i3, i0);
}

}  // namespace Engine::UI
