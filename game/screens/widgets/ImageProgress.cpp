/*
 * Shows progress by shrinking a mask over a picture and writing the percentage. Elements that were
 * not set are skipped, so a bar may lack a label or a mask.
 */
#include "game/screens/widgets/ImageProgress.h"

#include <cmath>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void ImageProgress::SetElements(Engine::UI::Image* picture, Engine::UI::Image* mask, Engine::UI::Text* text) {
  _picture = picture;
  _mask = mask;
  _text = text;
}

void ImageProgress::SetSprite(const Engine::UI::Sprite& sprite, const Engine::UI::Sprite& mask) {
  if (Engine::UI::Image* picture = _picture.Get()) picture->SetSprite(sprite);
  if (Engine::UI::Image* image = _mask.Get()) image->SetSprite(mask);
}

void ImageProgress::SetSprite(const Engine::UI::Sprite* sprite, const Engine::UI::Sprite* mask) {
  if (Engine::UI::Image* picture = _picture.Get(); picture && sprite) picture->SetSprite(*sprite);
  if (Engine::UI::Image* image = _mask.Get(); image && mask) image->SetSprite(*mask);
}

void ImageProgress::Fill(float amount) {
  // The mask covers what is still missing: an amount of 0.25 leaves it at 0.75 and the label reads
  // 25%.
  if (Engine::UI::Image* mask = _mask.Get()) mask->SetFillAmount(1.0f - amount);
  // Halves go to the even neighbour.
  const auto percent = static_cast<long long>(std::nearbyint(static_cast<double>(amount) * 100.0));
  // With the default rounding mode, 0.125 gives 12.5 and shows 12%, while 0.375 gives 37.5 and
  // shows 38%.
  if (Engine::UI::Text* text = _text.Get()) text->SetText(std::to_string(percent) + "%");
}

}  // namespace Korvo::Blockhaul
