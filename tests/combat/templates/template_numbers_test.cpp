// Every kind spawned on both sides on the shipped data at level 1 carries the numbers of its table row: blood from
// its provider, attack reach, alert range, speed and attacks per second as the kind's role gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attack/attack_behaviour.h"
#include "core/config/config_data.h"
#include "core/framework/gm.h"
#include "core/player/prefs_data_manager.h"
#include "engine/ai/sensor.h"
#include "engine/base/log.h"
#include "template_field.h"

namespace {

// alert is the range before scaling; the test multiplies it by SensorRangeScale. Blood has no
// column because it is compared with the unit's own provider instead.
struct Numbers {
    std::string path;
    float reach, perSecond, speed, alert;
};

// The roles' numbers (the shipped rows of the soldier, hero and boss tables).
const std::vector<Numbers> kRows = {
    {"Units/Infantry", 1.2f, 1.0f, 3.0f, 6},      {"Units/Archer", 6, 0.8f, 2.8f, 8},
    {"Units/Calvary", 1.5f, 1.0f, 5.0f, 7},       {"Units/Catapult", 9, 0.4f, 2.0f, 10},
    {"Units/Suicide", 1.0f, 1.0f, 4.5f, 6},       {"Units/IronFist", 1.3f, 0.7f, 2.5f, 6},
    {"Units/Rocket", 8, 0.5f, 2.5f, 9},           {"Units/Pirate", 5.0f, 0.9f, 3.2f, 7},
    {"Units/Berserker", 1.4f, 1.3f, 3.8f, 6},     {"Units/FireDragon", 6.5f, 0.6f, 3.5f, 9},
    {"Units/TempBoss", 2.5f, 0.6f, 2.2f, 10},     {"Units/TempBoss0", 7.0f, 0.5f, 2.0f, 12},
    {"Units/Hero_Brannoc", 1.5f, 1.0f, 3.5f, 8},  {"Units/Hero_Ostrel", 7, 0.9f, 3.0f, 10},
    {"Units/Hero_Tavish", 1.8f, 0.8f, 2.8f, 8},   {"Units/Hero_Merrowin", 6, 0.7f, 3.0f, 10},
    {"Units/Hero_Ysolde", 5, 1.0f, 3.2f, 10},
};

TEST(ShippedTemplateNumbers, EachKindOnBothSidesCarriesItsRowAtLevelOne) {
    // Declared before the field, so errors logged while the world is being built count in the
    // check at the end too.
    qf::ScopedLogCapture log;
    TemplateField field;
    // The base blood below is read from the row of level 1, so any other current level ends the
    // test here.
    ASSERT_EQ(PrefsDataManager::Instance().Level.Get(), 1);
    const LevelData& level = ConfigData::Instance().GetLevelData(1);
    // Bases: the level row's base blood, whatever their look.
    EXPECT_EQ(field.playerBase->Blood(), level.baseHP);
    EXPECT_EQ(field.enemyBase->Blood(), level.baseHP);
    Character* green = TemplateField::Spawn("Units/BaseGreen1", 1, {10, 0, 30});
    EXPECT_EQ(green->MaxBlood(), level.baseHP);

    // Seventeen rows 1.5 apart run from x = -12 to 12, inside the ground's width of 30 (-15 to
    // 15). Units of earlier rows stay on the field.
    float x = -12;
    for (const Numbers& row : kRows) {
        for (int side : {0, 1}) {
            SCOPED_TRACE(row.path + (side == 0 ? " (player)" : " (enemy)"));
            // At z = -8 and 8 the two sides stand 16 apart, beyond the longest reach of 9, so full
            // blood can be expected after the frame.
            Character& unit = *TemplateField::Spawn(row.path, side, {x, 0, side == 0 ? -8.0f : 8.0f});
            qf::RunFrames(1, 1.0 / 60);
            ValueAdjusterBase& provider = *unit.valueAdjuster;
            EXPECT_EQ(unit.MaxBlood(), provider.GetHp());
            EXPECT_EQ(unit.Blood(), unit.MaxBlood());
            // Other kinds fail the cast and skip this block. A boss is also checked against the
            // table itself, with the scale pinned at 1 so that the raw value can be compared as it
            // is.
            if (auto* boss = dynamic_cast<ValueAdjusterBoss*>(&provider)) {
                const int64_t raw = ConfigData::Instance().GetBossHp(
                    boss->drawItem, static_cast<CharacterGroupDict>(side), level.enemyLevel);
                EXPECT_EQ(GM::Instance().EnemyHpScale, 1.0f);
                EXPECT_EQ(unit.MaxBlood(), raw);
            }
            auto attacks = unit.object().GetAll<AttackBehaviour>();
            // An assertion, as attacks[0] is read next; a failure ends the whole test, not just
            // this row.
            ASSERT_EQ(attacks.size(), 1u);
            AttackBehaviour& attack = *attacks[0];
            ASSERT_NE(attack.attackRange.tryGet(), nullptr);
            EXPECT_FLOAT_EQ(attack.attackRange->Radius(), row.reach);
            EXPECT_FLOAT_EQ(attack.attackFrequency, row.perSecond);
            EXPECT_FLOAT_EQ(unit.thirdPersonController->maxSpeed, row.speed);
            qf::RangeSensor* alert = unit.combatContext->sensor.tryGet();
            ASSERT_NE(alert, nullptr);
            EXPECT_FLOAT_EQ(alert->radius(), row.alert * GM::Instance().SensorRangeScale);
            EXPECT_GT(attack.damage, 0);
        }
        x += 1.5f;
    }
    // The message falls back to an empty string because back() on an empty list is undefined.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
