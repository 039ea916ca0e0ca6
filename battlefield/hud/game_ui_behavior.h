#pragma once
// The battle HUD: the soldier cards, both sides' ink gauges with their percentage texts and the player's refill
// animation (a falling drop, punches, the last seconds counted down), the start hint or the guide that holds it, the
// ink-over announcements and the move to the results when the battle is over.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/draw_item.h"
#include "core/framework/event_bus.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"

class DrawCanvas;
class FillInkByPeriodPercent;
class 打老家引导;
class 障碍物引导;
class 引导英雄上战场;
namespace qf {
class Object;
class UIButton;
class UIGraph;
class UIImage;
class UIProgressBar;
class UIRect;
class UIText;
}  // namespace qf

class GameUIBehavior : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameUIBehavior";
    static constexpr bool kCopyable = false;

    // ---- settings ----
    float optionFloat = 0;
    float optionHeight = 229;
    qf::Ref<FillInkByPeriodPercent> playerFillStrategy;
    qf::Ref<打老家引导> guide;
    qf::Ref<障碍物引导> obstacleGuide;
    qf::Ref<引导英雄上战场> heroGuide;
    qf::Ref<qf::Object> 兵种卡片容器;
    qf::Ref<DrawCanvas> playerDrawCanvas;
    qf::Ref<DrawCanvas> enemyDrawCanvas;

    // ---- state ----
    std::map<DrawItem, qf::Ref<qf::UIButton>> unitOptions;
    std::optional<DrawItem> _selectedUnit;
    qf::Ref<qf::UIGraph> graphController;
    int32_t InkMax = 0;
    qf::Ref<qf::UIProgressBar> playerInkView, enemyInkView;
    qf::Ref<qf::UIImage> playerLine, enemyLine;
    qf::Ref<qf::Object> playerInkTransform, enemyInkTransform;
    qf::Ref<qf::UIText> playerInkText, enemyInkText;
    qf::Ref<qf::Object> rectTransform_PlayerWaterDrop;
    qf::Ref<qf::UIImage> image_PlayerWaterDrop;
    qf::Ref<qf::Object> rectTransform_PlayerWater;
    qf::Ref<qf::UIText> text_Countdown;
    qf::Vector3 waterDropRecordPos;
    qf::Color waterDropRecordColor;
    qf::Tween inkLineEffect, tween_PlayerWater;

    template <class V>
    void Describe(V& v) {
        v("optionFloat", optionFloat);
        v("optionHeight", optionHeight);
        v("playerFillStrategy", playerFillStrategy);
        v("guide", guide);
        v("obstacleGuide", obstacleGuide);
        v("heroGuide", heroGuide);
        v("兵种卡片容器", 兵种卡片容器);
        v("playerDrawCanvas", playerDrawCanvas);
        v("enemyDrawCanvas", enemyDrawCanvas);
    }

    void SelectUnit(qf::UIButton& card);
    void OnLevelBuilderOver(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnBattleOver(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnPlayerConsumeInk();
    void OnEnemyConsumeInk();
    void OnPlayerInkUIPunch();
    void OnCountdown(int32_t seconds);
    // Fades out both sides' ink bars (no event).
    void HideInk();

    // value / max × 100 with no decimals (halves away from zero), then "%".
    static std::string PercentText(float value, float max);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void StartDraw();
    void FadeInk(int32_t side);
    void FindParts(int32_t side);
    void WaterDrop(float time, float rate, float step);
    void BindGauge(int32_t side);
    bool subscribed_ = false;
    int countdownToken_ = 0;
    std::map<int32_t, int> refreshTokens_, punchTokens_;
};

// The bar above a hero: the blood fraction, red below a quarter.
class HealthBar : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "HealthBar";
    qf::Ref<qf::UIProgressBar> progressor;
    qf::Ref<class Character> character;
    qf::Ref<qf::UIImage> image;
    int64_t _lastMaxBlood = 0, _lastCurrentBlood = 0;

    template <class V>
    void Describe(V& v) {
        v("progressor", progressor);
        v("character", character);
        v("image", image);
    }

protected:
    void OnStart() override;
    void OnUpdate() override;
};
