/*
 * Drives the store tabs from one page: it collects them at creation, starts them on its own start
 * and ticks them every frame, while each tab's timer decides when a refresh runs.
 */
#include "ui/store/store_page.h"

#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/ui/layout.h"

void StoreUIMod::ModStart() {
    for (const auto& rect : adaptionLayout)
        if (qf::UIRect* r = rect.tryGet()) qf::UILayout::RebuildNow(*r);
}

bool StoreUIMod::TryUpdate() {
    // With refreshCd 0.2, a timer at 0.01 and a 0.03 s frame give -0.02, so the tab refreshes and
    // the timer restarts at 0.18.
    _refreshTimer -= qf::Time::delta();
    if (!(_refreshTimer < 0)) return false;
    _refreshTimer += refreshCd;
    ModUpdate();
    return true;
}

void StoreViewBehavior::OnCreate() {
    mods.clear();
    for (StoreUIMod* mod : object().FindAllInChildren<StoreUIMod>()) mods.emplace_back(mod);
}

void StoreViewBehavior::OnEnabled() {
    if (qf::UIScrollArea* scroll = scrollRect.tryGet()) scroll->SetVerticalNormalizedPosition(1);
}

void StoreViewBehavior::OnStart() {
    for (const auto& mod : mods)
        if (StoreUIMod* m = mod.tryGet()) m->ModStart();
    // Comes after the tabs have started, so the cells they created are counted.
    if (qf::UIRect* rect = content.tryGet()) qf::UILayout::RebuildNow(*rect);
}

void StoreViewBehavior::OnUpdate() {
    for (const auto& mod : mods)
        if (StoreUIMod* m = mod.tryGet()) m->TryUpdate();
}
