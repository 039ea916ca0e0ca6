#pragma once
// The results screen of a battle: the victory or defeat panel, the stage experience, the rewards and the claim
// buttons. A claim credits the level's rewards (the currencies multiplied after a watched ad) and leaves the battle.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/config/game_bonus.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"
#include "ui/bonus/bonus_display_queue.h"
#include "ui/bonus/game_bonus_views.h"

class GameOver : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameOver";
    static constexpr std::string_view kExperienceItemId = "4";
    static constexpr std::string_view kReason = "通关";

    qf::Ref<qf::UIView> uiView;
    float duration = 0.3f;
    float continueTime = 0;
    qf::Ref<qf::UIButton> adButton;
    qf::Ref<qf::UIButton> 无法翻倍时正常领取的按钮;
    qf::Ref<qf::UIButton> continueButton_AutoSolider;
    qf::Ref<qf::UIButton> continueButton;
    qf::Ref<qf::UIText> level;
    qf::Ref<qf::Object> win;
    qf::Ref<qf::UIRect> 胜利背景框;
    qf::Ref<qf::Object> defeated;
    qf::Ref<qf::UIRect> 失败背景框;
    float 一排奖励增加的高度 = 250;
    qf::Ref<qf::UIRect> 底部移动;
    qf::Ref<qf::UIText> 经验文字;
    qf::Ref<qf::UIText> 等级;
    qf::Ref<qf::UIProgressBar> 经验条;
    qf::Ref<GameBonusListView> bonusListView;
    qf::Ref<qf::Object> result;
    qf::Tween childAnimation;
    int32_t currentLevel = 0;

    // Fills the screen from the last battle's record; nothing without a record.
    void ShowGameOver();
    // Builds the claim and display lists, the experience display, the layout and the buttons.
    void SetCoinView(bool playerWin);
    // Credits every reward once with the reason "通关" and leaves the battle.
    void NormalGet(const std::vector<GameBonus>& rewards);
    // Buys the doubling ad; on success credits the currencies times `multiply`, the rest once, and leaves.
    qf::Routine WatchAdAndGet(std::vector<GameBonus> rewards, int32_t multiply);
    void OnAnimationStart();
    void OnAnimationFinish();

    const std::vector<GameBonus>& claimList() const { return claim_; }
    const std::vector<GameBonus>& displayList() const { return display_; }
    bool playerWin() const { return playerWin_; }
    // A claim is under way or done: the claim buttons do nothing until the scene is left.
    bool claimed() const { return claimed_; }

    template <class V>
    void Describe(V& v) {
        v("uiView", uiView);
        v("duration", duration);
        v("continueTime", continueTime);
        v("adButton", adButton);
        v("无法翻倍时正常领取的按钮", 无法翻倍时正常领取的按钮);
        v("continueButton_AutoSolider", continueButton_AutoSolider);
        v("continueButton", continueButton);
        v("level", level);
        v("win", win);
        v("胜利背景框", 胜利背景框);
        v("defeated", defeated);
        v("失败背景框", 失败背景框);
        v("一排奖励增加的高度", 一排奖励增加的高度);
        v("底部移动", 底部移动);
        v("经验文字", 经验文字);
        v("等级", 等级);
        v("经验条", 经验条);
        v("bonusListView", bonusListView);
        v("result", result);
    }

    void OnCreate() override;

private:
    void WireButtons();
    // Takes the claim for this tap; false when one was already taken.
    bool TakeClaim();
    void GrowFrame();

    std::vector<GameBonus> claim_, display_;
    int32_t multiply_ = 1;
    bool playerWin_ = false;
    bool claimed_ = false;
    bool wired_ = false;
    bool grown_ = false;
};
