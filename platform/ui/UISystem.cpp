#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIScreen.h"

namespace Engine::UI {

namespace {
uint64_t g_layoutGeneration = 1;

uint64_t GroupKey(bool world, int sortingOrder, int index) {
  uint64_t order = static_cast<uint64_t>(static_cast<int64_t>(sortingOrder) + (int64_t{1} << 31)) & 0xFFFFFFFFull;
  return (world ? 0ull : 1ull << 62) | (order << 24) | (static_cast<uint64_t>(index) & 0xFFFFFFull);
}

void Intersect(int clip[4], const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
  if (clip[2] > 0 || clip[3] > 0) {
    x0 = std::max(x0, clip[0]);
    y0 = std::max(y0, clip[1]);
    x1 = std::min(x1, clip[0] + clip[2]);
    y1 = std::min(y1, clip[1] + clip[3]);
  }
  clip[0] = x0;
  clip[1] = y0;
  clip[2] = std::max(0, x1 - x0);
  clip[3] = std::max(0, y1 - y0);
}
}  // namespace

UISystem::UISystem() {
  // The pointer routing comes with the widgets.
  if (Runtime* rt = Runtime::TryCurrent()) rt->System<EventSystem>();
  CurrentUIDrawListSlot() = &list_;
}

UISystem::~UISystem() {
  if (CurrentUIDrawListSlot() == &list_) CurrentUIDrawListSlot() = nullptr;
}

UISystem& UISystem::Get() { return Runtime::Current().System<UISystem>(); }

UISystem* UISystem::Find() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->FindSystem<UISystem>() : nullptr;
}

void UISystem::MarkLayoutDirty() { ++g_layoutGeneration; }

void UISystem::AddCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.Get() == c) return;
  canvases_.emplace_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

void UISystem::AddLayoutController(Behaviour* b) {
  for (auto& c : controllers_)
    if (c.behaviour.Get() == b) return;
  Controller c;
  c.behaviour = b;
  c.controller = dynamic_cast<ILayoutController*>(b);
  c.element = dynamic_cast<ILayoutElement*>(b);
  c.self = dynamic_cast<ILayoutSelfController*>(b) != nullptr;
  controllers_.push_back(c);
  MarkLayoutDirty();
}

void UISystem::RemoveLayoutController(Behaviour* b) {
  std::erase_if(controllers_, [b](const Controller& c) { return !c.behaviour || c.behaviour.Get() == b; });
  MarkLayoutDirty();
}

uint64_t UISystem::Signature(const Controller& c) {
  Transform* t = c.behaviour->GetTransform();
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  if (auto* rt = AsRect(t)) {
    Rect r = rt->GetRect();
    uint32_t w, hh;
    static_assert(sizeof(float) == 4);
    std::memcpy(&w, &r.width, 4);
    std::memcpy(&hh, &r.height, 4);
    mix(w);
    mix(hh);
  }
  for (Transform* child : t->Children()) {
    mix(reinterpret_cast<uintptr_t>(child));
    mix(child->GetGameObject()->ActiveSelf() ? 1 : 2);
  }
  return h;
}

void UISystem::RunLayoutControllers() {
  std::erase_if(controllers_, [](const Controller& c) { return !c.behaviour; });
  bool changed = seenLayoutGeneration_ != g_layoutGeneration;
  for (Controller& c : controllers_) {
    if (!c.behaviour->IsActiveAndEnabled()) continue;
    uint64_t s = Signature(c);
    if (s != c.signature) {
      c.signature = s;
      changed = true;
    }
  }
  if (!changed) return;
  ++layoutRuns_;
  for (Controller& c : controllers_) {
    int d = 0;
    for (Transform* t = c.behaviour->GetTransform()->Parent(); t; t = t->Parent()) ++d;
    c.depth = d;
  }
  // Parents before children; on one object the self-fitting controller before the group.
  std::sort(controllers_.begin(), controllers_.end(), [](const Controller& a, const Controller& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.self != b.self) return a.self;
    return a.behaviour->InstanceId() < b.behaviour->InstanceId();
  });
  auto active = [](const Controller& c) { return c.behaviour && c.behaviour->IsActiveAndEnabled(); };
  for (auto it = controllers_.rbegin(); it != controllers_.rend(); ++it)
    if (active(*it) && it->element) it->element->CalculateLayoutInputHorizontal();
  for (Controller& c : controllers_)
    if (active(c) && c.controller) c.controller->SetLayoutHorizontal();
  for (auto it = controllers_.rbegin(); it != controllers_.rend(); ++it)
    if (active(*it) && it->element) it->element->CalculateLayoutInputVertical();
  for (Controller& c : controllers_)
    if (active(c) && c.controller) c.controller->SetLayoutVertical();
  // What the controllers themselves changed is already laid out.
  for (Controller& c : controllers_)
    if (active(c)) c.signature = Signature(c);
  seenLayoutGeneration_ = g_layoutGeneration;
}

void UISystem::UpdateLayout() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (auto& ref : canvases_) {
    Canvas* c = ref.Get();
    if (!c->IsActiveAndEnabled() || !c->DrivesRect() || c->PlacementHolds()) continue;
    RectTransform* rt = c->GetRectTransform();
    Vector2 size = rt->Place({}, {0.5f, 0.5f});
    rt->PlaceChildren(size, false);
    c->NotePlacement();
  }
  RunLayoutControllers();
}

void UISystem::OnLateFrame() {
  Runtime* rt = Runtime::TryCurrent();
  RenderSystem* render = rt ? rt->FindSystem<RenderSystem>() : nullptr;
  // Hand the list to the renderer, whichever of the two systems came first.
  if (render && render->GetUIDrawList() != &list_) render->SetUIDrawList(&list_, [this] { EnsureDrawList(); });
  if (render && render->Device()) {
    Rebuild();
    return;
  }
  // Nothing draws the list this frame: the meshes, and the walk over every widget, wait
  // until something reads them. What the walk would change meanwhile is done here: the
  // press feedback of buttons is state that runs on real time, so it keeps up, and a
  // widget moved through the Transform API takes the move into its anchored position in
  // the frame it was made (as the walk would), so that a later change of its parent's
  // size places it the same way. Everything else the walk places is in place already:
  // changes of anchors, sizes and pivots place the rectangle and its children at once.
  UpdateLayout();
  UpdateShownSelectables();
  PlacePending();
  ++listSerial_;
  listStale_ = true;
}

void UISystem::UpdateShownSelectables() {
  // Most selectables sit on hidden screens. Which ones the walk can reach at all changes
  // only with what is switched on, enabled, attached or re-parented, so that list is kept
  // until then; masks and the press feedback are looked at every frame.
  const uint64_t stamp = GameObject::StructureVersion() + Selectable::AllVersion();
  if (stamp != shownStamp_) {
    shownStamp_ = stamp;
    shownSelectables_.clear();
    for (Selectable* s : Selectable::All()) {
      if (!s->Enabled() || s->IsDestroyPending() || !s->GetGameObject()->ActiveInHierarchy()) continue;
      RectTransform* rt = AsRect(s->GetTransform());
      if (rt && rt->Parts().selectable == s && MayWalkTo(rt)) shownSelectables_.push_back(s);
    }
  }
  for (Selectable* s : shownSelectables_) WalkTo(AsRect(s->GetTransform()), true);
}

void UISystem::PlacePending() {
  // Entries placed since (by a change of their parent, a read of their corners) drop out;
  // those the walk would not reach wait until it would. Most of those are switched off
  // (hidden screens built at start, pooled widgets): they wait aside until something is
  // switched on or re-parented.
  std::vector<RectTransform*>& list = RectTransform::PendingPlacement();
  std::vector<RectTransform*>& dormant = RectTransform::DormantPlacement();
  uint64_t stamp = GameObject::ActivationVersion() + Transform::HierarchyVersion();
  bool wake = stamp != dormantStamp_ && !dormant.empty();
  dormantStamp_ = stamp;
  if (list.empty() && !wake) return;
  pending_.swap(list);
  if (wake) {
    pending_.insert(pending_.end(), dormant.begin(), dormant.end());
    dormant.clear();
  }
  for (RectTransform* rt : pending_) {
    rt->inPendingList_ = false;
    if (!rt->placementPending_) continue;
    if (!rt->GetGameObject()->ActiveInHierarchy()) {
      rt->inPendingList_ = true;
      dormant.push_back(rt);
      continue;
    }
    if (WalkTo(rt, false)) rt->Place(walkFrameSize_, walkFramePivot_);
    if (rt->placementPending_ && !rt->inPendingList_) {
      rt->inPendingList_ = true;
      list.push_back(rt);
    }
  }
  pending_.clear();
}

bool UISystem::ClipToMask(Context& c, const RectTransform* rt) {
  Rect wr = rt->WorldRect();
  wr = {wr.x * c.feedbackScale + c.feedbackOffset.x, wr.y * c.feedbackScale + c.feedbackOffset.y,
        wr.width * c.feedbackScale, wr.height * c.feedbackScale};
  if (!c.clipped) {
    c.clip[0] = c.clip[1] = c.clip[2] = c.clip[3] = 0;
    c.clipped = true;
  }
  Intersect(c.clip, wr);
  return c.clip[2] > 0 && c.clip[3] > 0;
}

Canvas* UISystem::PathToRoot(RectTransform* target) {
  // Up to the root canvas the walk starts from; the walk follows rectangles only.
  // A canvas below another is nested, so only the topmost canvas on the way can be the
  // root: one search upward from there instead of one from every canvas passed.
  path_.clear();
  Canvas* root = nullptr;
  size_t rootDepth = 0;
  for (RectTransform* r = target; r; r = AsRect(r->Parent())) {
    path_.push_back(r);
    if (Canvas* k = r->OwnCanvas()) {
      root = k;
      rootDepth = path_.size();
    }
  }
  if (!root || !root->IsRootCanvas()) return nullptr;
  path_.resize(rootDepth);
  return root;
}

bool UISystem::MayWalkTo(RectTransform* target) {
  Canvas* root = PathToRoot(target);
  if (!root || !root->registered_ || !root->IsActiveAndEnabled()) return false;
  for (size_t i = path_.size(); i-- > 0;) {
    RectTransform* rt = path_[i];
    GameObject* go = rt->GetGameObject();
    if (!go->ActiveSelf() || go->IsDestroyPending()) return false;
    bool groupRoot = i + 1 == path_.size();
    if (Canvas* nested = rt->OwnCanvas(); nested && !groupRoot && IsAlive(nested) && !nested->Enabled()) return false;
  }
  return true;
}

bool UISystem::WalkTo(RectTransform* target, bool visuals) {
  Canvas* root = PathToRoot(target);
  if (!root || !root->registered_ || !root->IsActiveAndEnabled()) return false;
  // Down again, stopping where Visit stops; placing, it hands each rectangle its
  // parent's size and pivot as Visit does.
  Context c;
  c.world = root->GetRenderMode() == RenderMode::WorldSpace;
  if (!visuals) {
    walkFrameSize_ = {};
    walkFramePivot_ = {0.5f, 0.5f};
    if (RectTransform* p = AsRect(path_.back()->Parent())) {
      walkFrameSize_ = p->ComputeSize();
      walkFramePivot_ = p->Pivot();
    }
  }
  for (size_t i = path_.size(); i-- > 0;) {
    RectTransform* rt = path_[i];
    GameObject* go = rt->GetGameObject();
    if (!go->ActiveSelf() || go->IsDestroyPending()) return false;
    if (!visuals) {
      if (i == 0) return true;
      walkFrameSize_ = rt->SizeIn(walkFrameSize_);
      walkFramePivot_ = rt->Pivot();
    }
    bool groupRoot = i + 1 == path_.size();
    if (Canvas* nested = rt->OwnCanvas(); nested && !groupRoot && IsAlive(nested) && !nested->Enabled()) return false;
    const RectTransform::WidgetParts& parts = rt->Parts();
    if (CanvasGroup* g = parts.group; g && g->Enabled() && !g->IsDestroyPending())
      c.interactable = g->IgnoreParentGroups() ? g->Interactable() : c.interactable && g->Interactable();
    bool mask = parts.mask && parts.mask->Enabled() && !parts.mask->IsDestroyPending();
    if (Selectable* s = parts.selectable; s && s->Enabled() && !s->IsDestroyPending()) {
      if (visuals) s->UpdateVisual(c.interactable);
      float scale = s->FeedbackScale();
      if (scale != 1 && !c.world) {
        Vector3 p = rt->LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0});
        c.feedbackOffset = c.feedbackOffset + Vector2{p.x, p.y} * ((1 - scale) * c.feedbackScale);
        c.feedbackScale *= scale;
      }
    }
    if (i == 0) return true;
    if (c.clipped && (c.clip[2] <= 0 || c.clip[3] <= 0)) return false;
    if (mask && !c.world && !ClipToMask(c, rt)) return false;
  }
  return true;
}

void UISystem::EnsureDrawList() const {
  if (!listStale_) return;
  auto* self = const_cast<UISystem*>(this);
  self->listStale_ = false;
  self->Rebuild();
}

void UISystem::Rebuild() {
  listStale_ = false;
  ++listsWritten_;
  UpdateLayout();
  // A glyph atlas that grows or is cleared while drawing moves the glyphs of texts drawn
  // before that point; drawing again lays them out against the new atlas.
  for (int pass = 0; pass < 3; ++pass) {
    uint64_t generation = Font::AnyGeneration();
    Traverse(Mode::Draw);
    if (Font::AnyGeneration() == generation) break;
  }
  FinishDrawList();
}

void UISystem::Traverse(Mode mode) {
  if (mode == Mode::Draw) {
    ++listSerial_;
    list_.Clear();
    commandKeys_.clear();
    writer_.Begin(&list_, 0);
    writer_.keys_ = &commandKeys_;
    writer_.project_ = &project_;
    graphicsDrawn_ = 0;
  }
  roots_.clear();
  for (auto& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas() && c->GetRectTransform()) roots_.push_back(c);
  }
  std::sort(roots_.begin(), roots_.end(),
            [](Canvas* a, Canvas* b) { return a->GetGameObject()->InstanceId() < b->GetGameObject()->InstanceId(); });
  groupCount_ = 0;
  for (Canvas* c : roots_) {
    Context ctx;
    ctx.world = c->GetRenderMode() == RenderMode::WorldSpace;
    ctx.pixelScale = ctx.world ? c->WorldPixelsPerUnit() : c->ScaleFactor();
    if (RectTransform* p = AsRect(c->GetRectTransform()->Parent())) {
      ctx.parentSize = p->ComputeSize();
      ctx.parentPivot = p->Pivot();
    }
    VisitGroup(c->GetRectTransform(), c, ctx, mode);
  }
}

bool UISystem::HasEnabledRaycaster(const RectTransform* rt) {
  const RectTransform::WidgetParts& parts = rt->Parts();
  if (parts.moreRaycasters) {
    for (auto& c : rt->GetGameObject()->Components())
      if (auto* r = dynamic_cast<GraphicRaycaster*>(c.get()); r && r->Enabled() && !r->IsDestroyPending()) return true;
    return false;
  }
  return parts.raycaster && parts.raycaster->Enabled() && !parts.raycaster->IsDestroyPending();
}

void UISystem::VisitGroup(RectTransform* rt, Canvas* canvas, Context c, Mode mode) {
  c.groupKey = GroupKey(c.world, canvas->SortingOrder(), groupCount_++);
  c.raycaster = HasEnabledRaycaster(rt);
  Visit(rt, c, true, mode);
}

void UISystem::Visit(RectTransform* rt, const Context& ctx, bool groupRoot, Mode mode) {
  GameObject* go = rt->GetGameObject();
  if (!go->ActiveSelf() || go->IsDestroyPending()) return;
  Vector2 size = rt->Place(ctx.parentSize, ctx.parentPivot);
  Context c = ctx;
  if (Canvas* nested = rt->OwnCanvas(); nested && !groupRoot && IsAlive(nested)) {
    if (!nested->Enabled()) return;
    if (nested->OverrideSorting()) {
      VisitGroup(rt, nested, ctx, mode);
      return;
    }
    c.raycaster = HasEnabledRaycaster(rt);
  }
  const RectTransform::WidgetParts& parts = rt->Parts();
  if (CanvasGroup* g = parts.group; g && g->Enabled() && !g->IsDestroyPending()) {
    if (g->IgnoreParentGroups()) {
      c.alpha = g->Alpha();
      c.blocks = g->BlocksRaycasts();
      c.interactable = g->Interactable();
    } else {
      c.alpha *= g->Alpha();
      c.blocks = c.blocks && g->BlocksRaycasts();
      c.interactable = c.interactable && g->Interactable();
    }
  }
  bool mask = parts.mask && parts.mask->Enabled() && !parts.mask->IsDestroyPending();
  if (Selectable* s = parts.selectable; s && mode == Mode::Draw && s->Enabled() && !s->IsDestroyPending()) {
    s->UpdateVisual(c.interactable);
    float scale = s->FeedbackScale();
    if (scale != 1 && !c.world) {
      Vector3 p = rt->LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0});
      c.feedbackOffset = c.feedbackOffset + Vector2{p.x, p.y} * ((1 - scale) * c.feedbackScale);
      c.feedbackScale *= scale;
    }
  }
  if (c.clipped && (c.clip[2] <= 0 || c.clip[3] <= 0)) return;  // wholly masked away
  for (int i = 0; i < parts.graphicCount; ++i) {
    Graphic* g = parts.graphics[i];
    if (!g->Enabled() || g->IsDestroyPending()) continue;
    if (mode == Mode::Draw) {
      if (c.alpha > 0) Emit(g, rt, size, c);
    } else if (mode == Mode::Raycast) {
      Test(g, rt, c);
    }
  }
  Context child = c;
  child.parentSize = size;
  child.parentPivot = rt->Pivot();
  if (mask && !c.world && !ClipToMask(child, rt)) return;
  for (Transform* t : rt->Children())
    if (auto* cr = AsRect(t)) Visit(cr, child, false, mode);
}

void UISystem::Emit(Graphic* g, RectTransform* rt, Vector2 size, const Context& c) {
  writer_.matrix_ = rt->LocalToWorldMatrix();
  writer_.worldSpace_ = c.world;
  writer_.feedback_ = {c.feedbackScale, c.feedbackOffset};
  Vector2 pivot = rt->Pivot();
  writer_.rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  writer_.pixelScale_ = c.pixelScale;
  writer_.alpha_ = c.alpha;
  writer_.tint_ = g->CurrentTint();
  writer_.clipped_ = c.clipped;
  for (int i = 0; i < 4; ++i) writer_.clip_[i] = c.clip[i];
  writer_.groupKey_ = c.groupKey;
  writer_.texture_ = nullptr;
  g->PopulateMesh(writer_);
  g->drawnIn_ = listSerial_;
  ++graphicsDrawn_;
}

void UISystem::Test(Graphic* g, RectTransform* rt, const Context& c) {
  if (c.world || !c.raycaster || !c.blocks || !g->RaycastTarget()) return;
  if (c.clipped) {
    if (rayPoint_.x < static_cast<float>(c.clip[0]) || rayPoint_.y < static_cast<float>(c.clip[1]) ||
        rayPoint_.x > static_cast<float>(c.clip[0] + c.clip[2]) || rayPoint_.y > static_cast<float>(c.clip[1] + c.clip[3]))
      return;
  }
  Vector3 local = rt->LocalToWorldMatrix().Inverse().MultiplyPoint3x4({rayPoint_.x, rayPoint_.y, 0});
  if (!g->HitTest({local.x, local.y})) return;
  if (!rayHit_ || c.groupKey >= rayKey_) {
    rayHit_ = g;
    rayKey_ = c.groupKey;
  }
}

Graphic* UISystem::Raycast(Vector2 windowPoint) {
  UpdateLayout();
  rayPoint_ = windowPoint;
  rayHit_ = nullptr;
  rayKey_ = 0;
  Traverse(Mode::Raycast);
  return rayHit_;
}

bool IsShownOnScreen(const GameObject* go) {
  if (!go || !go->ActiveInHierarchy()) return false;
  for (Graphic* g : go->GetComponentsInChildren<Graphic>())
    if (g->WasDrawn()) return true;
  return false;
}

void UISystem::FinishDrawList() {
  list_.width = UIScreen::Width();
  list_.height = UIScreen::Height();
  // Commands were written in traversal order; draw them by group (sorting order), keeping
  // the written order inside each group.
  order_.clear();
  for (uint32_t i = 0; i < list_.commands.size(); ++i) order_.emplace_back(commandKeys_[i], i);
  std::sort(order_.begin(), order_.end());
  sorted_.clear();
  for (auto& [key, i] : order_) {
    const UIDrawCommand& cmd = list_.commands[i];
    if (cmd.indexCount == 0) continue;
    if (!sorted_.empty()) {
      UIDrawCommand& last = sorted_.back();
      if (last.texture == cmd.texture && std::equal(last.clip, last.clip + 4, cmd.clip) &&
          last.firstIndex + last.indexCount == cmd.firstIndex) {
        last.indexCount += cmd.indexCount;
        continue;
      }
    }
    sorted_.push_back(cmd);
  }
  list_.commands.swap(sorted_);
}

}  // namespace Engine::UI
