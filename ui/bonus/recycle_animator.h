#pragma once
// The fly-in of claimed rewards: when a reward popup has hidden, small icons burst around a start point and fly to
// the counter or tab button each reward now belongs to. Targets announce themselves on the bus.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/game_bonus.h"
#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"

class RecycleAnimatorTarget : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "RecycleAnimatorTarget";
    enum class Target { CurrencyGold = 0, CurrencyDiamon = 1, MenuHero = 2, MenuSoldier = 3 };

    Target target = Target::CurrencyGold;

    template <class V>
    void Describe(V& v) {
        v("target", target);
    }
    // Announces itself at its first frame.
    void OnStart() override;
};

class RecycleAnimator : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "RecycleAnimator";
    enum class Type { Normal = 0, Currency = 1 };

    qf::Ref<qf::Object> m_startPosition;
    float m_radius = 120;  // world units; a screen pixel on the menu's canvas
    float m_PopupDuration = 0.3f;
    float m_HoldDuration = 0.2f;
    float m_MaxDuration = 0.8f;
    qf::Ref<qf::Object> m_currencyPosition;
    qf::Ref<qf::Object> m_currencyDiamondPosition;
    qf::Ref<qf::Object> m_soldierPosition;
    qf::Ref<qf::Object> m_heroPosition;

    void OnRewardItem(const EventDesc<>& eventDesc, const EventArgs& data);
    void OnRegisterTarget(const EventDesc<>& eventDesc, const EventArgs& data);
    // Starts one flight per reward that has a live target; runs to its end in the calling frame.
    qf::Routine CreateAnimator(std::vector<GameBonus> bonusList);
    qf::Routine PlayAnimator(GameBonus bonus, qf::Vector3 endPosition, Type type);
    qf::UIImage& CloneItem(const GameBonus& bonus);
    qf::UIImage& CloneCurrency(const GameBonus& bonus);
    // The icons of an amount: up to 4 the amount, then a slow climb to 25 from 1000 on.
    static int32_t Stairs(int64_t sum);

    template <class V>
    void Describe(V& v) {
        v("m_startPosition", m_startPosition);
        v("m_radius", m_radius);
        v("m_PopupDuration", m_PopupDuration);
        v("m_HoldDuration", m_HoldDuration);
        v("m_MaxDuration", m_MaxDuration);
    }
    void OnCreate() override;
    void OnDestroyed() override;

private:
    qf::UIImage& NewIcon(const std::optional<qf::UISpriteName>& sprite);
};
