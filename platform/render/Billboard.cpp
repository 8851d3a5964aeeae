/*
 * Registers enabled billboards in a shared list, after ensuring the render system, and erases them
 * when disabled.
 */
#include "platform/render/Billboard.h"

#include <algorithm>

#include "platform/render/RenderLists.h"

namespace Engine {

void Billboard::OnEnable() {
  RenderLists::EnsureRenderSystem();
  RenderLists::Billboards().push_back(this);
}
void Billboard::OnDisable() { std::erase(RenderLists::Billboards(), this); }

}  // namespace Engine
