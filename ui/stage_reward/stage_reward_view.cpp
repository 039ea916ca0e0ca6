/*
 * Builds the stage reward list and carries out claims. The view pairs every stage with its saved
 * state, and the scroll list asks for cells by index, each filled through SetData. SetData settles
 * the state to show, saves it to the preferences and wires the claim button for a claimable stage.
 * A claim saves the received state, redraws the cell through SetData and then credits the bonuses
 * collected by that redraw.
 */
#include "ui/stage_reward/stage_reward_view.h"

#include <algorithm>
#include <string>

#include "core/config/config_data.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/prefs_data_manager.h"
#include "engine/object/object.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/bonus/game_bonus_views.h"
#include "ui/widgets/button_widgets.h"

void StageRewardUnit::SetData(const StageDataWithState& dataWithState) {
    _dataWithState = dataWithState;
    _data = dataWithState.data;
    if (!_data) return;
    int32_t state = dataWithState.state;
    // SetData runs again on the same cell after a claim. A listener left over from the claimable
    // state would let the next tap claim a second time.
    if (qf::UIButton* b = rewardButton.tryGet()) b->clicked.RemoveAll();
    if (qf::UIText* t = stage.tryGet()) t->SetText(std::to_string(_data->stageID));

    PrefsDataManager& prefs = PrefsDataManager::Instance();
    qf::UIProgressBar* bar = progressor.tryGet();
    qf::Object* barHolder = bar ? bar->object().parent() : nullptr;
    // The stage in progress is forced to Current whatever state was passed in, and it alone shows
    // the bar. With stageEXP 50 and a progress of 20 the text reads "20/50".
    if (_data->stageID == prefs.Stage.Get()) {
        const int32_t progress = prefs.GetStageProgress();
        if (qf::UIText* t = progressorText.tryGet())
            t->SetText(std::to_string(progress) + "/" + std::to_string(_data->stageEXP));
        if (bar) {
            bar->SetMin(0);
            bar->SetMax(static_cast<float>(_data->stageEXP));
            bar->SetValue(static_cast<float>(progress));
        }
        if (barHolder) barHolder->SetActive(true);
        state = static_cast<int32_t>(State::Current);
    } else if (barHolder) {
        barHolder->SetActive(false);
    }

    _bonus.clear();
    qf::Object* container = rewardContainer.tryGet();
    if (container)
        for (qf::Object* child : container->children()) qf::Destroy(*child);
    ConfigData& config = ConfigData::Instance();
    // One loop fills both _bonus and the visible items, so a claim grants what the cell lists.
    // _bonus is filled even when there is no container or item template.
    for (const RewardData& row : config.GetRewards(_data->rewardID)) {
        auto made = GameBonusFactory::Instance().CreateFrom(row);
        GameBonus bonus(made->BonusType, made->Amount);
        if (container && rewardUnitPre)
            if (auto* item = qf::Instantiate(*rewardUnitPre, container).Get<GameBonusItemView>()) item->SetBonus(bonus);
        _bonus.push_back(bonus);
    }

    // A state outside 0 to 3 leaves the background, hint and greying as they were, but is still
    // saved below.
    if (state >= 0 && state <= 3) {
        const bool can = state == static_cast<int32_t>(State::Can);
        if (qf::UIImage* image = bg.tryGet()) {
            auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("MainView");
            const char* name = can ? "stage_reward_floor_yellow" : "stage_reward_floor_purple";
            // A sprite missing from the atlas keeps the image already shown.
            if (atlas && atlas->GetSprite(name)) image->SetSprite(atlas, name);
        }
        if (qf::Object* hint = info.tryGet()) hint->SetActive(can);
        const bool gray = state == static_cast<int32_t>(State::Unable);
        // The reward items destroyed above can still turn up in this search, marked as pending,
        // and are passed over.
        for (qf::UIImage* image : object().FindAllInChildren<qf::UIImage>())
            if (!image->object().pendingDestroy()) ImageUtils::SetGray(*image, gray);
        if (can)
            if (qf::UIButton* b = rewardButton.tryGet()) {
                qf::Ref<StageRewardUnit> self(this);
                b->clicked.Add([self] {
                    if (StageRewardUnit* u = self.tryGet()) u->ReceiveAward();
                });
            }
    }
    prefs.StageRewardState.Set(std::to_string(_data->stageID), state);
    _dataWithState.state = state;
}

void StageRewardUnit::ReceiveAward() {
    if (!_data) return;
    const int32_t received = static_cast<int32_t>(State::Received);
    PrefsDataManager::Instance().StageRewardState.Set(std::to_string(_data->stageID), received);
    // SetData rebuilds _bonus from the same rewardID, so it has to come before the loop and the
    // popup that read the list.
    SetData(StageDataWithState{_data, received});
    for (GameBonus bonus : _bonus) bonus.Apply(std::string(kReason), 1);
    BonusUtils::GetRewardClaim(_bonus, std::string(kReason), true)->ShowNow();
}

void StageRewardViewBehavior::OnCreate() {
    // Reads the template's raw data, so no cell has to be created to learn its height. If the root
    // has no UIRect with a sizeDelta, the height stays 0.
    if (unitPre) {
        // The cell height is the template root's rectangle height.
        for (const auto& c : unitPre->root().value("components", qf::Json::array()))
            if (c.value("type", "") == "UIRect" && c.contains("fields") && c["fields"].contains("sizeDelta"))
                _cellHeight = c["fields"]["sizeDelta"][1].get<float>();
    }
    qf::UIScrollList* list = scroller.tryGet();
    if (!list) return;
    qf::Ref<StageRewardViewBehavior> self(this);
    // The count and height callbacks answer 0 once the view is gone. The list keeps no rows of its
    // own here: each cell is filled from _dataList when it is taken.
    list->SetSource({
        [self] { return self.alive() ? static_cast<int>(self->_dataList.size()) : 0; },
        [self](int) { return self.alive() ? self->_cellHeight : 0.0f; },
        [self](int index) -> qf::Object& {
            StageRewardViewBehavior& v = *self;
            qf::Object& cell = v.scroller->TakeCell(*v.unitPre);
            if (auto* unit = cell.Get<StageRewardUnit>()) unit->SetData(v._dataList.at(static_cast<size_t>(index)));
            return cell;
        },
    });
}

void StageRewardViewBehavior::Refresh() {
    // _dataList has to be complete before Reload, because the source callbacks read it.
    _dataList.clear();
    PrefsDataManager& prefs = PrefsDataManager::Instance();
    std::vector<const StageData*> rows;
    for (const auto& [key, row] : ConfigData::Instance().stageDatas) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const StageData* a, const StageData* b) { return a->stageID > b->stageID; });
    for (const StageData* row : rows)
        _dataList.push_back({row, prefs.StageRewardState.Get(std::to_string(row->stageID))});
    if (qf::UIScrollList* list = scroller.tryGet()) list->Reload(0);
    // With 21 rows and the player at stage 15, the position is (15 - 5) / (21 - 1) = 0.5. Stages
    // up to 5 clamp to 0.
    const float n = static_cast<float>(rows.size());
    const float s = static_cast<float>(prefs.Stage.Get());
    // One row (or none) rests at 0 instead of dividing by zero.
    _verticalNormalizedPosition = n > 1 ? std::clamp(s - 5, 0.0f, n) / (n - 1) : 0.0f;
    // The position is applied after the delay through a Ref, so a view destroyed in the meantime
    // is skipped.
    qf::Ref<StageRewardViewBehavior> self(this);
    CallAfter(
        [self] {
            if (StageRewardViewBehavior* v = self.tryGet()) v->SetNormalizedPosition();
        },
        kPositionDelay);
}

void StageRewardViewBehavior::SetNormalizedPosition() {
    if (qf::UIScrollArea* area = scrollRect.tryGet()) area->SetVerticalNormalizedPosition(_verticalNormalizedPosition);
}
