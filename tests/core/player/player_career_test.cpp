// A scripted career on the fixture data: wins, stages and arenas, gold, level-ups onto a breakthrough gate across a
// restart, star-ups and unlocks by fragments, with the persisted entries read straight from the store.
#include "core/player/player_assets_manager.h"
#include "core/framework/time_utils.h"
#include "support/player_test_support.h"

namespace {

using playertest::PlayerTest;
using Strings = std::vector<std::string>;

// Currency is built from a number, while GetFinancial takes the enum itself.
constexpr int32_t kGold = static_cast<int32_t>(CurrencyId::Gold);
// These ids also end the store keys, as in SoldierLevel_10000, and begin the countdown keys, as in
// 10000_3.
const std::string kInfantry = "10000";
const std::string kArcher = "10001";

class CareerTest : public PlayerTest {};

TEST_F(CareerTest, AFreshStoreReadsTheDefaults) {
    auto& prefs = Prefs();
    EXPECT_EQ(prefs.Level.Get(), 1);
    EXPECT_EQ(prefs.Stage.Get(), 1);
    EXPECT_EQ(prefs.Hero.Get(), -1);
    // Text entries read as optionals: the arena has a default, whereas the map to announce has
    // none and reads as empty.
    EXPECT_EQ(prefs.Arena.Get(), std::optional<std::string>("1000"));
    EXPECT_EQ(prefs.GetStageProgress(), 0);
    EXPECT_EQ(prefs.AutoOpenMainMenu.Get(), -1);
    EXPECT_EQ(prefs.ShowArenaMapUnlock.Get(), std::nullopt);
    EXPECT_EQ(prefs.StopTime.Get(), std::optional<std::string>("1970-01-01 00:00:00"));
    EXPECT_EQ(Soldiers().GetFormationSoldiers(), std::vector<DrawItem>{DrawItem::Infantry});
    EXPECT_EQ(Heroes().GetFormationHero(), HeroItem::None);
    EXPECT_EQ(Soldiers().GetSoldierLevel(DrawItem::Infantry), 1);
    EXPECT_EQ(Soldiers().GetSoldierStarLevel(DrawItem::Infantry), 1);
    // The first soldier already stands in the formation here but stays locked until a run starts.
    EXPECT_FALSE(Soldiers().IsSoldierUnlocked(DrawItem::Infantry));
    // Getters must not store their defaults, so the store is still empty after all the reads
    // above.
    EXPECT_EQ(store_->size(), 0u) << "reading defaults writes nothing";

    StartRun();
    EXPECT_TRUE(Soldiers().IsSoldierUnlocked(DrawItem::Infantry));
    EXPECT_EQ(store_->GetInt("SoldierUnlockPercentage_10000"), 1);
    EXPECT_EQ(TakeEvents(), Strings{"有单位解锁了 10000"});
    // Every start unlocks the first soldier again, and says so again.
    Restart();
    // Reading the events also empties the list, so this single entry comes from the restart alone.
    EXPECT_EQ(TakeEvents(), Strings{"有单位解锁了 10000"});
}

TEST_F(CareerTest, WinsAdvanceLevelStageArenaAndBoxes) {
    StartRun();
    // Drops the unlock event that each start sends, so the lists below hold only what the wins
    // cause.
    TakeEvents();
    auto& prefs = Prefs();

    prefs.UpLevel();  // level 1: 50 experience of 100, 40 box points
    EXPECT_EQ(store_->GetInt("Level"), 2);
    // The new level must reach the scene data as well as the store.
    EXPECT_EQ(SceneDataHolder::GetInt("Level", 0), 2);
    EXPECT_EQ(store_->GetInt("StageProgress"), 50);
    EXPECT_EQ(TakeEvents(), Strings{"LevelUpdated 2"});
    ASSERT_EQ(MainBoxManager::Instance().GetMainBox().size(), 1u);
    EXPECT_EQ(MainBoxManager::Instance().GetMainBox()[0]->grade, 40);

    // 50 + 60 = 110 passes the 100 needed, and the 10 left over carry into stage 2.
    prefs.UpLevel();  // level 2: 60 more, 110 > 100: stage 2, arena 1001
    EXPECT_EQ(store_->GetInt("Stage"), 2);
    EXPECT_EQ(store_->GetInt("StageProgress"), 10);
    EXPECT_EQ(store_->GetInt("StageRewardState_1"), 2);
    EXPECT_EQ(store_->GetInt("InkLevel"), 2);
    EXPECT_EQ(*store_->GetString("Arena"), "1001");
    EXPECT_EQ(*store_->GetString("ShowArenaMapUnlock"), "1001");
    EXPECT_EQ(prefs.GetCurrentArenaLevelNo(), 2);
    EXPECT_EQ(prefs.GetCurrentArenaMapItemId(), "1001");
    EXPECT_TRUE(prefs.ArenaIsUnlock("1001"));
    // The order is part of the contract: listeners hear of the map first, then the stage, and the
    // level last.
    EXPECT_EQ(TakeEvents(), (Strings{"ChangeMap", "StageUpdated 2", "LevelUpdated 3"}));

    prefs.UpLevel();  // level 3: 80 more; the last stage keeps its experience
    EXPECT_EQ(store_->GetInt("Stage"), 2);
    EXPECT_EQ(store_->GetInt("StageProgress"), 90);
    EXPECT_EQ(TakeEvents(), Strings{"LevelUpdated 4"});
    // 40 + 40 + 60 points: the first box is full (100) and counting down, the second holds 40.
    auto& boxes = MainBoxManager::Instance().GetMainBox();
    // 140 points in all: 100 fill the first box and the remaining 40 open a second one, so no
    // points are lost at the boundary.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->state, MainBoxState::Timing);
    // A full box counts down in the shared timer manager under the key that Id builds from it.
    EXPECT_FLOAT_EQ(Timers().GetTiming(MainBoxManager::Id(*boxes[0])), 600.0f);
    EXPECT_EQ(boxes[1]->grade, 40);
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), 0);

    // Beyond the level table the last row is played again.
    qf::ScopedLogCapture log;
    prefs.UpLevel();
    EXPECT_TRUE(log->Contains("没有配置为4的关卡，返回最后一关"));
    EXPECT_EQ(store_->GetInt("Level"), 5);
    // The last row's 80 are added again: 90 + 80 = 170. That is more than the 100 which ended
    // stage 1, yet nothing is taken off.
    EXPECT_EQ(store_->GetInt("StageProgress"), 170);
}

TEST_F(CareerTest, LevelUpsArePaidAndWaitAtTheGateAcrossARestart) {
    StartRun();
    auto& soldiers = Soldiers();
    auto& wallet = PlayerAssetsManager::Instance();

    EXPECT_EQ(soldiers.LevelUp(DrawItem::Infantry), UpResult::MoneyNotEnough);
    EXPECT_EQ(soldiers.GetSoldierLevel(DrawItem::Infantry), 1);
    // A refused payment must not even create the wallet entry.
    EXPECT_FALSE(store_->HasKey("Currency:0"));

    wallet.ChangeFinancial(Currency{kGold, 250}, "GM");
    std::vector<std::string> spent;
    // Added after the first 250 gold, so that gift is missing from the list below. The lambda
    // holds a reference to the local list, which is why it is removed again before the test ends.
    auto token = wallet.AssetEvent.Add([&](const Currency& c, const std::string& reason) {
        spent.push_back(std::to_string(c.amount) + " " + reason);
    });
    TakeEvents();
    EXPECT_EQ(soldiers.LevelUp(DrawItem::Infantry), UpResult::Success);  // 100 gold
    // 250 - 100 leaves 150, too little for the 200 of the next step.
    EXPECT_EQ(store_->GetInt("SoldierLevel_10000"), 2);
    EXPECT_EQ(TakeEvents(), Strings{"士兵升级了 10000 0"});
    // Level 3 is a gate: 200 gold are refused with 150 left, and no countdown starts.
    EXPECT_EQ(soldiers.LevelUp(DrawItem::Infantry), UpResult::MoneyNotEnough);
    // The countdown key is the soldier's id and the gate level; -1 here means that no such timer
    // exists.
    EXPECT_EQ(Timers().GetTiming("10000_3"), -1.0f);
    EXPECT_TRUE(TakeEvents().empty());

    wallet.ChangeFinancial(Currency{kGold, 50}, "GM");
    EXPECT_EQ(soldiers.LevelUp(DrawItem::Infantry), UpResult::Success);
    EXPECT_EQ(wallet.GetFinancial(CurrencyId::Gold), 0);
    EXPECT_EQ(spent, (Strings{"-100 升级", "50 GM", "-200 升级"}));
    wallet.AssetEvent.Remove(token);
    EXPECT_EQ(soldiers.GetSoldierLevel(DrawItem::Infantry), 3);
    float left = 0;
    // Landing on level 3 starts the gate's countdown of 60 s in the same call that takes the
    // payment.
    EXPECT_TRUE(soldiers.TryGetBreakThroughRemainingTime(kInfantry, left));
    EXPECT_FLOAT_EQ(left, 60.0f);

    // Killed 20 s later without losing focus: the countdown was saved when it started.
    clock_->Advance(20);
    Restart();
    EXPECT_TRUE(soldiers.TryGetBreakThroughRemainingTime(kInfantry, left));
    // 60 - 20 = 40: the time away counts against the gate as for any other countdown.
    EXPECT_FLOAT_EQ(left, 40.0f);
    // At the top level the step is refused without payment.
    wallet.ChangeFinancial(Currency{kGold, 1000}, "GM");
    EXPECT_TRUE(soldiers.IsTopLevel(kInfantry));
    EXPECT_EQ(soldiers.LevelUp(DrawItem::Infantry), UpResult::MoneyNotEnough);
    EXPECT_EQ(wallet.GetFinancial(CurrencyId::Gold), 1000);
    EXPECT_EQ(soldiers.GetCostLevelUp(kInfantry), 300) << "the current row still answers";

    EXPECT_EQ(soldiers.GetAttack(kInfantry), 14);
    TakeEvents();
    // The breakthrough goes through with 40 s still on the countdown. It stores a record for this
    // gate and removes the timer, and from then on the gate no longer counts as waiting.
    EXPECT_TRUE(soldiers.BreakThrough(kInfantry));
    EXPECT_EQ(TakeEvents(), Strings{"BreakThrough 10000"});
    EXPECT_EQ(store_->GetInt("CombatUnitDataManager.breakThroughRecord_10000_3"), 1);
    EXPECT_EQ(Timers().GetTiming("10000_3"), -1.0f);
    EXPECT_FALSE(soldiers.TryGetBreakThroughRemainingTime(kInfantry, left));
    // When no gate is waiting, the out parameter is set to 0 and does not keep its earlier 40.
    EXPECT_EQ(left, 0.0f);
    // The gate's flat promotion now applies: ceil(5 + 1 x 14), ceil(20 + 1 x 140).
    EXPECT_EQ(soldiers.GetAttack(kInfantry), 19);
    EXPECT_EQ(soldiers.GetHp(kInfantry), 160);
    // Fighting capacity is four times attack plus health: 4 x 19 + 160 = 236.
    EXPECT_EQ(soldiers.GetFightingCapacity(DrawItem::Infantry), 4 * 19 + 160);

    qf::ScopedLogCapture log;
    // With the record stored there is no gate left to pass, so a second try returns false and logs
    // an error.
    EXPECT_FALSE(soldiers.BreakThrough(kInfantry));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "对象无需突破，请检查突破限制条件"));
}

TEST_F(CareerTest, AGateWhoseCountdownRanOutWhileAwayCanBePassed) {
    StartRun();
    // 300 gold pay exactly for both steps, 100 and 200, and so bring the soldier to the gate at
    // level 3.
    PlayerAssetsManager::Instance().ChangeFinancial(Currency{kGold, 300}, "GM");
    Soldiers().LevelUp(DrawItem::Infantry);
    Soldiers().LevelUp(DrawItem::Infantry);
    clock_->Advance(3600);
    Restart();
    float left = 0;
    // True means that a gate is waiting, not that time is left: the finished countdown still
    // answers, with -1. Shown as text without a check, that value becomes 00:-01.
    EXPECT_TRUE(Soldiers().TryGetBreakThroughRemainingTime(kInfantry, left));
    EXPECT_EQ(left, -1.0f);
    EXPECT_EQ(TimeUtils::TimeToDisplayString(static_cast<int32_t>(left), 0), "00:-01");
    EXPECT_TRUE(Soldiers().BreakThrough(kInfantry));
}

TEST_F(CareerTest, StarUpsAndUnlocksSpendFragments) {
    StartRun();
    auto& soldiers = Soldiers();
    int32_t count = 0;
    int32_t need = 0;

    // One fragment short of the price of 10, so the first try is refused and the next fragment
    // tips it.
    soldiers.ObtainChip(kInfantry, 9);
    EXPECT_EQ(soldiers.SoldierStarLevelUp(DrawItem::Infantry), UpResult::MoneyNotEnough);
    soldiers.ObtainChip(kInfantry, 1);
    TakeEvents();
    EXPECT_EQ(soldiers.SoldierStarLevelUp(DrawItem::Infantry), UpResult::Success);
    // The last number of the level event tells the kinds apart: 1 for a star-up, 0 for the gold
    // level-up. The fragments are reported before the star.
    EXPECT_EQ(TakeEvents(), (Strings{"英雄碎片改变 10000", "士兵升级了 10000 1", "消耗了物品 10000 10 升星"}));
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 0);
    EXPECT_EQ(store_->GetInt("SoldierStarLevel_10000"), 2);
    // Star 2 is the top of the star table: refused however many fragments are held; the current price still shows.
    soldiers.ObtainChip(kInfantry, 9999);
    EXPECT_TRUE(soldiers.IsTopStar(kInfantry));
    EXPECT_EQ(soldiers.SoldierStarLevelUp(DrawItem::Infantry), UpResult::MoneyNotEnough);
    // The price shown at the top star is 10000, one more than the 9999 fragments a soldier can
    // hold.
    soldiers.GetSoldierChipCountNeedRatio(DrawItem::Infantry, count, need);
    EXPECT_EQ(count, 9999);
    EXPECT_EQ(need, 10000);
    EXPECT_EQ(soldiers.GetSoldierStarLevel(DrawItem::Infantry), 2);
    // Star 2 multiplies attack by 1.1: ceil(1.1 x 10) at level 1.
    EXPECT_EQ(soldiers.GetAttack(kInfantry), 11);

    // Archer is locked: the need is its unlock price, 20.
    EXPECT_FALSE(soldiers.IsSoldierUnlocked(DrawItem::Archer));
    soldiers.ObtainChip(kArcher, 19);
    soldiers.GetSoldierChipCountNeedRatio(DrawItem::Archer, count, need);
    EXPECT_EQ(need, 20);
    EXPECT_FALSE(soldiers.UnlockSoldierOfChip(DrawItem::Archer));
    // 19 + 6 = 25 fragments; the unlock takes 20 and leaves 5.
    soldiers.ObtainChip(kArcher, 6);
    TakeEvents();
    EXPECT_TRUE(soldiers.UnlockSoldierOfChip(DrawItem::Archer));
    // Here the unlock is reported before the fragments, the reverse of the order in a star-up.
    EXPECT_EQ(TakeEvents(), (Strings{"有单位解锁了 10001", "英雄碎片改变 10001"}));
    EXPECT_EQ(store_->GetInt("SoldierChip_10001"), 5);
    EXPECT_EQ(soldiers.GetUnlockSoldiers(), (std::vector<DrawItem>{DrawItem::Infantry, DrawItem::Archer}));
    soldiers.GetSoldierChipCountNeedRatio(DrawItem::Archer, count, need);
    EXPECT_EQ(need, 10) << "unlocked: the star-up price";
}

TEST_F(CareerTest, FragmentsStayWithinZeroTo9999) {
    auto& soldiers = Soldiers();
    soldiers.ObtainChip(kInfantry, 30);
    // 30 - 50 stops at 0; spending more than is held does not leave a debt.
    soldiers.ObtainChip(kInfantry, -50);
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 0);
    soldiers.ObtainChip(kInfantry, 9989);
    // 9989 + 20 = 10009, cut to 9999.
    soldiers.ObtainChip(kInfantry, 20);
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 9999);
    // 9999 plus the largest int32_t does not fit in 32 bits, so a sum that wrapped would turn
    // negative and end at 0. The smallest value checks the other end.
    soldiers.ObtainChip(kInfantry, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 9999);
    soldiers.ObtainChip(kInfantry, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 0);
    Heroes().ObtainHeroChip(HeroItem::Brannoc, 12);
    // Heroes keep their fragments under the same key prefix as soldiers; only the id sets them
    // apart.
    EXPECT_EQ(store_->GetInt("SoldierChip_20000"), 12);
}

TEST_F(CareerTest, HeroesArePricedFromTheirOwnTable) {
    StartRun();
    auto& heroes = Heroes();
    auto& wallet = PlayerAssetsManager::Instance();
    wallet.ChangeFinancial(Currency{kGold, 1000}, "GM");
    EXPECT_EQ(heroes.GetCostHeroLevelUp(HeroItem::Brannoc), 300);
    // Brannoc can be levelled although he is still locked, as the list of locked heroes further
    // down shows.
    EXPECT_EQ(heroes.HeroLevelUp(HeroItem::Brannoc), UpResult::Success);
    EXPECT_EQ(wallet.GetFinancial(CurrencyId::Gold), 700);
    EXPECT_EQ(heroes.GetHeroLevel(HeroItem::Brannoc), 2);
    EXPECT_EQ(heroes.GetAttack("20000"), 50);
    // Same formula as for soldiers: 4 x 50 + 450 = 650.
    EXPECT_EQ(heroes.GetFightingCapacity(HeroItem::Brannoc), 4 * 50 + 450);

    heroes.SetFormationHero(HeroItem::Ostrel);
    // The formation stores the hero's number, 1 for Ostrel, while -1 stands for no hero.
    EXPECT_EQ(store_->GetInt("Hero"), 1);
    EXPECT_EQ(heroes.GetFormationHero(), HeroItem::Ostrel);
    EXPECT_EQ(heroes.GetAllHeros(), (std::vector<HeroItem>{HeroItem::Brannoc, HeroItem::Ostrel}));
    EXPECT_EQ(heroes.GetLockHeros(), (std::vector<HeroItem>{HeroItem::Brannoc, HeroItem::Ostrel}));
    // The switch makes all heroes count as unlocked without spending a fragment, so the two lists
    // swap their contents.
    GM::Instance().Enabled = true;
    EXPECT_EQ(heroes.GetUnlockHeros(), (std::vector<HeroItem>{HeroItem::Brannoc, HeroItem::Ostrel}));
    EXPECT_TRUE(heroes.GetLockHeros().empty());
}

}  // namespace
