#pragma once

namespace Engine::UI {
class ScrollRect;
}

namespace Korvo::Extensions {

// Jumps a scroll view to one end of its content.
class ScrollRectExtensions {
 public:
  static void ScrollToTop(Engine::UI::ScrollRect& scroll);
  static void ScrollToBottom(Engine::UI::ScrollRect& scroll);
};

}  // namespace Korvo::Extensions
