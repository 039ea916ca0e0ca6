#pragma once
// Stat providers: a unit's combat numbers from the configuration tables and the player's unit progression.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

class CombatContext;
class Character;

class ValueAdjusterBase : public qf::Component {
public:
    virtual int64_t GetAttack() = 0;
    virtual int64_t GetHp() = 0;
    virtual float GetAttackRange(float defaultValue) = 0;
    virtual float GetAlertRange(float defaultValue) = 0;
    virtual float GetMoveSpeed(float defaultValue) = 0;
    virtual float GetAttackFrequency(float defaultValue) = 0;
    virtual std::optional<float> GetSkillParam() = 0;
};

// Drawn soldiers and home bases.
class ValueAdjuster : public ValueAdjusterBase {
public:
    static constexpr std::string_view kTypeName = "ValueAdjuster";
    qf::Ref<CombatContext> combatContext;
    void OnCreate() override;
    int64_t GetAttack() override;
    int64_t GetHp() override;
    float GetAttackRange(float d) override;
    float GetAlertRange(float d) override;
    float GetMoveSpeed(float d) override;
    float GetAttackFrequency(float d) override;
    std::optional<float> GetSkillParam() override;
};

// Heroes: the hero progression and table.
class ValueAdjusterHero : public ValueAdjusterBase {
public:
    static constexpr std::string_view kTypeName = "ValueAdjusterHero";
    qf::Ref<CombatContext> combatContext;
    void OnCreate() override;
    int64_t GetAttack() override;
    int64_t GetHp() override;
    float GetAttackRange(float d) override;
    float GetAlertRange(float d) override;
    float GetMoveSpeed(float d) override;
    float GetAttackFrequency(float d) override;
    std::optional<float> GetSkillParam() override;
};

// Bosses: the boss table scaled by the GM's enemy scales.
class ValueAdjusterBoss : public ValueAdjusterBase {
public:
    static constexpr std::string_view kTypeName = "ValueAdjusterBoss";
    qf::Ref<CombatContext> combatContext;
    DrawItem drawItem = DrawItem::TempBoss;
    std::optional<SoldierData> unitData;
    void OnCreate() override;
    int64_t GetAttack() override;
    int64_t GetHp() override;
    float GetAttackRange(float d) override;
    float GetAlertRange(float d) override;
    float GetMoveSpeed(float d) override;
    float GetAttackFrequency(float d) override;
    std::optional<float> GetSkillParam() override;
};

// GM scale × value in single precision, brought to the nearest integer with halves to even.
int64_t ScaleRoundHalfEven(float scale, int64_t value);
