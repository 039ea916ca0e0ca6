/*
 * Checks which level sets the ink price of a unit for the player, the enemy and any other side. A
 * copied data folder gives each level its own price, the configuration is loaded again from it,
 * and the two sides are put on different levels. The consumer is then taken from the unit template
 * through TemplatePrototype, without spawning a unit.
 */
#include "battlefield/ink/ink_consumer.h"

#include <gtest/gtest.h>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/draw/template_prototype.h"
#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "support/data_copy.h"

namespace {

TEST(InkConsumerTest, PricePerSide) {
    DataCopy data;
    // Distinct Infantry prices per level.
    data.Table("升级消耗表", R"({
        "1": {"id": "1", "level": 1, "att": 10, "hp": 100, "goldCost": 100, "inkCost": 4, "item_id": "10000"},
        "2": {"id": "2", "level": 2, "att": 12, "hp": 120, "goldCost": 200, "inkCost": 6, "item_id": "10000"},
        "3": {"id": "3", "level": 3, "att": 14, "hp": 140, "goldCost": 300, "inkCost": 9, "item_id": "10000"}})");
    bftest::BattlefieldField field(false);
    qf::ScopedDataFolder folder(data.Root());
    // The configuration is dropped and loaded again while the scoped folder is active; otherwise
    // the prices could come from tables read earlier.
    ConfigData::ForgetInstance();
    ConfigData::Instance().Initialize();
    PrefsDataManager::Instance().SetLevel(1);  // the level row's enemyLevel is 1
    SoldierDataManager::Instance().SetLevel("10000", 3);

    auto unit = bftest::UnitTemplate();
    auto* consumer = TemplatePrototype::Get<InkConsumer>(unit);
    ASSERT_NE(consumer, nullptr);
    EXPECT_EQ(consumer->GetConsumeInk(0), 9) << "the player's level 3";
    EXPECT_EQ(consumer->GetConsumeInk(1), 4) << "the enemy level, below the player's own level";
    // Depends on the order of the calls: the enemy query just before left 4 as the last price.
    EXPECT_EQ(consumer->GetConsumeInk(2), 4) << "any other side: the last price";
    EXPECT_EQ(consumer->drawItem, DrawItem::Infantry);
    EXPECT_EQ(TemplatePrototype::Get<IInkConsumer>(unit), consumer) << "the same stand-in every time";
}

}  // namespace
