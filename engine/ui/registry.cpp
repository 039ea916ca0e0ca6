/*
 * Holds the lists shared by the UI components, registers those components with the engine and
 * drives their layout phase. Canvases, views, graphs, buttons and popups sit in one process-wide
 * store, and the accessors return the live vectors, so callers add and remove entries in place.
 * RegisterUIComponents does its registrations once; after that the module callbacks empty the
 * store and the layout hook runs LayoutPhase.
 */
#include "engine/ui/registry.h"

#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"
#include "engine/ui/ui.h"

namespace qf {

namespace ui::detail {

namespace {
struct Lists {
    uint64_t seq = 0;
    std::vector<Ref<UICanvas>> canvases;
    std::vector<Ref<UIView>> views;
    std::vector<Ref<UIGraph>> graphs;
    std::vector<Ref<UIButton>> buttons;
    std::vector<Ref<UIPopup>> stack, queue;
};
Lists& L() {
    // Never deleted, so the lists stay usable by code that still runs while other statics are
    // destroyed at exit.
    static auto* l = new Lists();
    return *l;
}
}  // namespace

uint64_t& RectGeometry() {
    static uint64_t counter = 0;
    return counter;
}

uint64_t NextSeq() {
    // The first number is 1, which leaves 0 for a canvas whose OnCreate has not run.
    return ++L().seq;
}
std::vector<Ref<UICanvas>>& Canvases() {
    return L().canvases;
}
std::vector<Ref<UIView>>& ViewList() {
    return L().views;
}
std::vector<Ref<UIGraph>>& GraphList() {
    return L().graphs;
}
std::vector<Ref<UIButton>>& ButtonList() {
    return L().buttons;
}
std::vector<Ref<UIPopup>>& PopupStack() {
    return L().stack;
}
std::vector<Ref<UIPopup>>& PopupQueue() {
    return L().queue;
}

void AdvancePopupQueue();
void ResetPopups();
void ResetRouters();

// Screen fitting comes first and layouts last, so layouts dirtied by a resize or by the popup
// queue are rebuilt in the same phase.
void LayoutPhase() {
    // By index: fitting a canvas may create none, but a resize may run code that does.
    auto& canvases = Canvases();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (UICanvas* c = canvases[i].tryGet(); c && c->activeAndEnabled()) c->FitScreen();
    AdvancePopupQueue();
    RebuildDirtyLayouts();
}

}  // namespace ui::detail

namespace {
void SetOrders() {
    ExecutionOrder::Set("UIRouter", -1000000);
    ExecutionOrder::Set("UIView", -999999);
    ExecutionOrder::Set("UIPopup", -999999);
}
}  // namespace

void RegisterUIComponents() {
    static bool done = false;
    // Outside the guard, so a repeated call sets the orders again without adding a second hook or
    // module.
    SetOrders();
    if (done) return;
    done = true;
    Components::Register<UIRect>();
    Components::Register<UICanvas>();
    Components::Register<UIScaler>();
    Components::Register<UIImage>();
    Components::Register<UIRawImage>();
    Components::Register<UIText>();
    Components::Register<UIShadow>();
    Components::Register<UIOutline>();
    Components::Register<UIGroup>();
    Components::Register<UIClip>();
    Components::Register<UIRouter>();
    Components::Register<UIButton>();
    Components::Register<UIToggle>();
    Components::Register<UIToggleGroup>();
    Components::Register<UISlider>();
    Components::Register<UIProgressBar>();
    Components::Register<UITextField>();
    Components::Register<UIDropdown>();
    Components::Register<UIView>();
    Components::Register<UIPopup>();
    Components::Register<UIGraph>();
    Components::Register<UIScrollArea>();
    Components::Register<UIScrollList>();
    Components::Register<UIVerticalLayout>();
    Components::Register<UIHorizontalLayout>();
    Components::Register<UIGridLayout>();
    Components::Register<UIFitContent>();
    Components::Register<UILayoutItem>();
    Resources::RegisterSettings<UIFont>("Font");
    Resources::RegisterSettings<UISoundDatabase>("UISoundDatabase");
    // seq is left running, so canvases made after a clear still get higher numbers than earlier
    // ones; the popup lists are left to ResetPopups.
    auto clear = [] {
        auto& l = ui::detail::L();
        l.canvases.clear();
        l.views.clear();
        l.graphs.clear();
        l.buttons.clear();
        ui::detail::ResetPopups();
        ui::detail::ResetRouters();
    };
    RegisterEngineModule(
        "ui",
        [clear] {
            clear();
            SetOrders();
        },
        clear);
    // The layout phase runs between the frame's updates and its drawing.
    Engine::AddHook(FrameHook::Layout, [] { ui::detail::LayoutPhase(); });
}

}  // namespace qf
