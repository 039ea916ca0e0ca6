/*
 * Declares one list cell and the view that feeds it. The view reloads each time it is enabled and
 * hands its stage and state pairs to cells by index, while a cell keeps the bonuses it shows, so a
 * claim needs nothing from the view.
 */
#pragma once
// The stage rewards: every stage with its rewards and state, highest stage first, and the claim of a completed
// stage's reward, once.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "core/config/game_bonus.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"

// data points into the config tables and owns nothing, so those tables must stay in place while a
// pair is in use.
struct StageDataWithState {
    const StageData* data = nullptr;
    int32_t state = 0;
};

class StageRewardUnit : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StageRewardUnit";
    // These numbers are what the preferences store per stage, so renumbering them would change the
    // meaning of existing saves. Unable greys the cell and Can makes it claimable.
    enum class State { Unable = 0, Current = 1, Can = 2, Received = 3 };
    static constexpr std::string_view kReason = "等级奖励";

    qf::Ref<qf::UIText> stage;
    // Its parent object is what shows and hides.
    qf::Ref<qf::UIProgressBar> progressor;
    qf::Ref<qf::UIText> progressorText;
    qf::Ref<qf::Object> info;
    qf::Ref<qf::Object> rewardContainer;
    qf::Ref<qf::UIImage> bg;
    qf::Ref<qf::UIButton> rewardButton;
    std::shared_ptr<const qf::Template> rewardUnitPre;

    // Redraws the cell and saves the state it settles on. Null data returns before anything is
    // drawn or saved.
    void SetData(const StageDataWithState& dataWithState);
    // Stores the claim, shows the cell as claimed, credits the rewards and shows them.
    void ReceiveAward();
    const std::vector<GameBonus>& bonus() const { return _bonus; }

    template <class V>
    void Describe(V& v) {
        v("stage", stage);
        v("progressor", progressor);
        v("progressorText", progressorText);
        v("info", info);
        v("rewardContainer", rewardContainer);
        v("bg", bg);
        v("rewardButton", rewardButton);
        v("rewardUnitPre", rewardUnitPre);
    }

private:
    std::vector<GameBonus> _bonus;
    StageDataWithState _dataWithState;
    // Same pointer as _dataWithState.data. It is null until the first SetData, and ReceiveAward
    // does nothing while it is.
    const StageData* _data = nullptr;
};

class StageRewardViewBehavior : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StageRewardViewBehavior";
    static constexpr float kPositionDelay = 0.1f;

    std::shared_ptr<const qf::Template> unitPre;
    qf::Ref<qf::UIScrollArea> scrollRect;
    qf::Ref<qf::UIScrollList> scroller;
    std::vector<StageDataWithState> _dataList;
    float _cellHeight = 0;
    // Worked out by Refresh and applied kPositionDelay later by SetNormalizedPosition.
    float _verticalNormalizedPosition = 0;

    void Refresh();
    void SetNormalizedPosition();

    template <class V>
    void Describe(V& v) {
        v("unitPre", unitPre);
        v("scrollRect", scrollRect);
        v("scroller", scroller);
    }
    void OnCreate() override;
    void OnEnabled() override { Refresh(); }
};
