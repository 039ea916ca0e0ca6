#pragma once
// The game's red-dot root: a manager for the fixed tab and entry badges and one for the per-unit badges, with every
// condition registered at start-up. Unit conditions answer false for a unit at its top level or top star, so those
// badges stay hidden there instead of failing on a missing cost row.
#include <string>
#include <string_view>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "core/player/combat_unit_data_manager.h"
#include "ui/red_dot_manager.h"
#include "ui/static_red_dots.h"

class QuillfrayRedDotManager : public SingletonBase<QuillfrayRedDotManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "QuillfrayRedDotManager";

    class StaticRedDotsManager : public RedDotManager<StaticRedDots> {};
    class DynamicRedDotsManager : public RedDotManager<std::string> {};

    // Null until Initialize.
    RedDotManager<StaticRedDots>* StaticManager() const { return static_.alive() ? static_.get() : nullptr; }
    RedDotManager<std::string>* DynamicManager() const { return dynamic_.alive() ? dynamic_.get() : nullptr; }

    // Adds both managers to this object and registers the conditions.
    void Initialize() override;

    // Enough fragments for the unlock (locked) or the next star (unlocked, not at its top star).
    static bool CanUnlockOrUpgradeUnit(const CombatUnitDataManager& manager, const std::string& itemId);
    // Not at its top level and enough gold for the next level.
    static bool CanLevelUpUnit(const CombatUnitDataManager& manager, const std::string& itemId);
    static bool CanShowSoldierOrHeroRedDot(const CombatUnitDataManager& manager, const std::string& itemId);

private:
    qf::Ref<StaticRedDotsManager> static_;
    qf::Ref<DynamicRedDotsManager> dynamic_;
};
