#pragma once
// Shared state of the UI model's sources (not for game code).
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"

namespace qf {
class Object;
class UICanvas;
class UILayout;
class UIView;
class UIPopup;
class UIGraph;
class UIButton;
namespace ui::detail {

uint64_t NextSeq();
// Grows whenever any rect's size, anchors or pivot change (caches of screen bounds compare it with the transform
// stamp of their object).
uint64_t& RectGeometry();
std::vector<Ref<UICanvas>>& Canvases();
std::vector<Ref<UIView>>& ViewList();
std::vector<Ref<UIGraph>>& GraphList();
std::vector<Ref<UIButton>>& ButtonList();
// Popups shown now or queued, in the order they were shown or queued.
std::vector<Ref<UIPopup>>& PopupStack();
std::vector<Ref<UIPopup>>& PopupQueue();

// Layouts to rebuild in the layout phase.
void MarkLayoutDirty(UILayout& layout);
// The layout on this object (its children changed) and the one on its parent (its size changed).
void MarkLayoutDirtyFrom(Object& object);
void MarkParentLayoutDirty(Object& object);

// Runs the layout phase once: canvases fit the screen, the popup queue advances, dirty layouts rebuild.
void LayoutPhase();

}  // namespace ui::detail
}  // namespace qf
