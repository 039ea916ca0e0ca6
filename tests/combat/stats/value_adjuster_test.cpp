// Stat providers: the numbers a unit fights with, from the tables and the player's progression.
#include <gtest/gtest.h>

#include "combat/attack/attack_behaviour.h"
#include "combat/stats/value_adjuster.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/gm.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"
#include "engine/frame/testing.h"
#include "support/combat_field.h"

namespace {

class Providers : public ::testing::Test {
protected:
    CombatField field;
};

TEST_F(Providers, BothBasesGetTheLevelsBaseHp) {
    int32_t baseHp = ConfigData::Instance().GetLevelData(1).baseHP;
    // With a base HP of 0 the comparisons below could pass on values that were not filled in.
    ASSERT_GT(baseHp, 0);
    EXPECT_EQ(field.playerBase->MaxBlood(), baseHp);
    EXPECT_EQ(field.enemyBase->MaxBlood(), baseHp);
    EXPECT_EQ(field.enemyBase->Blood(), baseHp);
    // The argument is the caller's own number, handed back when the provider has none to offer: 0
    // in, 0 out.
    EXPECT_EQ(field.playerBase->valueAdjuster->GetMoveSpeed(0), 0) << "a base keeps its own numbers";
}

// Both sides field the same kind, so a difference in numbers can only come from the side: the
// enemy takes its level from the level row with star 1, the player takes level and star from the
// saved progression.
TEST_F(Providers, SidesReadTheirOwnProgression) {
    Character& enemy = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 10});
    Character& player = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    std::string id = ItemMapper::GetItemId(DrawItem::Infantry);
    auto& soldiers = SoldierDataManager::Instance();
    int32_t enemyLevel = ConfigData::Instance().GetLevelData(1).enemyLevel;
    EXPECT_EQ(enemy.valueAdjuster->GetAttack(), soldiers.GetAttack(id, CharacterGroupDict::Enemy, enemyLevel, 1));
    EXPECT_EQ(enemy.MaxBlood(), soldiers.GetHp(id, CharacterGroupDict::Enemy, enemyLevel, 1));
    EXPECT_EQ(player.valueAdjuster->GetAttack(),
              soldiers.GetAttack(id, CharacterGroupDict::Player, soldiers.GetSoldierLevel(DrawItem::Infantry),
                                 soldiers.GetStarLevel(id)));
    const SoldierData* row = ConfigData::Instance().GetUnitData(DrawItem::Infantry);
    EXPECT_EQ(player.MoveSpeed(), row->movingSpeed);
    // The provider's numbers must already sit in the attack behaviour when Spawn returns, as no
    // frame runs here.
    EXPECT_EQ(player.object().Get<MeleeAttack>()->damage, player.valueAdjuster->GetAttack());
    EXPECT_EQ(player.object().Get<MeleeAttack>()->attackFrequency, row->attackSpeed);
}

TEST_F(Providers, AStarRaisedBetweenTwoSpawnsRaisesTheAttack) {
    Character* unit = CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    // Copied as a number now, because the second spawn hands back the same object and overwrites
    // the field.
    int64_t before = unit->object().Get<MeleeAttack>()->damage;
    std::string id = ItemMapper::GetItemId(DrawItem::Infantry);
    SoldierDataManager::Instance().SetStarLevel(id, SoldierDataManager::Instance().GetStarLevel(id) + 1);
    qf::Pools::Named("SoldierPool").Return(unit->object());
    Character* again = CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    // Without this the test would say nothing about reuse: a newly made copy would read the raised
    // star anyway, while a pooled one has to refresh the damage it kept from its earlier life.
    ASSERT_EQ(again, unit);
    EXPECT_GT(again->object().Get<MeleeAttack>()->damage, before);
}

TEST_F(Providers, SkillParameters) {
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    auto* holder = unit.object().Get<DrawItemHolder>();
    EXPECT_FALSE(unit.valueAdjuster->GetSkillParam().has_value()) << "skill id 0";
    // Only the holder's kind changes on the live unit. The provider must follow it on the next
    // call, so a parameter remembered from the first call would fail below.
    holder->drawItem = DrawItem::Archer;
    const SoldierData* archer = ConfigData::Instance().GetUnitData(DrawItem::Archer);
    ASSERT_NE(archer->skillID, 0);
    EXPECT_EQ(unit.valueAdjuster->GetSkillParam(), ConfigData::Instance().GetSkillParam(archer->skillID));
    // Two kinds of absence are kept apart: a unit without a skill (id 0) yields an empty optional,
    // while an id with no row throws.
    EXPECT_ANY_THROW(ConfigData::Instance().GetSkillParam(987654)) << "a missing skill row is a fault";
}

TEST(BossNumbers, ScaledInSinglePrecisionAndRoundedHalfToEven) {
    struct Case {
        // The halves decide these cases: 2.5 * 5 = 12.5 goes down to the even 12, 2.5 * 7 = 17.5
        // goes up to the even 18, and 0.5 * -3 = -1.5 goes to -2. Rounding halves away from zero
        // would give 13 for the first.
        float scale;
        int64_t value, expected;
    } cases[] = {{2.5f, 4, 10}, {2.5f, 5, 12}, {2.5f, 7, 18}, {1.5f, 300, 450}, {1, 0, 0}, {0.5f, -3, -2}};
    for (const Case& c : cases) EXPECT_EQ(ScaleRoundHalfEven(c.scale, c.value), c.expected) << c.scale << "x" << c.value;
    // The product is far outside the 64-bit range. Converting such a float to an integer is
    // undefined in C++, so the function has to throw first.
    EXPECT_THROW(ScaleRoundHalfEven(1e30f, INT64_MAX / 2), qf::ArgumentError);
}

TEST_F(Providers, ABossFightsWithTheGmScaledBossTable) {
    // Scales and level are set ahead of the spawn, since the boss's maximum blood is compared
    // right after it. The two scales differ, so swapping attack and HP would be noticed.
    GM::Instance().EnemyAtkScale = 1.5f;
    GM::Instance().EnemyHpScale = 2.5f;
    PrefsDataManager::Instance().Level.Set(3);  // the level whose enemy level has a boss row
    Character& boss = *CombatField::Spawn("Units/Boss", 1, {0, 0, 10});
    int32_t enemyLevel = ConfigData::Instance().GetLevelData(3).enemyLevel;
    int64_t attack = ConfigData::Instance().GetBossAttack(DrawItem::TempBoss, CharacterGroupDict::Enemy, enemyLevel);
    int64_t hp = ConfigData::Instance().GetBossHp(DrawItem::TempBoss, CharacterGroupDict::Enemy, enemyLevel);
    EXPECT_EQ(boss.valueAdjuster->GetAttack(), ScaleRoundHalfEven(1.5f, attack));
    EXPECT_EQ(boss.MaxBlood(), ScaleRoundHalfEven(2.5f, hp));
}

TEST_F(Providers, AHeroReadsTheHeroProgressionAndTable) {
    Character& hero = *CombatField::Spawn("Units/Hero", 0, {0, 0, -10});
    std::string id = ItemMapper::GetItemId(HeroItem{0});
    auto& heroes = HeroDataManager::Instance();
    EXPECT_EQ(hero.MaxBlood(), heroes.GetHp(id, CharacterGroupDict::Player, heroes.GetHeroLevel(HeroItem{0}),
                                            heroes.GetStarLevel(id)));
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(HeroItem{0});
    // Stops the test before the row is dereferenced below.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(hero.MoveSpeed(), row->movingSpeed);
}

}  // namespace
