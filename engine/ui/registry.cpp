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
    static auto* l = new Lists();
    return *l;
}
}  // namespace

uint64_t NextSeq() {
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
    SetOrders();
    if (done) return;
    done = true;
    Components::Register<UIRect>("UIRect");
    Components::Register<UICanvas>("UICanvas");
    Components::Register<UIScaler>("UIScaler");
    Components::Register<UIImage>("UIImage");
    Components::Register<UIRawImage>("UIRawImage");
    Components::Register<UIText>("UIText");
    Components::Register<UIShadow>("UIShadow");
    Components::Register<UIOutline>("UIOutline");
    Components::Register<UIGroup>("UIGroup");
    Components::Register<UIClip>("UIClip");
    Components::Register<UIRouter>("UIRouter");
    Components::Register<UIButton>("UIButton");
    Components::Register<UIToggle>("UIToggle");
    Components::Register<UIToggleGroup>("UIToggleGroup");
    Components::Register<UISlider>("UISlider");
    Components::Register<UIProgressBar>("UIProgressBar");
    Components::Register<UITextField>("UITextField");
    Components::Register<UIDropdown>("UIDropdown");
    Components::Register<UIView>("UIView");
    Components::Register<UIPopup>("UIPopup");
    Components::Register<UIGraph>("UIGraph");
    Components::Register<UIScrollArea>("UIScrollArea");
    Components::Register<UIScrollList>("UIScrollList");
    Components::Register<UIVerticalLayout>("UIVerticalLayout");
    Components::Register<UIHorizontalLayout>("UIHorizontalLayout");
    Components::Register<UIGridLayout>("UIGridLayout");
    Components::Register<UIFitContent>("UIFitContent");
    Components::Register<UILayoutItem>("UILayoutItem");
    Resources::RegisterSettings<UIFont>("Font");
    Resources::RegisterSettings<UISoundDatabase>("UISoundDatabase");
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
