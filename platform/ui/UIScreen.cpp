#include "platform/ui/UIScreen.h"

#include <algorithm>

namespace Engine::UI {

namespace {
struct ScreenState {
  int width = UIScreen::kHeadlessWidth;
  int height = UIScreen::kHeadlessHeight;
  std::function<void(int&, int&)> provider;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

void UIScreen::Read(int& width, int& height) {
  ScreenState& s = State();
  width = s.width;
  height = s.height;
  if (s.provider) s.provider(width, height);
  width = std::max(1, width);
  height = std::max(1, height);
}

int UIScreen::Width() {
  int w, h;
  Read(w, h);
  return w;
}

int UIScreen::Height() {
  int w, h;
  Read(w, h);
  return h;
}

void UIScreen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

void UIScreen::SetProvider(std::function<void(int&, int&)> provider) { State().provider = std::move(provider); }

UIScreen::ScopedSize::ScopedSize(int width, int height)
    : width_(State().width), height_(State().height), provider_(State().provider) {
  State().provider = nullptr;
  SetSize(width, height);
}

UIScreen::ScopedSize::~ScopedSize() {
  State().width = width_;
  State().height = height_;
  State().provider = std::move(provider_);
}

}  // namespace Engine::UI
