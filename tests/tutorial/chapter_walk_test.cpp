// A fresh save on the shipped data and the real main scene, through the pointer and the UI tester: the first
// dialog, restarts on the same SQLite save, the focus on "Fight" and the press through the hole that starts the
// first battle with step 101 already stored.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/desktop/fake_analytics_wrapper.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "app/input_script.h"
#include "battlefield/draw/draw_canvas.h"
#include "combat/unit/character.h"
#include "combat/util/utils.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/scene_data_holder.h"
#include "engine/render/camera.h"
#include "tutorial/battle/battle_guides.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/ui/tester.h"
#include "engine/ui/ui.h"
#include "startup/draw_canvas_user_guide.h"
#include "startup/game_load.h"
#include "startup/game_scenes.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

namespace fs = std::filesystem;
using qf::Object;

constexpr double kFrame = 0.25;

class ChapterWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() / "qf_walk_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
        previousStore_ = qf::Store::currentShared();
        save_ = std::make_shared<qf::SqliteKeyValueStore>(dir_ + "/save.db");
        qf::Store::Set(save_);
        Launch();
    }
    void TearDown() override {
        FreshGameProcess();
        qf::Scenes::Unregister("GameScene");
        qf::Scenes::Unregister(kLoadingScene);
        qf::Scenes::Unregister(kMainScene);
        save_->Close();
        qf::Store::Set(previousStore_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A new run on the same save: the world and every singleton forgotten, the main scene loaded.
    void Launch() {
        FreshGameProcess();
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
        // The battle scene is a probe here: it records whether step 101 was stored when it was built.
        qf::Scenes::Register("GameScene", [this] {
            ++battles_;
            storedAtBattle_ = qf::Store::current().GetInt("GuideStep_101", 0);
        });
        qf::Scenes::LoadNow(kMainScene);
        Frames(1);
    }
    static void Frames(int n) { qf::RunFrames(n, kFrame); }
    static GuidePresenter& Main() {
        GuidePresenter* p = GuidePresenter::FindLast("Main");
        if (!p) throw std::runtime_error("no presenter Main");
        return *p;
    }
    static std::string Shown() {
        GuidePresenter& p = Main();
        return p.object().activeInTree() && p.textContainer->object().activeInTree() ? p.text->text() : "";
    }
    static qf::Vector2 Centre(const Object& o) {
        qf::Rect r = qf::UITester::ScreenRect(o);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    static void Tap(qf::Vector2 at) {
        qf::Input::QueuePointerDown(at);
        Frames(1);
        qf::Input::QueuePointerUp(at);
        Frames(1);
    }
    static Object& Fight() { return *qf::UITester::Find("MenuCanvas/MainView/Fight"); }
    static int Stored(int id) { return qf::Store::current().GetInt("GuideStep_" + std::to_string(id), 0); }

    std::string dir_;
    std::shared_ptr<qf::KeyValueStore> previousStore_;
    std::shared_ptr<qf::SqliteKeyValueStore> save_;
    qf::ScopedDataFolder data_{std::string(QF_SOURCE_DIR) + "/data"};
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedLogCapture log_;
    int battles_ = 0;
    int storedAtBattle_ = -1;
};

const std::vector<std::string> kD1 = {"自从四大王国撕破合约，前线就战乱不断！", "北方的蛮族掠夺者不断骚扰，这会儿已经兵临城下了！",
                                     "报告首领，需要紧急招募士兵小队，前往镇压，不可拖延。",
                                     "敌方大本营已驻扎在我方领土附近了......我方大本营危在旦夕！",
                                     "不用担心，看我指挥，排兵布阵！"};

// The "user_guide" records of the analytics log, in order.
std::vector<std::string> GuideRecords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("guide_id:");
        if (line.find("\"user_guide\"") != std::string::npos && at != std::string::npos)
            out.push_back(line.substr(at + 9, line.find('"', at) - at - 9));
    }
    return out;
}

TEST_F(ChapterWalkTest, AFreshSaveWalksTheFirstDialogAndTheFightFocusAcrossRestarts) {
    const std::string analytics = dir_ + "/analytics.jsonl";
    SetAnalyticsLogFile(analytics);
    Launch();  // this run's analytics go to the log
    // 1. The first dialog on "Main"; a press on "Fight" only advances the line.
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 10101);
    EXPECT_EQ(Shown(), kD1[0]);
    Frames(4);  // the line's least second
    Tap(Centre(Fight()));
    Frames(1);
    EXPECT_EQ(Shown(), kD1[1]);
    EXPECT_EQ(battles_, 0);
    Frames(4);
    Tap({360, 900});
    Frames(1);
    EXPECT_EQ(Shown(), kD1[2]);
    // Midway through line 3 the run ends; the dialog was not stored and plays again from line 1.
    Frames(2);
    Launch();
    Frames(2);
    EXPECT_EQ(Stored(10101), 0);
    EXPECT_EQ(Shown(), kD1[0]);
    for (size_t line = 0; line < kD1.size(); ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(Shown(), kD1[line]);
        // A press at once: the line still stays its least second, then ends by itself.
        Tap({360, 900});
        int frames = 2;
        while (Shown() == kD1[line] && frames < 20) {
            Frames(1);
            ++frames;
        }
        // The first line was already up for two frames when the loop began.
        EXPECT_GE(frames + (line == 0 ? 2 : 0), 4);
        EXPECT_LE(frames, 5);
    }
    EXPECT_EQ(Stored(10101), 1);

    // 2. Step 101 focuses "Fight": the click-through covers it, the mask's hole is its rectangle.
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(Shown(), "出发！");
    qf::UITester ui;
    EXPECT_FALSE(ui.Click(Fight()));
    EXPECT_NE(ui.lastError().find("ClickThrough"), std::string::npos) << ui.lastError();
    EXPECT_FALSE(qf::UITester::Clickable(Fight()));
    const qf::Material* mask = Main().Get<FocusItem>()->material();
    ASSERT_NE(mask, nullptr);
    const qf::Rect fight = qf::UITester::ScreenRect(Fight());
    const float scale = Main().object().lossyScale().x;
    EXPECT_NEAR(mask->GetFloat("_Width") * scale, fight.width, 0.5f);
    EXPECT_NEAR(mask->GetFloat("_Height") * scale, fight.height, 0.5f);
    const qf::Rect hole = qf::UITester::ScreenRect(Main().Get<FocusItem>()->clickThrough->object());
    EXPECT_NEAR(hole.x, fight.x, 0.5f);
    EXPECT_NEAR(hole.y, fight.y, 0.5f);
    Frames(4);
    Tap({360, 1000});  // outside the hole
    Frames(2);
    EXPECT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(battles_, 0);

    // The run restarts: the dialog does not replay, 101 shows at once.
    Launch();
    Frames(2);
    EXPECT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(Shown(), "出发！");
    Frames(4);
    ui.PressAt(Centre(Fight()));
    Frames(1);
    ui.ReleaseAt(Centre(Fight()));
    for (int i = 0; i < 6 && battles_ == 0; ++i) Frames(1);
    EXPECT_EQ(battles_, 1);
    EXPECT_EQ(storedAtBattle_, 1);  // stored before the battle scene was built
    EXPECT_FALSE(log_->Contains("trigger不应该在此时就被销毁"));
    EXPECT_FALSE(log_->ContainsPart("dropped after"));
    // One record per step each run showed: 10101 in the first two runs, 101 in the second and third.
    SetAnalyticsLogFile("");
    EXPECT_EQ(GuideRecords(analytics),
              (std::vector<std::string>{"GuideStep_10101", "GuideStep_10101", "GuideStep_101", "GuideStep_101"}));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << [this] {
        std::string all;
        for (const auto& l : log_->lines())
            if (l.level == qf::LogLevel::Error) all += l.text + "\n";
        return all;
    }();
}

// The committed input file replays the same first chapter from the loading scene (frames of 1/60 s, as --fast).
TEST_F(ChapterWalkTest, TheCommittedInputFileWalksTheFirstChapterToTheBattle) {
    FreshGameProcess();
    RegisterGameScenes();
    RegisterDesktopJavaFakes();
    qf::Scenes::Register("GameScene", [this] {
        ++battles_;
        storedAtBattle_ = qf::Store::current().GetInt("GuideStep_101", 0);
    });
    qf::Scenes::LoadNow(kLoadingScene);
    qf::app::ScheduleInputScript(
        qf::app::LoadInputScript(std::string(QF_TEST_FIXTURES) + "/tutorial/chapter1.input.jsonl"));
    qf::RunFrames(15 * 60, 1.0 / 60);
    EXPECT_EQ(Stored(10101), 1);
    EXPECT_EQ(battles_, 1);
    EXPECT_EQ(storedAtBattle_, 1);
}

// A stroke through the pointer across the middle of the player's drawing area of the battle scene.
void StrokeAcrossThePlayersArea(Object& scene) {
    qf::Object* area = scene.Find("Level/Level1/DrawArea0");
    if (!area) area = scene.Find("Level/Level2/DrawArea0");
    ASSERT_NE(area, nullptr);
    qf::Camera* cam = qf::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // The area's object sits at the origin; its collider spans the player's half.
    const qf::Vector3 mid = cam->WorldToScreenPoint(DimensionUtils::GetBounds(*area).center);
    qf::Input::QueuePointerDown({mid.x - 120, mid.y});
    qf::RunFrames(1, 1.0 / 60);
    for (int i = 1; i <= 12; ++i) {
        qf::Input::QueuePointerMove({mid.x - 120 + 20.0f * i, mid.y});
        qf::RunFrames(1, 1.0 / 60);
    }
    qf::Input::QueuePointerUp({mid.x + 120, mid.y});
    qf::RunFrames(60, 1.0 / 60);
}

// The first battle on the real battle scene, after the menu part above: the HUD stays transparent through the tour
// of both bases, the tour is stored two seconds after its closing press, then the drawing step plays on LevelRoot
// and a stroke through the pointer places units and ends it.
TEST_F(ChapterWalkTest, TheFirstBattleToursTheBasesThenAsksForAStroke) {
    for (int id : {10101, 101}) qf::Store::current().SetInt("GuideStep_" + std::to_string(id), 1);
    int enemyStarts = 0;
    Launch();
    qf::Scenes::Unregister("GameScene");
    RegisterGameScenes();  // the real battle scene this time
    EventManager::Instance().AddListener(
        EventDictionary::event_EnemyStartDraw,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++enemyStarts; }));
    SceneDataHolder::Put("Level", int32_t{1});
    qf::Scenes::LoadScene(kBattleScene);
    Frames(2);
    ASSERT_EQ(qf::Scenes::activeName(), kBattleScene);
    Object& scene = *Object::FindNamed("GameScene");
    auto* hud = scene.Find("HUD")->Get<qf::UIGroup>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->alpha, 0);
    // The ink hints run in this battle only: their step is stored as it starts, with the player's pool in hand.
    auto* inkHints = scene.Find("InkHints")->Get<DrawCanvasUserGuide>();
    ASSERT_NE(inkHints, nullptr);
    EXPECT_EQ(Stored(103), 1);
    EXPECT_TRUE(inkHints->spawner.alive());
    auto* playerCanvas = scene.Find("DrawCanvasGroup/0")->Get<DrawCanvas>();
    ASSERT_NE(playerCanvas, nullptr);
    EXPECT_EQ(inkHints->_userInkPool, playerCanvas->inkPool);
    auto* tour = scene.Find("HUD")->Get<打老家引导>();
    ASSERT_NE(tour, nullptr);
    Frames(4);
    ASSERT_EQ(tour->_step, 1) << "the tour opens by itself once both bases exist";
    Object& overlay = *scene.Find("GuideCanvas/GuideOverlay");
    EXPECT_TRUE(overlay.activeInTree());
    ASSERT_TRUE(tour->_enemyTextCallout.alive());
    EXPECT_EQ(qf::UITester::TextOf(*tour->_enemyTextCallout), "保护自己老家");
    qf::UITester ui;
    ASSERT_TRUE(ui.Click(overlay)) << ui.lastError();
    ui.Step(2, kFrame);
    EXPECT_EQ(qf::UITester::TextOf(*tour->_enemyTextCallout), "打爆敌人老家");
    Frames(8);  // 2 s later the closing press
    ASSERT_TRUE(ui.Click(overlay)) << ui.lastError();
    ui.Step(2, kFrame);
    EXPECT_FALSE(overlay.activeInTree());
    EXPECT_EQ(Stored(104), 0);
    EXPECT_EQ(hud->alpha, 0);
    Frames(9);
    EXPECT_EQ(Stored(104), 1);
    EXPECT_EQ(hud->alpha, 1);
    EXPECT_EQ(enemyStarts, 0) << "the enemy waits for the player's first unit";

    // Step 102 on LevelRoot: nothing dimmed, the hint's own hand moves; a stroke across the player's area.
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 102);
    GuidePresenter& levelRoot = *GuidePresenter::FindLast("LevelRoot");
    EXPECT_FALSE(levelRoot.Get<FocusItem>()->mask->activeInTree());
    EXPECT_TRUE(scene.Find("GuideCanvas/DrawHint/View102/Hand")->activeInTree());
    size_t unitsBefore = qf::FindAll<Character>().size();
    StrokeAcrossThePlayersArea(scene);
    EXPECT_GT(qf::FindAll<Character>().size(), unitsBefore) << "the stroke placed units";
    Frames(4);
    EXPECT_EQ(Stored(102), 1);
    EXPECT_EQ(enemyStarts, 1);
    EXPECT_EQ(qf::Scenes::holdCount(), 0);
}

// The second battle (level 2): the obstacle arrows show and the start hint is skipped, step 320 plays on LevelRoot,
// and the first stroke hides the arrows and starts the enemy.
TEST_F(ChapterWalkTest, TheSecondBattleShowsTheObstaclesThenTheFormationStep) {
    for (int id : {10101, 101, 103, 104, 102, 30001, 300})
        qf::Store::current().SetInt("GuideStep_" + std::to_string(id), 1);
    qf::Store::current().SetInt("Level", 2);
    int enemyStarts = 0;
    Launch();
    qf::Scenes::Unregister("GameScene");
    RegisterGameScenes();
    EventManager::Instance().AddListener(
        EventDictionary::event_EnemyStartDraw,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++enemyStarts; }));
    SceneDataHolder::Put("Level", int32_t{2});
    qf::Scenes::LoadScene(kBattleScene);
    Frames(2);
    ASSERT_EQ(qf::Scenes::activeName(), kBattleScene);
    Object& scene = *Object::FindNamed("GameScene");
    EXPECT_EQ(Stored(310), 1) << "marked when the guide starts";
    EXPECT_TRUE(scene.Find("GuideCanvas/ObstacleArrowLeft")->activeInTree());
    EXPECT_TRUE(scene.Find("GuideCanvas/ObstacleArrowRight")->activeInTree());
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 320);
    EXPECT_TRUE(scene.Find("GuideCanvas/DrawHint/View320/Hand")->activeInTree());
    EXPECT_EQ(enemyStarts, 0);
    Frames(4);
    StrokeAcrossThePlayersArea(scene);
    Frames(4);
    EXPECT_FALSE(scene.Find("GuideCanvas/ObstacleArrowLeft")->activeInTree());
    EXPECT_EQ(enemyStarts, 1);
    EXPECT_EQ(Stored(320), 1);
    EXPECT_EQ(GuideManager::Instance()->showingGuideId, 0);
}

}  // namespace
