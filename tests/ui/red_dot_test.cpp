// Red-dot conditions registered at start-up, with the badges of units at their top level or star hidden.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/player/currency.h"
#include "core/player/hero_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "support/fresh_process.h"
#include "ui/quillfray_red_dot_manager.h"

namespace {

// Asks the red-dot conditions directly, without views or waiting: a test changes levels,
// fragments, gold or stored states and reads CanShow at once. SetUp resets the process state, then
// brings up the item mapper, the configuration, the stored data and finally the red-dot manager,
// whose conditions draw on the others. The same reset runs after the test, because these are
// shared singletons. The unit ids are looked up last, through the mapper.
class RedDotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
        QuillfrayRedDotManager::Instance().Initialize();
        infantry = ItemMapper::GetItemId(DrawItem::Infantry);
        archer = ItemMapper::GetItemId(DrawItem::Archer);
        // Messages from start-up are dropped, so the error counts cover what the test itself
        // caused.
        log_->Clear();
    }
    void TearDown() override { Fresh(); }
    static void Fresh() { FreshGameProcess(); }
    RedDotManager<std::string>& Dynamic() { return *QuillfrayRedDotManager::Instance().DynamicManager(); }
    RedDotManager<StaticRedDots>& Static() { return *QuillfrayRedDotManager::Instance().StaticManager(); }
    // Sets the balance to an exact amount by booking the difference: with 100 held and 40 wanted,
    // it books -60.
    void Gold(int64_t amount) {
        auto& wallet = PlayerAssetsManager::Instance();
        wallet.ChangeFinancial(Currency{0, amount - wallet.GetFinancial(CurrencyId::Gold)}, "GM");
    }

    // As members, the data folder, store and log capture exist before SetUp runs and last until
    // after TearDown, so both resets happen with them in place.
    qf::ScopedDataFolder data_{std::string(QF_TEST_FIXTURES) + "/data"};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::string infantry, archer;
};

TEST_F(RedDotTest, BothManagersSitOnTheRootObjectAndTheStoreTabNeverShows) {
    auto& root = QuillfrayRedDotManager::Instance();
    EXPECT_EQ(&Static().object(), &root.object());
    EXPECT_EQ(&Dynamic().object(), &root.object());
    EXPECT_FALSE(Static().HasCondition(StaticRedDots::商店));
    // An id without a condition simply counts as hidden.
    EXPECT_FALSE(Static().CanShow(StaticRedDots::商店));
    for (StaticRedDots id :
         {StaticRedDots::士兵, StaticRedDots::英雄, StaticRedDots::等级奖励, StaticRedDots::主界面宝箱})
        EXPECT_TRUE(Static().HasCondition(id)) << qf::EnumName(id);
    // A unit has one dot under its plain id and one for each action, named by adding the suffix to
    // the id.
    for (const char* suffix : {"", "_升级", "_突破", "_觉醒", "_解锁"})
        EXPECT_TRUE(Dynamic().HasCondition(archer + suffix)) << suffix;
    // Nothing was given to the archer, yet this badge shows: its condition does not depend on
    // progress.
    EXPECT_TRUE(Dynamic().CanShow(archer + "_突破"));
}

TEST_F(RedDotTest, LockedUnitWithEnoughFragmentsShowsUnlockNotStarOrLevel) {
    SoldierDataManager::Instance().ObtainChip(archer, 100000);
    // Gold is plentiful, so the level-up badge stays off because the unit is locked and not
    // because of the cost.
    Gold(1000000);
    EXPECT_TRUE(Dynamic().CanShow(archer));
    EXPECT_TRUE(Dynamic().CanShow(archer + "_解锁"));
    EXPECT_FALSE(Dynamic().CanShow(archer + "_觉醒"));
    EXPECT_FALSE(Dynamic().CanShow(archer + "_升级"));
    // The soldier tab lights up along with the unit's own dot.
    EXPECT_TRUE(Static().CanShow(StaticRedDots::士兵));
}

TEST_F(RedDotTest, LevelUpShowsWhenTheGoldEqualsTheCost) {
    auto& soldiers = SoldierDataManager::Instance();
    Gold(soldiers.GetCostLevelUp(infantry));
    EXPECT_TRUE(Dynamic().CanShow(infantry + "_升级"));
    EXPECT_TRUE(Dynamic().CanShow(infantry));
    // One gold less than the cost hides the badge, which fixes the limit at "at least the cost".
    Gold(soldiers.GetCostLevelUp(infantry) - 1);
    EXPECT_FALSE(Dynamic().CanShow(infantry + "_升级"));
}

TEST_F(RedDotTest, UnitsAtTheirTopLevelAndStarHideTheirBadgesWithoutErrors) {
    auto& soldiers = SoldierDataManager::Instance();
    soldiers.SetLevel(infantry, std::numeric_limits<int32_t>::max());
    soldiers.SetStarLevel(infantry, std::numeric_limits<int32_t>::max());
    // Fragments and gold are more than enough, so only the top level and star can keep the badges
    // dark.
    soldiers.ObtainChip(infantry, 100000);
    Gold(1000000000);
    // The breakthrough suffix is left out because that badge shows regardless.
    for (const char* suffix : {"", "_升级", "_觉醒", "_解锁"})
        EXPECT_FALSE(Dynamic().CanShow(infantry + suffix)) << suffix;
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

TEST_F(RedDotTest, AThrowingConditionCountsAsHiddenAndIsLogged) {
    Dynamic().Register("broken", [](const std::string&) -> bool { throw qf::KeyNotFoundError("no row"); });
    EXPECT_FALSE(Dynamic().CanShow("broken"));
    // The log line carries the error's type name and message, so a broken condition can be traced
    // although the caller just sees a hidden dot.
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "[RedDotManager] 红点条件执行异常: KeyNotFoundError: no row"));
}

TEST_F(RedDotTest, StageRewardsAndBoxesFollowTheStoredState) {
    EXPECT_FALSE(Static().CanShow(StaticRedDots::等级奖励));
    // Reward states are stored under the stage id as text, so the id comes from the first loaded
    // stage row.
    int32_t stage = ConfigData::Instance().stageDatas.First().second.stageID;
    PrefsDataManager::Instance().StageRewardState.Set(std::to_string(stage), 2);
    EXPECT_TRUE(Static().CanShow(StaticRedDots::等级奖励));
    // State 2 lights the dot; state 3 and a stage without a stored state leave it off.
    PrefsDataManager::Instance().StageRewardState.Set(std::to_string(stage), 3);
    EXPECT_FALSE(Static().CanShow(StaticRedDots::等级奖励));
    EXPECT_FALSE(Static().CanShow(StaticRedDots::主界面宝箱));
}

TEST_F(RedDotTest, TheHeroTabWaitsUntilTheCurrentLevelIsAboveTheHeroUnlockLevel) {
    // The fixture opens heroes after level 2 (general setting 24).
    auto& heroes = HeroDataManager::Instance();
    const std::string hero = ItemMapper::GetItemId(heroes.GetAllHeros().at(0));
    heroes.ObtainChip(hero, 100000);
    // The hero's own dot must be lit first; the tab's results below then depend on the level
    // alone.
    ASSERT_TRUE(Dynamic().CanShow(hero));
    struct Case {
        int32_t level;
        bool shown;
    };
    // Level 2 is the boundary: 2 is not above the unlock level 2, so the tab stays dark until 3.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        PrefsDataManager::Instance().Level.Set(c.level);
        EXPECT_EQ(Static().CanShow(StaticRedDots::英雄), c.shown) << c.level;
    }
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

}  // namespace
