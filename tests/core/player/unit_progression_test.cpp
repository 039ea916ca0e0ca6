// Stat formulas, breakthrough promotions, enemy scaling and the soldier and hero faces, on tables shaped to show
// each rule.
#include "core/player/player_assets_manager.h"
#include "engine/base/errors.h"
#include "support/player_test_support.h"

namespace {

using playertest::PlayerTest;
using Strings = std::vector<std::string>;

const std::string kInfantry = "10000";
const std::string kCalvary = "10002";
const std::string kBrannoc = "20000";
const std::string kOstrel = "20001";

// Fixture whose tables hold deliberate duplicates and gaps. Several tests depend on the exact
// rows, so a changed number here shifts expectations further down.
class ProgressionTest : public PlayerTest {
protected:
    void SetUp() override {
        // Unit 10002 has odd stats of 41 and 45 so that scaling by half lands on .5. It has no row
        // for level 2 and two rows for level 3, for the lookups that must fail. Row 5 gives a hero
        // id soldier values of 1, which would show up at once if the hero code read this table.
        data_.Table("升级消耗表", R"({
            "1": {"id": "1", "level": 1, "item_id": "10000", "att": 10, "hp": 100, "goldCost": 100, "inkCost": 5},
            "2": {"id": "2", "level": 2, "item_id": "10000", "att": 12, "hp": 120, "goldCost": 200, "inkCost": 5.5},
            "3": {"id": "3", "level": 1, "item_id": "10001", "att": 8, "hp": 80, "goldCost": 150, "inkCost": 8.5},
            "4": {"id": "4", "level": 1, "item_id": "10002", "att": 41, "hp": 45, "goldCost": 200, "inkCost": 12},
            "5": {"id": "5", "level": 1, "item_id": "20000", "att": 1, "hp": 1, "goldCost": 1, "inkCost": 1},
            "6": {"id": "6", "level": 3, "item_id": "10002", "att": 1, "hp": 1, "goldCost": 1, "inkCost": 1},
            "7": {"id": "7", "level": 3, "item_id": "10002", "att": 2, "hp": 2, "goldCost": 2, "inkCost": 2}})");
        // enemyMod is a percentage picked by the player's level. Level 7 appears twice to make
        // that lookup ambiguous, and the last row, at 50, serves levels past the table.
        data_.Table("关卡表", R"({
            "1": {"id": "1", "level": 1, "enemyMod": 100},
            "2": {"id": "2", "level": 2, "enemyMod": 150},
            "3": {"id": "3", "level": 3, "enemyMod": 50},
            "4": {"id": "4", "level": 7, "enemyMod": 100},
            "5": {"id": "5", "level": 7, "enemyMod": 50}})");
        // Two rows share level 10 for unit 10000, with clearly different numbers, so a test can
        // tell which of them was used.
        data_.Table("广告突破表", R"({
            "1": {"id": "1", "level": 10, "target": "10000", "ADTime": 30, "attPromotion": 5, "hpPromotion": 50},
            "2": {"id": "2", "level": 10, "target": "10000", "ADTime": 99, "attPromotion": 100, "hpPromotion": 100},
            "3": {"id": "3", "level": 20, "target": "10000", "ADTime": 30, "attPromotion": 9, "hpPromotion": 90},
            "4": {"id": "4", "level": 1, "target": "20000", "ADTime": 30, "attPromotion": 7, "hpPromotion": 3}})");
        // Promotions here are percentages that multiply the base stat, unlike those of the gates
        // above, which are added as they are.
        data_.Table("升星表", R"({
            "1": {"id": "1", "starLevel": 1, "target": "10000", "fragment": 10},
            "2": {"id": "2", "starLevel": 2, "target": "10000", "fragment": 20, "attPromotion": 10, "hpPromotion": 20},
            "3": {"id": "3", "starLevel": 1, "target": "20000", "fragment": 10, "activeSkill1": "2"},
            "4": {"id": "4", "starLevel": 3, "target": "20000", "fragment": 10, "attPromotion": 25, "hpPromotion": 25},
            "5": {"id": "5", "starLevel": 1, "target": "20001", "fragment": 10, "passiveSkill": "1",
                  "activeSkill1": "", "activeSkill2": "4"},
            "6": {"id": "6", "starLevel": 2, "target": "20001", "fragment": 10, "activeSkill1": "nope"}})");
        data_.Table("英雄表", R"({
            "20000": {"heroID": "20000", "enable": 1},
            "20001": {"heroID": "20001", "enable": 0}})");
        UseData(data_.Root());
    }
    // Writes the passed-gate record straight into the store, so a test can open a gate without
    // going through the game flow. The key must match the one the production code reads.
    void PassGate(const std::string& id, int32_t level) {
        store_->SetInt("CombatUnitDataManager.breakThroughRecord_" + id + "_" + std::to_string(level), 1);
    }
    DataCopy data_;
};

TEST_F(ProgressionTest, EnemyScalingRoundsHalvesToEven) {
    struct Case {
        int32_t persistedLevel;
        const char* what;
        int64_t expected;
    };
    // The two cases at level 3 are the telling ones: rounding halves up would give 23 and 21 in
    // place of 22 and 20.
    const Case cases[] = {
        {1, "att", 41}, {2, "att", 62},  // 61.5 -> 62
        {3, "hp", 22},                   // 22.5 -> 22
        {3, "att", 20},                  // 20.5 -> 20
        {2, "hp", 68},                   // 67.5 -> 68
        {9, "att", 20},                  // past the table: the last row (50 %)
    };
    auto& soldiers = Soldiers();
    for (const auto& c : cases) {
        // Enemy scaling follows the player's stored level. The unit level passed to the getters
        // stays 1 throughout, so the base values stay 41 and 45.
        Prefs().Level.Set(c.persistedLevel);
        const int64_t value = std::string(c.what) == "att"
                                  ? soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Enemy, 1)
                                  : soldiers.GetBaseHp(kCalvary, CharacterGroupDict::Enemy, 1);
        EXPECT_EQ(value, c.expected) << "level " << c.persistedLevel << " " << c.what;
    }
    EXPECT_EQ(soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Player, 1), 41);
    Prefs().Level.Set(7);
    // Two rows for level 7 are an error, while a level beyond the table is not: level 9 above
    // quietly used the last row.
    EXPECT_THROW(soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Enemy, 1), qf::InvalidOperationError);
    EXPECT_EQ(soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Player, 1), 41) << "the player side is not scaled";
    // Base stats need exactly one row.
    EXPECT_THROW(soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Player, 3), qf::InvalidOperationError);
    // Level 2 has no row for this unit and level 3 has two; both miss the count of one and throw
    // the same error.
    EXPECT_THROW(soldiers.GetBaseAttack(kCalvary, CharacterGroupDict::Player, 2), qf::InvalidOperationError);
}

TEST_F(ProgressionTest, OnlyTheHighestPassedGateAdds) {
    auto& soldiers = Soldiers();
    // Level 25 is above both gates, yet nothing is added until a gate is also recorded as passed.
    Prefs().SetItemLevel(kInfantry, 25);
    EXPECT_EQ(soldiers.GetBreakthrough(kInfantry), nullptr);
    PassGate(kInfantry, 10);
    EXPECT_FLOAT_EQ(soldiers.GetBreakthroughAttackCoefficient(kInfantry), 5.0f) << "the first row at level 10";
    // The higher gate replaces the lower one: 9 is expected, not 5 + 9 = 14.
    PassGate(kInfantry, 20);
    EXPECT_FLOAT_EQ(soldiers.GetBreakthroughAttackCoefficient(kInfantry), 9.0f);
    EXPECT_FLOAT_EQ(soldiers.GetBreakthroughHpCoefficient(kInfantry), 90.0f);
    // The addition follows the player's own level and records whatever level, star and side are asked.
    EXPECT_EQ(soldiers.GetAttack(kInfantry, CharacterGroupDict::Player, 1, 1), 19);
    // 90 from the gate plus the base of 100. The enemy side receives the player's gate addition
    // too.
    EXPECT_EQ(soldiers.GetHp(kInfantry, CharacterGroupDict::Enemy, 1, 1), 190);
    // A star without a row multiplies by 1; star 2 by 1.1 and 1.2.
    EXPECT_EQ(soldiers.GetAttack(kInfantry, CharacterGroupDict::Player, 2, 7), 21);
    // Base attack 12 times 1.1 is 13.2, and 9 more is 22.2. The sum is rounded up once at the end.
    EXPECT_EQ(soldiers.GetAttack(kInfantry, CharacterGroupDict::Player, 2, 2), 23);  // ceil(9 + 13.2)
    EXPECT_EQ(soldiers.GetHp(kInfantry, CharacterGroupDict::Player, 2, 2), 234);     // ceil(90 + 144)
    // Fighting capacity is four times the attack plus the hp: 92 + 234 = 326.
    EXPECT_EQ(soldiers.GetFightingCapacity(kInfantry, 2, 2), 4 * 23 + 234);
    // Dropping to level 19 puts the gate at 20 out of reach again although its record is still
    // stored, so the gate at 10 applies once more.
    Prefs().SetItemLevel(kInfantry, 19);
    EXPECT_FLOAT_EQ(soldiers.GetBreakthroughAttackCoefficient(kInfantry), 5.0f);
}

TEST_F(ProgressionTest, TheFirstGateRowAtALevelWins) {
    const AdBreakthroughData* row = nullptr;
    // An ADTime of 30 identifies the first of the two rows at level 10; the second has 99.
    EXPECT_TRUE(Soldiers().NeedBreakThrough(kInfantry, 10, row));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ADTime, 30);
    PassGate(kInfantry, 10);
    EXPECT_FALSE(Soldiers().NeedBreakThrough(kInfantry, 10, row));
    EXPECT_NE(row, nullptr) << "the row is handed out either way";
    // No gate exists at level 11, and the row left over from the previous call is cleared, so a
    // caller cannot mistake it for a match.
    EXPECT_FALSE(Soldiers().NeedBreakThrough(kInfantry, 11, row));
    EXPECT_EQ(row, nullptr);
}

TEST_F(ProgressionTest, HeroStatsFollowTheFormulaOverTheHeroTable) {
    auto& heroes = Heroes();
    // Brannoc's gate sits at level 1 and adds 7 attack and 3 hp. Star 3 multiplies by 1.25.
    PassGate(kBrannoc, 1);
    // ceil(7 + 1.25 x 40).
    EXPECT_EQ(heroes.GetAttack(kBrannoc, CharacterGroupDict::Player, 1, 3), 57);
    Prefs().Level.Set(2);
    // 40 at 150 percent is 60. The next line does the same for a base hp of 450 at level 2, which
    // gives 675. The gate addition is not part of the base stats.
    EXPECT_EQ(heroes.GetBaseAttack(kBrannoc, CharacterGroupDict::Enemy, 1), 60);
    EXPECT_EQ(heroes.GetBaseHp(kBrannoc, CharacterGroupDict::Enemy, 2), 675);
    // Level prices come from the hero table even for an id with soldier rows.
    EXPECT_EQ(heroes.GetCostLevelUp(kBrannoc), 300);
    EXPECT_EQ(Soldiers().GetCostLevelUp(kBrannoc), 1);
    // Exactly the price of one level, so the purchase has to succeed and leave nothing.
    PlayerAssetsManager::Instance().ChangeFinancial(Currency{0, 300}, "GM");
    EXPECT_EQ(heroes.HeroLevelUp(HeroItem::Brannoc), UpResult::Success);
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold), 0);
    EXPECT_FALSE(heroes.IsTopLevel(kBrannoc));
    // The purchase above brought the hero to level 2, which is not yet the top; level 3 is.
    heroes.SetHeroLevel(HeroItem::Brannoc, 3);
    EXPECT_TRUE(heroes.IsTopLevel(kBrannoc));
}

TEST_F(ProgressionTest, HeroListsIgnoreTheEnabledFlag) {
    auto& heroes = Heroes();
    // Ostrel has enable 0 and is listed all the same, in contrast to the soldier lists below. Only
    // a hero without a row, such as Ysolde, is not found.
    EXPECT_EQ(heroes.GetAllHeros(), (std::vector<HeroItem>{HeroItem::Brannoc, HeroItem::Ostrel}));
    heroes.UnlockHeroOfChip(HeroItem::Ostrel);  // 0 of 30: refused
    Prefs().SetUnlockPercentage(kOstrel, 1);
    EXPECT_EQ(heroes.GetUnlockHeros(), std::vector<HeroItem>{HeroItem::Ostrel});
    EXPECT_EQ(heroes.GetLockHeros(), std::vector<HeroItem>{HeroItem::Brannoc});
    heroes.LockHero(HeroItem::Ostrel);
    EXPECT_FALSE(heroes.IsHeroUnlocked(HeroItem::Ostrel));
    // Locking changes the flag alone; the table row can still be looked up.
    EXPECT_NE(heroes.GetHeroUnitData(HeroItem::Ostrel), nullptr);
    EXPECT_EQ(heroes.GetHeroUnitData(HeroItem::Ysolde), nullptr);
}

TEST_F(ProgressionTest, SkillsOfAHeroByStar) {
    auto& heroes = Heroes();
    const auto skills = heroes.GetSkills(HeroItem::Ostrel, 1);
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].id, "1") << "the passive skill first";
    EXPECT_EQ(skills[1].id, "4");
    // Brannoc's row at star 1 names a single active skill and no passive one.
    EXPECT_EQ(heroes.GetSkills(HeroItem::Brannoc, 1).size(), 1u);
    // Two different failures: star 5 has no row at all, while star 2 has a row whose skill id is
    // in no skill table.
    EXPECT_THROW(heroes.GetSkills(HeroItem::Ostrel, 5), qf::InvalidOperationError);
    EXPECT_THROW(heroes.GetSkills(HeroItem::Ostrel, 2), qf::KeyNotFoundError);
}

TEST_F(ProgressionTest, SoldierListsHoldOnlyEnabledSoldiers) {
    auto& soldiers = Soldiers();
    EXPECT_EQ(soldiers.GetAllSoldiers(), (std::vector<DrawItem>{DrawItem::Infantry, DrawItem::Archer}));
    EXPECT_EQ(soldiers.GetLockSoldiers(), (std::vector<DrawItem>{DrawItem::Infantry, DrawItem::Archer}));
    EXPECT_TRUE(soldiers.GetUnlockSoldiers().empty());
    ASSERT_NE(soldiers.GetSoldierUnitData(DrawItem::Calvary), nullptr) << "a disabled row is still found";
    EXPECT_EQ(soldiers.GetSoldierUnitData(DrawItem::Rocket), nullptr);

    soldiers.UnlockSoldierOfChip(DrawItem::Infantry);  // 0 of 2: refused
    Prefs().SetUnlockPercentage(kInfantry, 1);
    // Drops the event of the line above, so the list below holds just what UnlockAllSoldiers
    // announces.
    TakeEvents();
    soldiers.UnlockAllSoldiers();
    // Infantry was unlocked already and is announced again. Calvary is disabled, so it is passed
    // over and stays locked.
    EXPECT_EQ(TakeEvents(), (Strings{"有单位解锁了 10000", "有单位解锁了 10001"}));
    EXPECT_FALSE(soldiers.IsSoldierUnlocked(DrawItem::Calvary));
    EXPECT_EQ(soldiers.GetUnlockSoldiers(), (std::vector<DrawItem>{DrawItem::Infantry, DrawItem::Archer}));
    // Locking is silent, as the empty event list at the end confirms.
    soldiers.Lock(kInfantry);
    EXPECT_EQ(soldiers.GetLockSoldiers(), std::vector<DrawItem>{DrawItem::Infantry});
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ProgressionTest, InkPricesByLevel) {
    auto& soldiers = Soldiers();
    EXPECT_FLOAT_EQ(soldiers.GetInkCost(DrawItem::Archer), 8.5f);
    EXPECT_FLOAT_EQ(soldiers.GetInkCost(2, DrawItem::Infantry), 5.5f);
    // Infantry has price rows for levels 1 and 2; asking beyond them throws and does not fall back
    // to the last row.
    EXPECT_THROW(soldiers.GetInkCost(4, DrawItem::Infantry), qf::Error);
}

TEST_F(ProgressionTest, StarUpPastTheTopIsRefusedAndChangesNothing) {
    auto& soldiers = Soldiers();
    Prefs().SetUnlockPercentage(kInfantry, 1);
    // The first star-up takes 10 of the 30 chips. The 20 left would cover the 20 of the star 2
    // row, so the second attempt is refused for being at the top and not for lack of chips.
    Prefs().SetChip(kInfantry, 30);
    EXPECT_FALSE(soldiers.IsTopStar(kInfantry));
    EXPECT_EQ(soldiers.StarLevelUp(kInfantry), UpResult::Success);
    TakeEvents();
    EXPECT_TRUE(soldiers.IsTopStar(kInfantry));
    // The top star is reported with the same result as a lack of chips. A caller that needs to
    // tell them apart has to ask IsTopStar first.
    EXPECT_EQ(soldiers.StarLevelUp(kInfantry), UpResult::MoneyNotEnough);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(store_->GetInt("SoldierChip_10000"), 20);
    EXPECT_EQ(store_->GetInt("SoldierStarLevel_10000"), 2);
    EXPECT_EQ(soldiers.GetCostStarUp(kInfantry), 20);
}

}  // namespace
