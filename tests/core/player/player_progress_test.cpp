// The player-progress store on its own: stored keys and encodings, stage-ups, formation, unlock flags and arenas.
#include "engine/base/errors.h"
#include "support/player_test_support.h"

namespace {

using playertest::PlayerTest;
using Strings = std::vector<std::string>;

class ProgressTest : public PlayerTest {};

// An unlock is a write of exactly 1. Writing 1 twice announces twice, even though the second write
// changes nothing, while writing 0 or 2 raises no event of this kind and leaves the item locked.
TEST_F(ProgressTest, UnlockFlagsAnnounceEveryUnlock) {
    auto& prefs = Prefs();
    prefs.SetUnlockPercentage("10001", 1);
    prefs.SetUnlockPercentage("10001", 1);
    prefs.SetUnlockPercentage("10001", 0);
    EXPECT_EQ(TakeEvents(), (Strings{"有单位解锁了 10001", "有单位解锁了 10001"}));
    EXPECT_FALSE(prefs.IsItemUnlocked("10001"));
    // The fallback of -5 tells a stored 0 apart from a key that is absent.
    EXPECT_EQ(store_->GetInt("SoldierUnlockPercentage_10001", -5), 0);
    prefs.SetUnlockPercentage("10001", 2);
    EXPECT_FALSE(prefs.IsItemUnlocked("10001")) << "only 1 unlocks";

    // GM mode overrides the stored flags: 10001 still holds 2 here and yet counts as unlocked, and
    // so does an id that is in no table.
    GM::Instance().Enabled = true;
    EXPECT_TRUE(prefs.IsItemUnlocked("10001"));
    EXPECT_TRUE(prefs.IsItemUnlocked("no such item"));
    int32_t count = 0;
    int32_t need = 0;
    Soldiers().GetSoldierChipCountNeedRatio(DrawItem::Archer, count, need);
    EXPECT_EQ(need, 10) << "in GM mode a locked unit shows its star-up price";
}

TEST_F(ProgressTest, FormationIsStoredAsGiven) {
    auto& soldiers = Soldiers();
    // Order and duplicates survive the round trip. Each unit is stored as its enum number, so
    // Catapult, Archer, Catapult becomes [3,1,3]; renumbering the enum would change what existing
    // saves mean.
    soldiers.SetFormationSoldiers({DrawItem::Catapult, DrawItem::Archer, DrawItem::Catapult});
    EXPECT_EQ(*store_->GetString("Formation"), "[3,1,3]");
    EXPECT_EQ(soldiers.GetFormationSoldiers(),
              (std::vector<DrawItem>{DrawItem::Catapult, DrawItem::Archer, DrawItem::Catapult}));
    // An empty formation is a valid value, stored as an empty array and announced like any other,
    // which is why two events are expected below.
    soldiers.SetFormationSoldiers({});
    EXPECT_EQ(*store_->GetString("Formation"), "[]");
    EXPECT_TRUE(soldiers.GetFormationSoldiers().empty());
    EXPECT_EQ(TakeEvents(), (Strings{"上阵士兵改变了", "上阵士兵改变了"}));
    // A JSON null reads as an empty formation and does not take the fallback path of the next
    // test.
    store_->SetString("Formation", "null");
    EXPECT_TRUE(soldiers.GetFormationSoldiers().empty());
}

TEST_F(ProgressTest, AnUnreadableFormationFallsBackToTheDefault) {
    // Five ways to be unreadable: a cut-off array, an object, a fraction, a name in place of a
    // number, and 4294967296, which is 2^32 and would turn into 0 if it were simply cut to 32
    // bits.
    for (const char* text : {"[0,", "{}", "[1.5]", R"(["Archer"])", "[4294967296]"}) {
        store_->SetString("Formation", text);
        // A new capture for each text, so the error must come from this pass and not from an
        // earlier one.
        qf::ScopedLogCapture log;
        EXPECT_EQ(Prefs().GetFormationSoldiers(), std::vector<DrawItem>{DrawItem::Infantry}) << text;
        EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "Formation: stored value unreadable, reset to default"));
        // The bad text is moved aside under a second key before the original key is dropped, so
        // the player's data can still be inspected after the reset.
        EXPECT_EQ(*store_->GetString("Formation.corrupt"), text);
        EXPECT_FALSE(store_->HasKey("Formation"));
    }
}

TEST_F(ProgressTest, TheDeployedHero) {
    auto& prefs = Prefs();
    // The hero is stored as its enum number, 2 for Tavish, whereas its level is kept under the
    // item id 20002. GetFormationHeroLevel has to go from the one to the other.
    prefs.SetFormationHero(static_cast<int32_t>(HeroItem::Tavish));
    EXPECT_EQ(store_->GetInt("Hero"), 2);
    EXPECT_EQ(TakeEvents(), Strings{"上阵英雄改变了"});
    prefs.SetItemLevel("20002", 4);
    EXPECT_EQ(prefs.GetFormationHeroLevel(), 4);
}

TEST_F(ProgressTest, LevelsAndAttributeUpgrades) {
    auto& prefs = Prefs();
    prefs.SetLevel(9);
    EXPECT_EQ(store_->GetInt("Level"), 9);
    EXPECT_EQ(TakeEvents(), Strings{"LevelUpdated 9"});
    // The three upgrade levels start at 1, so one step gives 2 and two steps give 3. Unlike
    // SetLevel they are silent.
    prefs.UpAttackLevel();
    prefs.UpDefenseLevel();
    prefs.UpDefenseLevel();
    prefs.UpInkLevel();
    EXPECT_EQ(store_->GetInt("AttackLevel"), 2);
    // The stored key is spelled with a c although the method is spelled with an s. Existing saves
    // depend on the stored spelling.
    EXPECT_EQ(store_->GetInt("DefenceLevel"), 3);
    EXPECT_EQ(store_->GetInt("InkLevel"), 2);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ProgressTest, UpLevelPastTheTableOrdersItsEffects) {
    auto& prefs = Prefs();
    prefs.Level.Set(5);
    prefs.StageProgress.Set(30);
    // The 30 already held plus 80 makes 110; the stage-up takes 100 and leaves the 10 checked at
    // the end.
    prefs.UpLevel();  // the last row: 80 experience
    EXPECT_EQ(store_->GetInt("Level"), 6);
    // The new level is also copied to the scene data, so both places must agree.
    EXPECT_EQ(SceneDataHolder::GetInt("Level", 0), 6);
    // The stage-up runs to its end before the level is announced, so a listener of LevelUpdated
    // already finds the new stage and map.
    EXPECT_EQ(TakeEvents(), (Strings{"ChangeMap", "StageUpdated 2", "LevelUpdated 6"}));
    EXPECT_EQ(store_->GetInt("StageProgress"), 10);
}

TEST_F(ProgressTest, UnlockPercentageOfACondition) {
    // Condition 101 is half met by a value of 1 for unit 10000, and condition 102 gains nothing
    // from it. A condition id without a row throws instead of counting as 0.
    Prefs().UnlockValue.Set("10000", 1);
    EXPECT_FLOAT_EQ(Prefs().GetUnlockPercentage("101"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs().GetUnlockPercentage("102"), 0.0f);
    EXPECT_THROW(Prefs().GetUnlockPercentage("999"), qf::KeyNotFoundError);
}

// Fixture with a short stage table, so that the sums in the tests can be done by hand.
class StageTest : public PlayerTest {
protected:
    void SetUp() override {
        // Stage 4 is the last row, and its small price of 10 shows that running out of rows, not
        // lack of experience, ends the climb.
        data_copy_.Table("等级表", R"({
            "1": {"id": "1", "stageID": 1, "stageEXP": 100},
            "2": {"id": "2", "stageID": 2, "stageEXP": 50},
            "3": {"id": "3", "stageID": 3, "stageEXP": 50},
            "4": {"id": "4", "stageID": 4, "stageEXP": 10}})");
        // Stages 1 to 3 have a map each and stage 4 has none, so reaching stage 4 must leave the
        // arena alone.
        data_copy_.Table("地图表", R"({
            "1000": {"id": "1000", "item_Id": "1000", "levelNo": 1, "stageID": "1"},
            "1001": {"id": "1001", "item_Id": "1001", "levelNo": 2, "stageID": "2"},
            "1002": {"id": "1002", "item_Id": "1002", "levelNo": 3, "stageID": "3"}})");
        UseData(data_copy_.Root());
    }
    DataCopy data_copy_;
};

TEST_F(StageTest, ExactlyTheStageExperienceIsNotEnough) {
    auto& prefs = Prefs();
    // The comparison is strict: 100 against a price of 100 stays on stage 1 with the progress
    // kept. One more point makes 101, which pays the 100 and carries 1 over.
    EXPECT_FALSE(prefs.ObtainStageExperience(100));
    EXPECT_EQ(prefs.Stage.Get(), 1);
    EXPECT_EQ(store_->GetInt("StageProgress"), 100);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(prefs.ObtainStageExperience(1));
    EXPECT_EQ(store_->GetInt("Stage"), 2);
    EXPECT_EQ(store_->GetInt("StageProgress"), 1);
    // The reward state is set for the stage just left, not for the one reached.
    EXPECT_EQ(store_->GetInt("StageRewardState_1"), 2);
    EXPECT_EQ(store_->GetInt("InkLevel"), 2);
    EXPECT_EQ(*store_->GetString("Arena"), "1001");
    EXPECT_EQ(TakeEvents(), (Strings{"ChangeMap", "StageUpdated 2"}));
    EXPECT_EQ(prefs.GetStage()->stageID, 2);
}

TEST_F(StageTest, ExperienceWorthTwoStagesRaisesTwoStageUps) {
    auto& prefs = Prefs();
    // This pays 100 for stage 1 and leaves 1 on stage 2, which is why the next call starts from 1
    // + 100 = 101.
    prefs.ObtainStageExperience(101);
    TakeEvents();
    EXPECT_TRUE(prefs.ObtainStageExperience(100));  // 101 > 50, then 51 > 50, then 1 <= 10
    EXPECT_EQ(store_->GetInt("Stage"), 4);
    EXPECT_EQ(store_->GetInt("StageProgress"), 1);
    EXPECT_EQ(store_->GetInt("StageRewardState_2"), 2);
    EXPECT_EQ(store_->GetInt("StageRewardState_3"), 2);
    // Stage 4 has been reached but not left, so its reward is still untouched.
    EXPECT_EQ(store_->GetInt("StageRewardState_4"), 0);
    // Ink started at 1 and rose once for each of the three stage-ups.
    EXPECT_EQ(store_->GetInt("InkLevel"), 4);
    EXPECT_EQ(*store_->GetString("Arena"), "1002");
    EXPECT_EQ(*store_->GetString("ShowArenaMapUnlock"), "1002");
    // One ChangeMap for two stage-ups: stage 3 brings map 1002, and stage 4 has no map to change
    // to.
    EXPECT_EQ(TakeEvents(), (Strings{"ChangeMap", "StageUpdated 3", "StageUpdated 4"}));
    EXPECT_TRUE(prefs.ArenaIsUnlock("1002"));
}

TEST_F(StageTest, TheLastStageKeepsItsExperience) {
    auto& prefs = Prefs();
    prefs.Stage.Set(4);
    // 1000 is far above the price of 10, but there is no stage 5 to move to. The experience is
    // kept and goes on adding up, to 1005 after the next call.
    EXPECT_FALSE(prefs.ObtainStageExperience(1000));
    EXPECT_EQ(store_->GetInt("Stage"), 4);
    EXPECT_EQ(store_->GetInt("StageProgress"), 1000);
    EXPECT_FALSE(prefs.ObtainStageExperience(5));
    EXPECT_EQ(store_->GetInt("StageProgress"), 1005);
    EXPECT_TRUE(TakeEvents().empty());
    // A stage without a row at all stops the same way.
    prefs.Stage.Set(9);
    EXPECT_FALSE(prefs.ObtainStageExperience(1));
    EXPECT_EQ(prefs.GetStage(), nullptr);
}

}  // namespace
