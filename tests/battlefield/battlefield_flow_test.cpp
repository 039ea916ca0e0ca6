// A headless field laid out from the shipped layout pair 1: a stroke drawn through the pointer becomes a row of
// paid units from "SoldierPool", each announced when it has landed, the stroke is recorded, its trail fades and is
// reused, and the refill strategy tops the pool up until it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/combat_data_manager.h"
#include "battlefield/grid/builder_tools.h"
#include "battlefield/grid/grid_system.h"
#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/frame/time.h"
#include "engine/pool/pools.h"

namespace {

using qf::Vector3;

TEST(BattlefieldFlow, StrokeThroughThePointerOnTheShippedLayout) {
    bftest::BattlefieldField field;
    CombatDataManager::Instance().Initialize();

    // The grid at the origin with cell 1, laid out from the shipped pair 1.
    auto& grid = qf::Object::Create("Grid").AddComponent<GridSystem>();
    grid.width = 16;
    grid.height = 30;
    grid.cellSize = 1;
    {
        qf::ScopedDataFolder shipped(std::string(QF_SOURCE_DIR) + "/data");
        LevelData level;
        level.lineID = "1";
        level.obstacleID = "1";
        BuilderTools::InitGrid(grid, ConfigData::Instance().GetEnemyData(level),
                               ConfigData::Instance().GetObstacleData(level));
    }
    auto cell = [&](Vector2Int c) { return grid.GetWorldPosition(c.x, c.y, GridSystem::Mode::LeftBottom); };
    bftest::Area(0, cell(BuilderTools::drawArea1Zero), cell(BuilderTools::drawArea1Total));
    bftest::Area(1, cell(BuilderTools::drawArea2Zero), cell(BuilderTools::drawArea2Total));

    // The player's canvas with the Infantry template, a pool of 100 and a refill of 5 % a second for 60 s.
    auto& strategy = qf::Object::Create("FillInk").AddComponent<FillInkByPeriodPercent>();
    strategy.autoFillInkAllTime = 60;
    strategy.autoFillInkPeriod = 1;
    strategy.autoFillInkPercent = 5;
    std::vector<std::pair<float, int>> countdown;
    strategy.AddPercentageChanged([&](int v) { countdown.emplace_back(qf::Time::time(), v); });
    auto infantry = bftest::UnitTemplate();
    bftest::Canvases canvases = bftest::MakeCanvases(infantry, &strategy);
    DrawCanvas& player = *canvases.player;
    player.SetInkPoolMax(100);
    player.FillUp();
    LinesEffect& lines = bftest::MakeLines();
    InputController& input = bftest::MakeInput(*canvases.group, lines);
    qf::Camera& camera = bftest::TopCamera();

    std::vector<std::pair<float, qf::Ref<Character>>> created;
    int stops = 0;
    EventManager::Instance().AddListener(
        QuillfrayEvents::event_CreateUnit,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
            created.emplace_back(qf::Time::time(), QuillfrayEvents::event_CreateUnit.GetArg1(a));
        }));
    EventManager::Instance().AddListener(
        EventDictionary::event_InkPoolStopFillUp,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++stops; }));

    qf::RunFrames(1);  // the touch input subscribes when it starts
    EventDictionary::event_GameSceneStart.Broadcast();
    EventDictionary::uiEvent_SelectUnit.Broadcast(infantry);
    EventDictionary::event_BattleStart.Broadcast();
    ASSERT_FLOAT_EQ(player._space, 1);
    ASSERT_TRUE(input.CanDraw());

    // A press, a straight drag of 10 world units over 20 frames and a release.
    const Vector3 from(3, 0, 4), to(13, 0, 4);
    qf::Input::ScriptDrag(bftest::ScreenOf(camera, from), bftest::ScreenOf(camera, to), 20);
    qf::RunFrames(21);
    EXPECT_TRUE(input.currentLine.alive()) << "the trail follows the finger";
    qf::LineDrawer* trail = input.currentLine.tryGet();
    EXPECT_EQ(qf::Pools::Named("SoldierPool").count(*infantry), 0) << "nothing spawns before the release";
    qf::RunFrames(1);
    const float releasedAt = qf::Time::time();
    std::vector<Character*> row;
    for (Character* c : qf::FindAll<Character>())
        if (c->group == 0 && !CharacterUtils::IsBase(*c)) row.push_back(c);
    ASSERT_EQ(row.size(), 11u) << "11 units at spacing 1";
    EXPECT_EQ(qf::Pools::Named("SoldierPool").count(*infantry), 11);
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i]->object().position().x, 3 + static_cast<float>(i), 1e-3) << i;
    EXPECT_FLOAT_EQ(player.GetInkPoolValue(), 100 - 11 * 5);
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData()->playerRecord.drawCount, 1);
    EXPECT_FALSE(input.currentLine.alive());

    qf::RunSeconds(0.7);
    ASSERT_EQ(created.size(), 11u);
    for (auto& [t, unit] : created) {
        EXPECT_NEAR(t - releasedAt, 0.6, 0.021);
        EXPECT_TRUE(unit.alive());
    }
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData()->playerRecord.unitCount, 11);

    // The trail fades over 4 s; the next stroke takes the same line.
    qf::RunSeconds(3.2);
    EXPECT_TRUE(trail->object().activeOwn());
    qf::RunSeconds(0.2);
    EXPECT_FALSE(trail->object().activeOwn());
    qf::Input::ScriptDrag(bftest::ScreenOf(camera, Vector3(3, 0, 7)), bftest::ScreenOf(camera, Vector3(5, 0, 7)), 4);
    qf::RunFrames(3);
    EXPECT_EQ(input.currentLine.tryGet(), trail);
    qf::RunFrames(3);

    // Refills once a second up to the maximum, the countdown at 58-60 s, one stop (the units are not needed for it).
    for (Character* c : qf::FindAll<Character>())
        if (!CharacterUtils::IsBase(*c)) qf::Pools::Named("SoldierPool").Return(c->object());
    std::vector<float> values;
    player.SetConsumeInkEvent([&] { values.push_back(player.GetInkPoolValue()); });
    qf::RunSeconds(60 - qf::Time::time() + 1);
    EXPECT_FLOAT_EQ(player.GetInkPoolValue(), 100);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    ASSERT_EQ(countdown.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(countdown[i].first, 58 + i, 0.05);
        EXPECT_EQ(countdown[i].second, 3 - i);
    }
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player.GetCanAutoFillInk());
    BuilderTools::Clear();
}

}  // namespace
