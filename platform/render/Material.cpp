#include "platform/render/Material.h"

namespace Engine {

// A copy is a separate material (it will not batch with the original), so it gets its own id.
Material::Material(const Material& o)
    : name_(o.name_),
      color_(o.color_),
      lit_(o.lit_),
      blend_(o.blend_),
      emission_(o.emission_),
      texture_(o.texture_),
      receiveShadows_(o.receiveShadows_),
      doubleSided_(o.doubleSided_),
      fogged_(o.fogged_),
      queue_(o.queue_) {}

Material& Material::operator=(const Material& o) {
  if (this == &o) return *this;
  uint64_t keep = id_;
  name_ = o.name_;
  color_ = o.color_;
  lit_ = o.lit_;
  blend_ = o.blend_;
  emission_ = o.emission_;
  texture_ = o.texture_;
  receiveShadows_ = o.receiveShadows_;
  doubleSided_ = o.doubleSided_;
  fogged_ = o.fogged_;
  queue_ = o.queue_;
  id_ = keep;
  return *this;
}

std::shared_ptr<Material> Material::Transparent(const Color& color, bool lit) {
  auto m = std::make_shared<Material>(color, lit);
  m->SetBlend(BlendMode::Alpha);
  return m;
}

}  // namespace Engine
