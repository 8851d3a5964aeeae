#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/UIMeshWriter.h"

namespace Engine::UI {

class Canvas;
class Graphic;
class ILayoutController;
class ILayoutElement;

// Lays out and draws every screen widget, once per frame after game logic and tweens
// (OnLateFrame, late in the stage): root canvases are fitted to the window, layout groups
// and fitters place their children, every widget's placement is brought up to date and the
// draw list is rebuilt for the renderer (handed to the RenderSystem when there is one, and
// readable through DrawList() and CurrentUIDrawList()). All of it runs headless too, so tests can read what is shown.
//
// Draw order: canvases by sorting order (world-space canvases below screen ones), equal
// orders in creation order of the root canvases; within a canvas, hierarchy order (parents
// before children, earlier siblings first). Hit-testing uses the same order, topmost first.
class UISystem final : public RuntimeSystem {
 public:
  static constexpr int kPriority = 900;

  UISystem();
  ~UISystem() override;
  // The current runtime's UI system (made on first use, together with the event system).
  static UISystem& Get();
  static UISystem* Find();
  // Something that affects layout changed (sizes, texts, hierarchy of laid-out widgets).
  static void MarkLayoutDirty();

  int Priority() const override { return kPriority; }
  void OnLateFrame() override;

  // Without a GPU to draw it, the list is written only when something reads it (these
  // accessors, IsShownOnScreen, a renderer's statistics): it then shows the widgets as
  // they are now.
  const UIDrawList& DrawList() const {
    EnsureDrawList();
    return list_;
  }
  // Counts the draw lists built; graphics remember the one they were last written to.
  uint64_t DrawListSerial() const {
    EnsureDrawList();
    return listSerial_;
  }
  // Draw lists actually written (headless: only those something asked for).
  uint64_t DrawListsWritten() const { return listsWritten_; }
  // Fits root canvases to the window and runs the layout groups if anything changed.
  void UpdateLayout();
  // Layout plus the draw list (what OnLateFrame does).
  void Rebuild();
  // The topmost graphic at a window point that takes presses, or null: raycast targets on
  // screen canvases with an enabled GraphicRaycaster, not below a canvas group that stops
  // raycasts, and inside every mask above them.
  Graphic* Raycast(Vector2 windowPoint);

  // How world-space canvases are projected to the window (set by the camera code).
  void SetWorldToScreen(WorldToScreenFunction f) { project_ = std::move(f); }

  // Number of graphics written into the last draw list.
  int GraphicsDrawn() const {
    EnsureDrawList();
    return graphicsDrawn_;
  }
  // How many times the layout groups ran (each UpdateLayout that found a change).
  uint64_t LayoutRuns() const { return layoutRuns_; }

  // --- used by canvases and layout components ---
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddLayoutController(Behaviour* b);
  void RemoveLayoutController(Behaviour* b);

 private:
  enum class Mode { Draw, Raycast };
  struct Context {
    Vector2 parentSize{};
    Vector2 parentPivot{0.5f, 0.5f};
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    bool raycaster = false;
    bool world = false;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    float feedbackScale = 1;
    Vector2 feedbackOffset{};
    float pixelScale = 1;
    uint64_t groupKey = 0;
  };
  struct Controller {
    Ref<Behaviour> behaviour;
    ILayoutController* controller = nullptr;
    ILayoutElement* element = nullptr;
    bool self = false;
    int depth = 0;
    uint64_t signature = 0;
  };

  void Traverse(Mode mode);
  void VisitGroup(RectTransform* rt, Canvas* canvas, Context c, Mode mode);
  void Visit(RectTransform* rt, const Context& ctx, bool groupRoot, Mode mode);
  void Emit(Graphic* g, RectTransform* rt, Vector2 size, const Context& c);
  void Test(Graphic* g, RectTransform* rt, const Context& c);
  void FinishDrawList();
  // What a frame that draws nothing still owes the widgets: the press feedback of the
  // selectables shown, and the placement of rectangles moved or re-parented since.
  void UpdateShownSelectables();
  void PlacePending();
  // Whether the walk over the canvases reaches `target`: places it, or, with `visuals`,
  // updates its selectable (and those above it on the way, as the walk does).
  bool WalkTo(RectTransform* target, bool visuals);
  // Fills path_ from `target` up to the topmost canvas on the way and returns that canvas
  // when it is a root canvas (else null).
  Canvas* PathToRoot(RectTransform* target);
  // Whether nothing but masks and the window could keep the walk from `target`: its
  // root canvas is on and every object on the way is switched on and not being
  // destroyed, with no switched-off nested canvas.
  bool MayWalkTo(RectTransform* target);
  void EnsureDrawList() const;
  void RunLayoutControllers();
  static uint64_t Signature(const Controller& c);
  // Whether the object takes presses for its canvas (from the widget parts it keeps).
  static bool HasEnabledRaycaster(const RectTransform* rt);
  // Narrows the clip to a mask's rectangle, shrunk by the press feedback as what is drawn
  // is; false when nothing is left inside.
  static bool ClipToMask(Context& c, const RectTransform* rt);

  UIDrawList list_;
  UIMeshWriter writer_;
  WorldToScreenFunction project_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> roots_;
  std::vector<Controller> controllers_;
  std::vector<uint64_t> commandKeys_;
  std::vector<std::pair<uint64_t, uint32_t>> order_;
  std::vector<UIDrawCommand> sorted_;
  std::vector<RectTransform*> path_;
  std::vector<RectTransform*> pending_;
  // The selectables the walk may reach, as of the structure stamp they were found at.
  std::vector<Selectable*> shownSelectables_;
  uint64_t shownStamp_ = 0;
  uint64_t dormantStamp_ = 0;
  Vector2 walkFrameSize_{}, walkFramePivot_{0.5f, 0.5f};  // the parent frame WalkTo found
  uint64_t listSerial_ = 0;
  uint64_t listsWritten_ = 0;
  bool listStale_ = false;
  uint64_t seenLayoutGeneration_ = 0;
  uint64_t layoutRuns_ = 0;
  int groupCount_ = 0;
  int graphicsDrawn_ = 0;
  // Raycast state.
  Vector2 rayPoint_{};
  Graphic* rayHit_ = nullptr;
  uint64_t rayKey_ = 0;
};

// Whether anything of the object or below it is in the latest draw list: what a player
// would see of it (tests ask this of screens and popups).
bool IsShownOnScreen(const GameObject* go);

}  // namespace Engine::UI
