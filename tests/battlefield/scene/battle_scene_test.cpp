// The battle scene on the shipped assets and data, entered from the main scene after a real start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "battlefield/flow/battle_system.h"
#include "battlefield/hud/game_ui_behavior.h"
#include "battlefield/input/input_controller.h"
#include "combat/unit/character.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/scene_data_holder.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/pool/pools.h"
#include "engine/ui/view.h"
#include "startup/game_scenes.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"

namespace {

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { FreshGameProcess(); }
    void TearDown() override {
        FreshGameProcess();
        for (auto s : {kLoadingScene, kMainScene, kBattleScene}) qf::Scenes::Unregister(s);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) qf::Engine::Step(1.0 / 60);
    }
    // Start-up through the loading scene into the main scene, then the battle of `level`.
    void EnterBattle(int32_t level) {
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
        qf::Scenes::LoadNow(kLoadingScene);
        for (int f = 0; f < 5 * 60 && qf::Scenes::activeName() != kMainScene; ++f) Step();
        ASSERT_EQ(qf::Scenes::activeName(), kMainScene);
        Step(2);
        SceneDataHolder::Put("Level", level);
        qf::Scenes::LoadScene(kBattleScene);
        Step(2);  // loaded at the end of the first frame, started in the second
        ASSERT_EQ(qf::Scenes::activeName(), kBattleScene);
    }
    std::string LastError() {
        const auto lines = log_->lines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->level == qf::LogLevel::Error) return it->text;
        return "";
    }

    qf::ScopedDataFolder data_{std::string(QF_SOURCE_DIR) + "/data"};
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
};

TEST_F(BattleSceneTest, LevelOneBuildsAndTheStartHintStartsTheBattle) {
    int battleStarts = 0, enemyStarts = 0;
    auto count = [](int& n) {
        return EventManager::OnEventHandler::FromClosure([&n](const EventDesc<>&, const EventArgs&) { ++n; });
    };
    EventManager::Instance().AddListener(EventDictionary::event_BattleStart, count(battleStarts));
    EventManager::Instance().AddListener(EventDictionary::event_EnemyStartDraw, count(enemyStarts));
    EnterBattle(1);
    qf::Object* level = qf::Object::FindNamed("GameScene")->Find("Level/Level1");
    ASSERT_NE(level, nullptr) << LastError();
    EXPECT_NE(level->Find("DrawArea0"), nullptr);
    EXPECT_NE(level->Find("DrawArea1"), nullptr);
    int bases = 0;
    for (Character* c : qf::FindAll<Character>())
        if (CharacterUtils::IsBase(*c)) ++bases;
    EXPECT_EQ(bases, 2);
    qf::Object* obstacles = qf::Object::FindNamed("GameScene")->Find("Level/ObstacleArea");
    ASSERT_NE(obstacles, nullptr);
    EXPECT_EQ(obstacles->childCount(), 4) << "the four ordinary blocks of layout 1";
    EXPECT_EQ(battleStarts, 0);
    EXPECT_TRUE(qf::Object::FindNamed("GameScene")->Find("HUD/MainUI")->activeOwn());

    // The hint shows, hides by itself, and its end starts the battle and the enemy.
    for (int f = 0; f < 4 * 60 && enemyStarts == 0; ++f) Step();
    EXPECT_EQ(battleStarts, 1);
    EXPECT_EQ(enemyStarts, 1);
    auto& pool = qf::Pools::Named("SoldierPool");
    EXPECT_EQ(pool.count(*qf::Resources::Load<qf::Template>("Units/Infantry")), 20) << "the fresh formation, warmed";
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << LastError();
}

}  // namespace

namespace {

// The player draws nothing: the enemy's replay takes the player's base, the level stays, the results node shows.
TEST_F(BattleSceneTest, DISABLED_LevelOneLostWhenThePlayerDrawsNothing) {
    std::vector<int32_t> winners;
    auto over = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs& a) { winners.push_back(a.at(0).AsInt32()); });
    EventManager::Instance().AddListener(EventDictionary::event_BattleOver, over);
    EnterBattle(1);
    const double start = qf::Time::time();
    while (winners.empty() && qf::Time::time() - start < 300) qf::Engine::Step(1.0 / 30);
    ASSERT_EQ(winners, std::vector<int32_t>{1}) << "after " << qf::Time::time() - start << " s; " << LastError();
    EXPECT_EQ(qf::UIGraph::Find("GameScene")->currentNode(), "GameOver");
    EXPECT_EQ(store_->GetInt("Level", 1), 1);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << LastError();
}

}  // namespace
