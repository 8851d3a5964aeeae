/*
 * Answers size queries from the stored Screen size or an installed provider, with Read as the
 * single path that applies the override and the lower bound.
 */
#include "platform/ui/UIScreen.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace Engine::UI {

static_assert(UIScreen::kHeadlessWidth == Screen::kDefaultWidth && UIScreen::kHeadlessHeight == Screen::kDefaultHeight);

namespace {
std::function<void(int&, int&)>& Provider() {
  static std::function<void(int&, int&)> provider;
  return provider;
}
}  // namespace

void UIScreen::Read(int& width, int& height) {
  width = Screen::Width();
  height = Screen::Height();
  // The stored size is filled in first, so a provider that leaves an argument untouched keeps that
  // value.
  if (const auto& provider = Provider()) provider(width, height);
  width = std::max(1, width);
  height = std::max(1, height);
}

int UIScreen::Width() {
  int w, h;
  Read(w, h);
  return w;
}

Vector2 UIScreen::Size() {
  int w, h;
  Read(w, h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int UIScreen::Height() {
  int w, h;
  Read(w, h);
  return h;
}

void UIScreen::SetSize(int width, int height) { Screen::SetSize(width, height); }

void UIScreen::SetProvider(std::function<void(int&, int&)> provider) { Provider() = std::move(provider); }

UIScreen::ScopedSize::ScopedSize(int width, int height)
    : width_(Screen::Width()), height_(Screen::Height()), provider_(Provider()) {
  // An installed provider would override the size set next, so it is removed for the scope. Nested
  // scopes must end in reverse order for the outer state to return.
  Provider() = nullptr;
  SetSize(width, height);
}

UIScreen::ScopedSize::~ScopedSize() {
  Screen::SetSize(width_, height_);
  Provider() = std::move(provider_);
}

}  // namespace Engine::UI
