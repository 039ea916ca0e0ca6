// A headless field laid out from the shipped layout pair 1: a stroke drawn through the pointer becomes a row of
// paid units from "SoldierPool", each announced when it has landed, the stroke is recorded, its trail fades and is
// reused, and the refill strategy tops the pool up until it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/combat_data_manager.h"
#include "battlefield/grid/builder_tools.h"
#include "battlefield/grid/grid_system.h"
#include "combat/templates/template_field.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/frame/time.h"
#include "engine/pool/pools.h"

namespace {

using qf::Vector3;

// Where the stroke sampler puts units for samples along a line, each `step` after the previous one.
std::vector<float> PredictedRow(float start, float step, int samples, float space) {
    std::vector<float> row{start};
    float dis = 0, last = start;
    for (int i = 1; i <= samples; ++i) {
        float p = start + step * static_cast<float>(i);
        dis += step;
        auto n = static_cast<int>(dis / space);
        if (n <= 0) continue;
        dis = 0;
        for (int k = 1; k <= n; ++k) row.push_back(k == n ? p : last + (p - last) * static_cast<float>(k) / n);
        last = p;
    }
    return row;
}

TEST(BattlefieldFlow, StrokeThroughThePointerOnTheShippedLayout) {
    TemplateField field(TemplateField::Options{.bases = false});  // the shipped templates and tables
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
    auto infantry = CharacterMapping::GetCharacterPrefab(DrawItem::Infantry);
    bftest::Canvases canvases = bftest::MakeCanvases(infantry, &strategy);
    DrawCanvas& player = *canvases.player;
    player.SetInkPoolMax(100);
    player.FillUp();
    LinesEffect& lines = bftest::MakeLines();
    InputController& input = bftest::MakeInput(*canvases.group, lines);
    qf::Camera& camera = bftest::TopCamera();

    std::vector<std::pair<float, qf::Ref<Character>>> created;
    int stops = 0, lacks = 0;
    EventManager::Instance().AddListener(
        QuillfrayEvents::event_CharacterLackInk,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++lacks; }));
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
    const std::vector<float> predicted = PredictedRow(3, 0.5f, 20, player._space);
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
    // 5 ink each while refilling: the pool of 100 pays for 20 at most, the rest is refused one by one.
    const int units = std::min(static_cast<int>(predicted.size()), 20);
    ASSERT_EQ(static_cast<int>(row.size()), units) << "spacing " << player._space;
    EXPECT_EQ(qf::Pools::Named("SoldierPool").count(*infantry), units);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i]->object().position().x, predicted[i], 1e-3) << i;
    EXPECT_FLOAT_EQ(player.GetInkPoolValue(), static_cast<float>(100 - units * 5));
    EXPECT_EQ(lacks, static_cast<int>(predicted.size()) - units);
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData()->playerRecord.drawCount, 1);
    EXPECT_FALSE(input.currentLine.alive());

    qf::RunSeconds(0.7);
    ASSERT_EQ(static_cast<int>(created.size()), units);
    for (auto& [t, unit] : created) {
        EXPECT_NEAR(t - releasedAt, 0.6, 0.021);
        EXPECT_TRUE(unit.alive());
    }
    EXPECT_EQ(CombatDataManager::Instance().GetLastCombatData()->playerRecord.unitCount, units);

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
