// The battle scene on the shipped assets and data, entered from the main scene after a real start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "battlefield/flow/battle_system.h"
#include "battlefield/hud/game_ui_behavior.h"
#include "battlefield/input/input_controller.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "battlefield/draw/draw_canvas.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "tutorial/guide/guide_manager.h"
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
#include "engine/ui/tester.h"
#include "engine/render/camera.h"
#include "engine/frame/input.h"
#include "battlefield/combat_data_manager.h"
#include "core/player/currency_id.h"
#include "core/player/player_assets_manager.h"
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
TEST_F(BattleSceneTest, LevelOneLostWhenThePlayerDrawsNothing) {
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

namespace {

struct CardView {
    DrawItem kind;
    bool shown;
    int guidId;  // -1 without a trigger
};

std::vector<CardView> Cards() {
    std::vector<CardView> out;
    qf::Object* cards = qf::Object::FindNamed("GameScene")->Find("HUD/Main_Bottom/Cards");
    for (int i = 0; i < cards->childCount(); ++i) {
        qf::Object& c = cards->GetChild(i);
        const GuideTrigger* t = c.Get<GuideTrigger>();
        out.push_back({c.Get<DrawItemHolder>()->drawItem, c.activeOwn(), t ? t->guidId : -1});
    }
    return out;
}

// The cards follow the formation sorted by kind: spare cards stay hidden, extra kinds get none, every card but
// the infantry's carries its guide trigger, and the first card is selected.
TEST_F(BattleSceneTest, CardsFollowTheFormation) {
    struct Case {
        std::vector<DrawItem> formation;
        std::vector<DrawItem> shown;
    };
    const Case cases[] = {
        {{}, {DrawItem::Infantry}},
        {{DrawItem::Catapult, DrawItem::Archer}, {DrawItem::Archer, DrawItem::Catapult}},
        {{DrawItem::Suicide, DrawItem::Catapult, DrawItem::Infantry, DrawItem::Calvary, DrawItem::Archer},
         {DrawItem::Infantry, DrawItem::Archer, DrawItem::Calvary, DrawItem::Catapult}},
    };
    for (const Case& c : cases) {
        FreshGameProcess();
        store_->DeleteAll();
        std::vector<std::shared_ptr<const qf::Template>> selected;
        auto onSelect = EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
            selected.push_back(EventDictionary::uiEvent_SelectUnit.GetArg1(a));
        });
        EventManager::Instance().AddListener(EventDictionary::uiEvent_SelectUnit, onSelect);
        if (!c.formation.empty()) {
            SoldierDataManager::Instance().UnlockAllSoldiers();
            SoldierDataManager::Instance().SetFormationSoldiers(c.formation);
        }
        EnterBattle(1);
        std::vector<DrawItem> shown;
        for (const CardView& v : Cards()) {
            if (!v.shown) continue;
            shown.push_back(v.kind);
            EXPECT_EQ(v.guidId, v.kind == DrawItem::Infantry ? -1 : 200 + static_cast<int>(v.kind));
        }
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], CharacterMapping::GetCharacterPrefab(c.shown[0]));
        auto* player = qf::Object::FindNamed("GameScene")->Find("DrawCanvasGroup/0")->Get<DrawCanvas>();
        EXPECT_EQ(player->prefab, selected[0]) << "the player's canvas takes the selected template";

        // Selecting the selected card again moves nothing and announces it again.
        auto* hud = qf::Object::FindNamed("GameScene")->Find("HUD")->Get<GameUIBehavior>();
        qf::Object& first = qf::Object::FindNamed("GameScene")->Find("HUD/Main_Bottom/Cards")->GetChild(0);
        Step(30);
        const float y = first.Get<qf::UIRect>()->anchoredPosition().y;
        EXPECT_NEAR(y, 229 + 30, 1e-3f);
        EXPECT_TRUE(first.Find("SelectFrame")->activeOwn());
        hud->SelectUnit(*first.Get<qf::UIButton>());
        Step(30);
        EXPECT_EQ(selected.size(), 2u);
        EXPECT_NEAR(first.Get<qf::UIRect>()->anchoredPosition().y, y, 1e-3f);
        EventManager::Instance().RemoveListener(EventDictionary::uiEvent_SelectUnit, onSelect);
        for (auto s : {kLoadingScene, kMainScene, kBattleScene}) qf::Scenes::Unregister(s);
    }
}

// The player's gauge reads the pool; the ink-over, the faded bar and the hidden card bar come only once the pool is
// empty and no longer refilling.
TEST_F(BattleSceneTest, ThePlayersInkGaugeAndItsEnd) {
    std::vector<int32_t> inkOver;
    auto onInk = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs& a) { inkOver.push_back(a.at(0).AsInt32()); });
    EventManager::Instance().AddListener(EventDictionary::event_InkOver, onInk);
    EnterBattle(1);
    Step(30);
    qf::Object& scene = *qf::Object::FindNamed("GameScene");
    auto* canvas = scene.Find("DrawCanvasGroup/0")->Get<DrawCanvas>();
    auto* hud = scene.Find("HUD")->Get<GameUIBehavior>();
    EXPECT_EQ(hud->InkMax, ConfigData::Instance().GetInkPoolCapacity(PrefsDataManager::Instance().Stage));
    EXPECT_EQ(canvas->GetInkPoolMax(), static_cast<float>(hud->InkMax));
    auto* text = scene.Find("LevelCanvas/InkView0/Line/Ink/Text")->Get<qf::UIText>();
    EXPECT_EQ(text->text(), "100%") << "full at the start, shown when the gauge's view has shown";

    canvas->SetInkPoolValue(0);  // empty while still refilling: nothing ends
    EXPECT_EQ(text->text(), "0%");
    EXPECT_TRUE(inkOver.empty());
    canvas->inkPool->SetCanAutoFillInk(false);
    canvas->SetInkPoolValue(5);
    EXPECT_TRUE(inkOver.empty()) << "refilling is over but ink is left";
    canvas->SetInkPoolValue(0);
    EXPECT_EQ(inkOver, std::vector<int32_t>{0});
    Step(90);  // the bar fades in 0.4 s, everything on it in 1.2 s
    EXPECT_FALSE(qf::UIView::Find("MainUI", "Main_Bottom")->IsVisible());
    EXPECT_NEAR(scene.Find("LevelCanvas/InkView0/Line")->Get<qf::UIImage>()->color.a, 0, 1e-3f);
}

TEST(BattleHudText, PercentagesRoundHalvesAwayFromZero) {
    struct Case {
        float value, max;
        const char* text;
    };
    const Case cases[] = {{150, 200, "75%"}, {25, 200, "13%"}, {0, 200, "0%"}, {200, 200, "100%"}, {1, 0, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(GameUIBehavior::PercentText(c.value, c.max), c.text) << c.value;
}

}  // namespace

namespace {

// The main scene puts the persisted level's row number under "Level"; beyond the table, the last row's.
TEST_F(BattleSceneTest, TheMainSceneNamesTheLevelToBuild) {
    for (int32_t persisted : {1, 7, 100000}) {
        FreshGameProcess();
        store_->SetInt("Level", persisted);
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
        qf::Scenes::LoadNow(kMainScene);
        Step(2);
        const int32_t last = ConfigData::Instance().GetLevelData(100000).level;
        EXPECT_EQ(SceneDataHolder::GetInt("Level", -1), persisted > last ? last : persisted);
        for (auto s : {kLoadingScene, kMainScene, kBattleScene}) qf::Scenes::Unregister(s);
    }
}

}  // namespace

namespace {

// Level 1 won through the pointer from a fresh save: Fight on the menu, strokes across the player's area whenever
// the pool is at least half full, the claim on the results, and back in the main scene with the level's rewards.
// Slow under the sanitizers (a whole battle), so it runs on demand: --gtest_also_run_disabled_tests.
TEST_F(BattleSceneTest, DISABLED_LevelOneWonThroughThePointer) {
    // From a fresh save the tutorial holds the menu's Fight button, so the run enters the battle the way the menu's
    // graph does; strokes and the claim go through the pointer.
    const int64_t gold0 = 0;
    EnterBattle(1);
    ASSERT_NE(qf::Object::FindNamed("GameScene")->Find("Level/Level1"), nullptr) << LastError();
    const int64_t goldAtStart = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
    (void)gold0;
    qf::UITester tester;

    std::vector<int32_t> winners;
    auto over = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs& a) { winners.push_back(a.at(0).AsInt32()); });
    EventManager::Instance().AddListener(EventDictionary::event_BattleOver, over);
    auto* canvas = qf::Object::FindNamed("GameScene")->Find("DrawCanvasGroup/0")->Get<DrawCanvas>();
    qf::Camera* camera = qf::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto screen = [camera](float x, float z) {
        const qf::Vector3 s = camera->WorldToScreenPoint({x, 0, z});
        return qf::Vector2{s.x, s.y};
    };
    const double start = qf::Time::time();
    int strokes = 0;
    while (winners.empty() && qf::Time::time() - start < 240) {
        if (canvas->GetInkPoolValue() >= canvas->GetInkPoolMax() / 2) {
            const float z = 2.0f + static_cast<float>(strokes % 5) * 2.0f;
            qf::Input::QueuePointerDown(screen(1, z));
            Step();
            for (int i = 1; i <= 14; ++i) {
                qf::Input::QueuePointerMove(screen(1.0f + static_cast<float>(i), z));
                Step();
            }
            qf::Input::QueuePointerUp(screen(15, z));
            Step();
            ++strokes;
        } else {
            Step();
        }
    }
    ASSERT_EQ(winners, std::vector<int32_t>{0}) << "after " << qf::Time::time() - start << " s, " << strokes
                                                << " strokes; " << LastError();
    auto record = CombatDataManager::Instance().GetLastCombatData();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->winnerGroupId, 0);
    EXPECT_GT(record->playerRecord.unitCount, 0);
    const int32_t drawsBefore = record->playerRecord.drawCount;
    EXPECT_GT(drawsBefore, 0);
    EXPECT_LE(drawsBefore, strokes) << "strokes that started before the battle or off the area are not counted";

    // The results show; their continue button claims and leaves.
    Step(90);
    // The continue button grows in after the results' animation; it takes the plain claim.
    qf::Object* next = qf::Object::FindNamed("GameScene")->Find("HUD/ResultsView/Bottom/ContinueButton");
    ASSERT_NE(next, nullptr);
    for (int f = 0; f < 10 * 60 && !qf::UITester::Shown(*next); ++f) Step();
    ASSERT_TRUE(tester.Click(*next)) << tester.lastError();
    for (int f = 0; f < 120 && qf::Scenes::activeName() != kMainScene; ++f) Step();
    EXPECT_EQ(qf::Scenes::activeName(), kMainScene);
    EXPECT_EQ(store_->GetInt("Level", 1), 2);
    EXPECT_EQ(store_->GetInt("StageProgress", 0), 10);
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold), goldAtStart + 100);
    std::printf("won after %.1f s of game time with %d strokes, %d units; draw count %d\n",
                qf::Time::time() - start, strokes, record->playerRecord.unitCount, record->playerRecord.drawCount);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << LastError();
}

}  // namespace
