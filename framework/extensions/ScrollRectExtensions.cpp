/*
 * Jumps by setting the normalized position, whose y is 1 at the top and 0 at the bottom.
 */
#include "framework/extensions/ScrollRectExtensions.h"

#include "platform/ui/ScrollRect.h"

namespace Korvo::Extensions {

void ScrollRectExtensions::ScrollToTop(Engine::UI::ScrollRect& scroll) { scroll.SetNormalizedPosition({0, 1}); }

void ScrollRectExtensions::ScrollToBottom(Engine::UI::ScrollRect& scroll) { scroll.SetNormalizedPosition({0, 0}); }

}  // namespace Korvo::Extensions
