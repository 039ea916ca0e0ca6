/*
 * Checks the record that CombatDataManager keeps of a battle by broadcasting the game's events and
 * reading the result. event_GameSceneStart opens a record from the stored level, formation and
 * hero; event_CreateUnit and event_UseSkill then add to its counts, and event_BattleOver writes
 * the winner. The tests keep the shared pointer from GetLastCombatData and watch the same record
 * change. Formation and hero are set before the scene start, since the record takes them at that
 * event.
 */
#include "battlefield/combat_data_manager.h"

#include <gtest/gtest.h>

#include "battlefield/battlefield_test_support.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/wall_clock.h"

namespace {

struct CombatRecordTest : ::testing::Test {
    bftest::BattlefieldField field{false};
    std::shared_ptr<qf::FakeWallClock> clock =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2026, 3, 4, 5, 6, 7));
    // Declared after the clock it installs, because members are built in declaration order and
    // released in reverse.
    qf::ScopedWallClock clockScope{clock};

    void SetUp() override { CombatDataManager::Instance().Initialize(); }

    // Takes a unit from the pool and announces it directly, with no ink, drop-in or delay. The
    // side is set before the broadcast because the handlers run inside that call and the record
    // counts by side.
    static Character* Announce(const bftest::UnitSpec& shape, int side) {
        auto t = bftest::UnitTemplate(shape);
        qf::Object* o = qf::Pools::Named("SoldierPool").Take(t.get(), {0, 0, 0}, qf::Quaternion::identity());
        auto* unit = o->Get<Character>();
        unit->group = side;
        QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(unit));
        return unit;
    }
};

TEST_F(CombatRecordTest, NoRecordBeforeTheFirstBattleAndNothingCounted) {
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData(), nullptr);
    // Neither event may open a record or fail while there is none.
    Announce({}, 0);
    QuillfrayEvents::event_UseSkill.Broadcast(std::string("100"));
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData(), nullptr);
}

TEST_F(CombatRecordTest, OpensOnSceneStartAndCountsOnlyThePlayersSoldiers) {
    PrefsDataManager::Instance().SetLevel(2);
    SoldierDataManager::Instance().SetFormationSoldiers({DrawItem::Archer, DrawItem::Infantry});
    HeroDataManager::Instance().SetFormationHero(HeroItem::None);
    EventDictionary::event_GameSceneStart.Broadcast();
    auto record = CombatDataManager::Instance().GetLastCombatData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 2);
    EXPECT_EQ(record->playerStage, PrefsDataManager::Instance().Stage.Get());
    EXPECT_EQ(record->arenaIndex, PrefsDataManager::Instance().GetCurrentArenaLevelNo());
    EXPECT_EQ(record->startTime, clock->localNow());
    // The ids keep the formation's order, Archer and then Infantry; they are not sorted.
    EXPECT_EQ(record->playerRecord.上阵的士兵, (std::vector<std::string>{"10001", "10000"}));
    EXPECT_FALSE(record->playerRecord.heroId.has_value());

    Announce(bftest::Spec("Archer").Item(DrawItem::Archer), 0);
    Announce(bftest::Spec("Archer").Item(DrawItem::Archer), 0);
    Announce({}, 0);
    Announce({}, 1);                                                         // an enemy
    // The base and the hero also carry DrawItem::Infantry, so counting by item alone would give
    // 10000 a total of 3. The tag and the hero flag keep them out: of six announcements, two
    // Archers and one Infantry remain.
    Announce(bftest::Spec("Base").Item(DrawItem::Infantry).Tag("Base"), 0);  // the player's base
    Announce(bftest::Spec("Hero").Item(DrawItem::Infantry).Hero(), 0);
    EXPECT_EQ(record->playerRecord.soldiersCount, (std::map<std::string, int32_t>{{"10001", 2}, {"10000", 1}}));
    EXPECT_EQ(record->playerRecord.unitCount, 3);

    QuillfrayEvents::event_UseSkill.Broadcast(std::string("100"));
    EXPECT_TRUE(record->playerRecord.skillsData.empty()) << "no hero deployed";
    EXPECT_EQ(record->winnerGroupId, 0) << "a battle left early keeps 0";
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Enemy);
    EXPECT_EQ(record->winnerGroupId, 1);
}

TEST_F(CombatRecordTest, SkillUsesCountForTheDeployedHeroAndANewBattleReplacesTheRecord) {
    HeroDataManager::Instance().SetFormationHero(HeroItem::Brannoc);
    EventDictionary::event_GameSceneStart.Broadcast();
    auto first = CombatDataManager::Instance().GetLastCombatData();
    EXPECT_EQ(first->playerRecord.heroId, std::optional<std::string>("20000"));
    QuillfrayEvents::event_UseSkill.Broadcast(std::string("7"));
    QuillfrayEvents::event_UseSkill.Broadcast(std::optional<std::string>());
    EXPECT_EQ(first->playerRecord.skillsData, (std::map<std::string, int32_t>{{"100", 2}}))
        << "counted under the hero's skill, whatever the payload";
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Player);
    QuillfrayEvents::event_UseSkill.Broadcast(std::string("7"));
    EXPECT_EQ(first->playerRecord.skillsData.at("100"), 3) << "still counting after the battle";

    EventDictionary::event_GameSceneStart.Broadcast();
    auto second = CombatDataManager::Instance().GetLastCombatData();
    // Holding the first record keeps it allocated, so unequal pointers prove a new object and not
    // a reused address.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->playerRecord.skillsData.empty());
    EXPECT_EQ(first->playerRecord.skillsData.at("100"), 3) << "a reader of the old record keeps its values";
}

}  // namespace

namespace {

TEST_F(CombatRecordTest, AFreshManagerKeepsOneHandler) {
    // Drops the instance while the event registrations made in SetUp stay. The new instance must
    // not add a second event_CreateUnit handler, or the single unit below would be counted twice.
    SingletonSlot<CombatDataManager>::Forget();
    EventDictionary::event_GameSceneStart.Broadcast();  // the old registration makes the new instance
    Announce({}, 0);
    auto record = CombatDataManager::Instance().GetLastCombatData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->playerRecord.unitCount, 1) << "counted once";
    EXPECT_EQ(EventManager::Instance().ListenerCount(QuillfrayEvents::event_CreateUnit), 1u);
}

}  // namespace
