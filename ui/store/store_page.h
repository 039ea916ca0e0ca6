#pragma once
// The store page: a scrolling column of tabs, each started once and refreshed on its own cadence.
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll.h"

// Base of a store tab. The page calls ModStart once and TryUpdate every frame.
class StoreUIMod : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StoreUIMod";

    float refreshCd = 0.2f;
    float _refreshTimer = 0;
    std::vector<qf::Ref<qf::UIRect>> adaptionLayout;

    // Rebuilds every rect of adaptionLayout at once. Each tab's own start calls it first.
    virtual void ModStart();
    virtual void ModUpdate() {}
    // Takes the frame time off the timer; below 0 it adds refreshCd (the overshoot carries over), refreshes and
    // answers true.
    bool TryUpdate();

    template <class V>
    void Describe(V& v) {
        DescribeMod(v);
    }

protected:
    template <class V>
    void DescribeMod(V& v) {
        v("refreshCd", refreshCd);
        v("adaptionLayout", adaptionLayout);
    }
};

class StoreViewBehavior : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StoreViewBehavior";

    std::vector<qf::Ref<StoreUIMod>> mods;
    qf::Ref<qf::UIScrollArea> scrollRect;
    qf::Ref<qf::UIRect> content;

    template <class V>
    void Describe(V& v) {
        v("scrollRect", scrollRect);
        v("content", content);
    }

    void OnCreate() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnUpdate() override;
};
