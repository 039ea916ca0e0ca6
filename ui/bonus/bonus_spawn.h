#pragma once
// The pop-out of a reward popup's cells, one every 0.2 s with a sound each, and the skip tap that shows the rest at
// once.
#include <cstdint>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/ui/controls.h"
#include "ui/bonus/game_bonus_views.h"

class BonusSpawnTrigger : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BonusSpawnTrigger";
    static constexpr float kInterval = 0.2f;
    static constexpr std::string_view kSoundDatabase = "General";
    static constexpr std::string_view kSound = "开箱";
    // The animator's flag that opens the box.
    static inline const int32_t Open = qf::Animator::ParamId("Open");

    qf::Ref<GameBonusListView> listView;
    // The cells fly out of this object's position.
    qf::Ref<qf::Object> spawnPosition;
    qf::Ref<qf::Animator> animator;
    bool autoOpen = false;

    // Stops the burst (the cells in flight keep their tweens) and shows every remaining cell in its place.
    void SkipAnimation();

    template <class V>
    void Describe(V& v) {
        v("listView", listView);
        v("spawnPosition", spawnPosition);
        v("animator", animator);
        v("autoOpen", autoOpen);
    }
    void OnCreate() override;
    // Every enabling runs one burst, then the component switches itself off for the next one.
    void OnEnabled() override;

private:
    qf::Routine Burst();
};

class BonusSpawnSkip : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BonusSpawnSkip";

    // Seconds from this component's first frame before a tap skips.
    float minDuration = 1;
    qf::Ref<BonusSpawnTrigger> trigger;
    // A full-screen button, active exactly while cells are left to pop.
    qf::Ref<qf::UIButton> skipMaskButton;
    qf::Ref<GameBonusListView> bonusListView;

    template <class V>
    void Describe(V& v) {
        v("minDuration", minDuration);
        v("trigger", trigger);
        v("skipMaskButton", skipMaskButton);
        v("bonusListView", bonusListView);
    }
    void OnStart() override;
    void OnUpdate() override;

private:
    double startTime_ = 0;
};
