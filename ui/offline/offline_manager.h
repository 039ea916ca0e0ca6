#pragma once
// Offline income on screen: the manager that opens the income popup when focus comes back with enough income
// waiting (or when the main scene's box is tapped), the box and its glow, and the popup's view.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/framework/event_bus.h"
#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "core/player/currency.h"
#include "engine/animation/animator.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"
#include "ui/widgets/currency_display.h"

class OfflineManager : public SingletonBase<OfflineManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "OfflineManager";
    static constexpr std::string_view kPopup = "OfflineRewardPopup";
    static constexpr std::string_view kNothingYet = "现在还没有收益，请等会再来吧";

    void Initialize() override {}

    // False while a tutorial step shows; else whether the income waiting reaches `percent` of the cap (setting 21).
    static bool CanShow(float percent);
    // Queues the income popup, unless one is queued or shown already (two copies would pay the same hours twice).
    void ShowPopup();
    void OnShowOfflineReward(const EventDesc<>& eventDesc, const EventArgs& args);

    void OnFocusChanged(bool focused) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    qf::PopupHandle _popup;
    bool listening_ = false;
};

// The main scene's offline box button.
class OfflineRewardBox : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "OfflineRewardBox";
    void ShowReward();
};

// Lets the offline box glow while income waits.
class MainSceneBoxAnimation : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainSceneBoxAnimation";
    qf::Ref<qf::Animator> boxAnimator;

    template <class V>
    void Describe(V& v) {
        v("boxAnimator", boxAnimator);
    }
    void OnUpdate() override;
};

// The income popup: the amounts are fixed when it appears; a claim pays them once and restarts the offline clock.
class OfflineRewardView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "OfflineRewardView";
    static constexpr std::string_view kReason = "挂机收益";

    qf::Ref<CurrencyDisplay> 金币展示;
    qf::Ref<CurrencyDisplay> 钻石展示;
    qf::Ref<qf::UIText> 金币速率;
    qf::Ref<qf::UIText> 钻石速率;
    qf::Ref<qf::UIText> 提示文本;
    std::vector<Currency> _rewards;

    void 普通领取();
    void 双倍领取();
    bool claimed() const { return _claimed; }

    template <class V>
    void Describe(V& v) {
        v("金币展示", 金币展示);
        v("钻石展示", 钻石展示);
        v("金币速率", 金币速率);
        v("钻石速率", 钻石速率);
        v("提示文本", 提示文本);
    }
    void OnStart() override;

private:
    void Claim(int32_t multiply);
    bool _claimed = false;
    qf::RoutineHandle _doubleClaim;
};
