/*
 * Runs the periodic ink refill on simulated time and checks when it adds ink, when it counts down
 * and when it stops. The fixture wires a strategy to a pool and records each refresh and countdown
 * value together with the game time, and counts the stop events. A test sets up the strategy
 * first, starts it with AutoFillInk, then advances the world and compares the recorded lists. The
 * drawing questions are asked on the same running strategy, since their answers depend on its
 * timer and on the pool's capacity.
 */
#include "battlefield/ink/fill_ink_strategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "battlefield/ink/ink_pool.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "support/fresh_process.h"

namespace {

// The closures registered by Strategy capture this fixture and write into its lists, so they stay
// valid just as long as the fixture does.
struct FillInkTest : ::testing::Test {
    ScopedFreshSingletons fresh;
    qf::TestWorld world;
    std::shared_ptr<InkPool> pool = std::make_shared<InkPool>();
    std::vector<std::pair<double, float>> refills;  // game time, value
    std::vector<std::pair<double, int>> countdown;  // game time, seconds shown
    int stops = 0;

    // Builds a strategy but does not start it, so a test can still change its fields. With a pool
    // maximum of 100, the percentage per step equals the ink added per step.
    FillInkByPeriodPercent& Strategy(float allTime, float period, int percent, bool withCountdown = true) {
        auto& s = qf::Object::Create("Strategy").AddComponent<FillInkByPeriodPercent>();
        s.autoFillInkAllTime = allTime;
        s.autoFillInkPeriod = period;
        s.autoFillInkPercent = percent;
        pool->SetInkPoolMax(100);
        pool->AddRefreshCallback([this] { refills.emplace_back(qf::Time::time(), pool->capacity); });
        if (withCountdown) s.AddPercentageChanged([this](int v) { countdown.emplace_back(qf::Time::time(), v); });
        EventManager::Instance().AddListener(
            QuillfrayEvents::event_InkPoolStopFillUp,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs&) { ++stops; }));
        s.SetInkPool(pool);
        return s;
    }
    // Rounds to the nearest second because a step lands on a frame close to the whole second, not
    // exactly on it.
    static std::vector<int> Seconds(const std::vector<std::pair<double, int>>& v) {
        std::vector<int> out;
        for (auto& [t, _] : v) out.push_back(static_cast<int>(std::lround(t)));
        return out;
    }
};

TEST_F(FillInkTest, SixtySecondsOfOneSecondRefillsThenStop) {
    auto& s = Strategy(60, 1, 1);
    s.AutoFillInk();
    EXPECT_TRUE(pool->canAutoFillInk) << "the first step runs inside the start";
    // Running two seconds past the end would expose a 61st refill or a second stop event.
    world.Seconds(62);
    ASSERT_EQ(refills.size(), 60u);
    for (size_t i = 0; i < refills.size(); ++i) EXPECT_NEAR(refills[i].first, static_cast<double>(i + 1), 0.021);
    EXPECT_EQ(refills.back().second, 60);
    ASSERT_EQ(countdown.size(), 3u);
    EXPECT_EQ(Seconds(countdown), (std::vector<int>{58, 59, 60}));
    EXPECT_EQ(countdown[0].second, 3);
    EXPECT_EQ(countdown[1].second, 2);
    EXPECT_EQ(countdown[2].second, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(pool->canAutoFillInk);
    // A range of 0 to 0 and a full pool remove the ink threshold as a reason to refuse, which
    // leaves the ended refill as the cause.
    s.autoDrawEnemyMin = 0;
    s.autoDrawEnemyMax = 0;
    pool->capacity = 100;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.GetCanAutoDraw()) << "refilling is over";
}

TEST_F(FillInkTest, CountdownOnlyAtWholeSecondsOfTheTimer) {
    struct Case {
        float allTime;
        std::vector<int> at;
        std::vector<int> shown;
    };
    // With 5.5 s in total, 1.5 s remain at second 4, which rounds to 2 and shows 3; at second 5,
    // 0.5 rounds to 0 and shows 1, so 2 is skipped. The half-second steps in between show nothing.
    for (const Case& c : {Case{5, {3, 4, 5}, {3, 2, 1}}, Case{5.5f, {4, 5}, {3, 1}}}) {
        SCOPED_TRACE(c.allTime);
        countdown.clear();
        qf::ResetWorld();
        // A new pool per case keeps the callbacks of the previous case from recording a second
        // time.
        pool = std::make_shared<InkPool>();
        Strategy(c.allTime, 0.5f, 1).AutoFillInk();
        world.Seconds(c.allTime + 1);
        EXPECT_EQ(Seconds(countdown), c.at);
        std::vector<int> shown;
        for (auto& [_, v] : countdown) shown.push_back(v);
        EXPECT_EQ(shown, c.shown) << "remaining time rounded half to even, plus one";
    }
}

TEST_F(FillInkTest, NoCountdownWithoutAHandler) {
    auto& s = Strategy(3, 1, 10, false);
    s.AutoFillInk();
    world.Seconds(4);
    EXPECT_EQ(refills.size(), 3u);
    EXPECT_TRUE(countdown.empty());
    // The timer still advances through all three steps when nobody listens to the countdown.
    EXPECT_EQ(s.fillInkTimer, 3);
}

TEST_F(FillInkTest, DrawQuestionsWhileRefilling) {
    auto& s = Strategy(100, 1, 1);
    s.alwaysDrawTime = 2.5f;
    s.AutoFillInk();
    // Set after the start, so that the first step cannot shift the 50 that the thresholds below
    // are compared with.
    pool->capacity = 50;
    s.autoDrawEnemyMin = 40;
    s.autoDrawEnemyMax = 40;
    EXPECT_TRUE(s.GetCanAutoDraw()) << "50 > 40 % of 100";
    s.autoDrawEnemyMin = 60;
    s.autoDrawEnemyMax = 60;
    EXPECT_FALSE(s.GetCanAutoDraw());
    // A range draws from the engine's seeded source on every call.
    s.autoDrawEnemyMin = 0;
    s.autoDrawEnemyMax = 100;
    std::vector<bool> first, second;
    {
        // The same seed must give the same twenty answers. Since 50 lies inside the range 0 to
        // 100, both answers must also turn up, which a fixed threshold would not produce.
        qf::ScopedRandomSeed seed(7);
        for (int i = 0; i < 20; ++i) first.push_back(s.GetCanAutoDraw());
    }
    {
        qf::ScopedRandomSeed seed(7);
        for (int i = 0; i < 20; ++i) second.push_back(s.GetCanAutoDraw());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);

    EXPECT_FALSE(s.GetAlwaysDraw());
    // The timer moves in whole periods: after 2.1 s it holds 2, still under 2.5, and after 3.1 s
    // it holds 3.
    world.Seconds(2.1);
    EXPECT_FALSE(s.GetAlwaysDraw()) << "timer 2";
    world.Seconds(1);
    EXPECT_TRUE(s.GetAlwaysDraw()) << "timer 3 > 2.5";
}

}  // namespace
