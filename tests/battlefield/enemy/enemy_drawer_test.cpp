// The enemy drawer on the fake clock, over a built fixture level: points per frame, waits between lines, the ink
// cases, the unit kinds of a line and the end of the battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/enemy/enemy_drawer.h"
#include "battlefield/ink/fill_ink_strategy.h"
#include "battlefield/input/lines_effect.h"
#include "core/config/character_mapping.h"
#include "core/framework/event_dictionary.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "tests/battlefield/battle_stage.h"

namespace {

using battle_stage::Stage;

struct Enemy {
    explicit Enemy(Stage& s, float alwaysDrawTime = -1, int32_t autoMin = 0, int32_t autoMax = 1) : stage(s) {
        EXPECT_TRUE(stage.loader->LoadLevel(1));
        DrawCanvas& canvas = *stage.canvases[1];
        strategy = &canvas.object().AddComponent<FillInkByPeriodPercent>();
        strategy->alwaysDrawTime = alwaysDrawTime;
        strategy->autoDrawEnemyMin = autoMin;
        strategy->autoDrawEnemyMax = autoMax;
        strategy->SetInkPool(canvas.inkPool);
        canvas.m_FillInkStrategy = qf::Ref<IFillInkStrategy>(strategy);
        canvas.SetInkPoolMax(1000);
        canvas.FillUp();
        canvas.inkPool->SetCanAutoFillInk(true);
        drawer = &stage.canvasGroup->object().AddComponent<EnemyDrawer>();
        drawer->drawCanvas = qf::Ref<DrawCanvas>(&canvas);
        drawer->grid = qf::Ref<GridSystem>(stage.grid);
        drawer->lineEffect = qf::Ref<LinesEffect>(&stage.canvasGroup->object().AddComponent<LinesEffect>());
        qf::RunFrames(1);  // the drawer starts: subscriptions, level, level row
    }
    // Frames until `seconds` passed; every change of the last replayed point, with its frame and time.
    void Run(float seconds) {
        const double until = qf::Time::time() + seconds;
        while (qf::Time::time() < until) {
            qf::RunFrames(1);
            if (!(drawer->lastPos == last)) {
                last = drawer->lastPos;
                points.push_back({qf::Time::frameCount(), qf::Time::time(), last});
            }
        }
    }
    struct Point {
        int64_t frame;
        double time;
        qf::Vector3 at;
    };
    Stage& stage;
    FillInkByPeriodPercent* strategy = nullptr;
    EnemyDrawer* drawer = nullptr;
    qf::Vector3 last;
    std::vector<Point> points;
};

TEST(EnemyDrawerTest, LinesAreReplayedAPointAFrameWithAWaitAfterEachLine) {
    qf::ScopedLogCapture log;
    Stage stage;
    Enemy enemy(stage);
    EXPECT_EQ(enemy.drawer->level, 1);
    EventDictionary::event_EnemyStartDraw.Broadcast();
    // The enemy area's corner is world(0, L.row + 1 + B.row + 1) = (0, 0, 11).
    EXPECT_TRUE(enemy.drawer->excursion == qf::Vector3(0, 0, 11));
    enemy.Run(3);
    ASSERT_GE(enemy.points.size(), 7u);
    // Line a: four points, the first two in the frame it started, then one a frame.
    const std::vector<qf::Vector3> a = {{1, 0, 12}, {2, 0, 12}, {3, 0, 12}, {4, 0, 12}};
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(enemy.points[i - 1].at == a[i]) << i;
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(enemy.points[i].frame, enemy.points[i - 1].frame + 1) << i;
    // Line b begins at least 0.4 s after line a ended; its first point starts before the end-of-frame phase, so its
    // first two points fall in one frame, then one a frame; after the last line the first comes again.
    EXPECT_TRUE(enemy.points[3].at == qf::Vector3(3, 0, 14));
    EXPECT_TRUE(enemy.points[4].at == qf::Vector3(5, 0, 14));
    EXPECT_EQ(enemy.points[4].frame, enemy.points[3].frame + 1);
    EXPECT_TRUE(enemy.points[5].at == a[1]);
    EXPECT_GE(enemy.points[5].time - enemy.points[4].time, 0.4 - 1e-6);
    EXPECT_GE(enemy.points[3].time - enemy.points[2].time, 0.4 - 1e-6);
    // Each line became a row of enemy units when it ended (the first at its first point).
    EXPECT_GT(stage.canvases[1]->point.size(), 0u);
    EXPECT_TRUE(stage.canvases[1]->point.front() == qf::Vector3(1, 0, 12));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());

    // After the battle is over nothing more is placed.
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Player);
    const size_t placed = stage.canvases[1]->point.size();
    enemy.Run(3);
    EXPECT_EQ(stage.canvases[1]->point.size(), placed);
    EXPECT_FALSE(enemy.drawer->autoDrawer);
}

TEST(EnemyDrawerTest, InkBelowTheThresholdSkipsEveryLine) {
    Stage stage;
    Enemy enemy(stage, 40, 90, 91);
    stage.canvases[1]->SetInkPoolValue(500);
    EventDictionary::event_EnemyStartDraw.Broadcast();
    enemy.Run(2);
    EXPECT_TRUE(enemy.points.empty());
    EXPECT_EQ(enemy.drawer->routineCount(), 1) << "still cycling";
    // Out of ink while refilling: still cycling; out of ink for good: the routine ends.
    stage.canvases[1]->SetInkPoolValue(0);
    enemy.Run(1);
    EXPECT_EQ(enemy.drawer->routineCount(), 1);
    stage.canvases[1]->inkPool->SetCanAutoFillInk(false);
    enemy.Run(1);
    EXPECT_EQ(enemy.drawer->routineCount(), 0);
}

TEST(EnemyDrawerTest, TheSoldierListIsTakenInTurnAndAnEmptyListEndsTheDrawing) {
    qf::ScopedLogCapture log;
    Stage stage;
    Enemy enemy(stage);
    enemy.drawer->levelData.enemyProduce = 3;
    enemy.drawer->levelData.soldierID = "10000,10001,10003";
    const DrawItem expected[] = {DrawItem::Infantry, DrawItem::Archer, DrawItem::Catapult, DrawItem::Infantry};
    for (DrawItem kind : expected) {
        ASSERT_TRUE(enemy.drawer->RandomSoldierPrefab());
        EXPECT_EQ(stage.canvases[1]->prefab, CharacterMapping::GetCharacterPrefab(kind)) << qf::EnumName(kind);
    }
    enemy.drawer->levelData.enemyProduce = 1;
    ASSERT_TRUE(enemy.drawer->RandomSoldierPrefab());
    EXPECT_FALSE(enemy.drawer->drawItems.empty());

    enemy.drawer->levelData.enemyProduce = 3;
    enemy.drawer->levelData.soldierID = "";
    EventDictionary::event_EnemyStartDraw.Broadcast();
    enemy.Run(1);
    EXPECT_EQ(enemy.drawer->routineCount(), 0);
    EXPECT_TRUE(enemy.points.empty());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 1u);
}

}  // namespace
