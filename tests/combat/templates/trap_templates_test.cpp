// The shipped trap templates with real units: each range sees unit roots only (one cut, throw or pull per unit, not
// one per collider), the saw cuts by its percentage, the spring board lands its units on the field and the hook pulls
// the first unit to its distance; and a battle among the three traps runs to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/trap/obstacle_traps.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_agent.h"
#include "template_field.h"

namespace {

constexpr double kDt = 1.0 / 60;

qf::Object& PlaceTrap(const std::string& name, qf::Vector3 at) {
    auto t = TemplateField::Load("Levels/Obstacles/" + name);
    return qf::Instantiate(*t, at, qf::Quaternion::identity());
}

// A unit that stays where it is put: asleep, so its tree sends it nowhere.
Character& Sleeper(const std::string& kind, int side, qf::Vector3 at) {
    Character* c = TemplateField::Spawn("Units/" + kind, side, at);
    c->GiveCommand(CharacterCommands::Sleep);
    return *c;
}

void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += kDt) qf::RunFrames(1, kDt);
}

TEST(TrapTemplates, TheSawCutsEachUnitRootInReachByItsShareOnce) {
    qf::ScopedLogCapture log;
    TemplateField field(TemplateField::Options{.bases = false});
    TemplateField::AddAiMode(CombatMode::Normal);
    qf::Object& saw = PlaceTrap("锯子", {0, 0, 0});
    auto* skill = saw.Get<SawObstacleSkill>();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->damageNum, 30.0f);
    auto* run = saw.FindInChildren<SawRun>(true);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->damagePeriod, 2.0f);
    // Its detection opens at once and waits for a unit: the first that walks in is cut on arrival.
    RunFor(0.5);
    EXPECT_TRUE(skill->canSkillDetection);
    Character& a = Sleeper("Infantry", 0, {0, 0, 0});
    Character& b = Sleeper("IronFist", 1, {0.3f, 0, 0.3f});
    const int64_t maxA = a.MaxBlood(), maxB = b.MaxBlood();
    RunFor(0.2);
    EXPECT_EQ(a.Blood(), maxA - SawObstacleSkill::CutDamage(30, maxA)) << "one cut per unit, not per collider";
    EXPECT_EQ(b.Blood(), maxB - SawObstacleSkill::CutDamage(30, maxB));
    EXPECT_FALSE(skill->canSkillDetection);
    // The next cut comes with the next period, not before.
    RunFor(1.0);
    EXPECT_EQ(a.Blood(), maxA - SawObstacleSkill::CutDamage(30, maxA));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

TEST(TrapTemplates, TheSpringBoardThrowsAUnitOntoTheFieldAndItWalksOn) {
    qf::ScopedLogCapture log;
    TemplateField field(TemplateField::Options{.bases = false});
    TemplateField::AddAiMode(CombatMode::Normal);
    qf::Object& board = PlaceTrap("跳台", {4, 0, 0});
    auto* skill = board.Get<SpringBoardObstacleSkill>();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->rangeMinXZ, 3.0f);
    EXPECT_EQ(skill->rangeMaxXZ, 6.0f);
    Character& unit = Sleeper("Infantry", 0, {4, 0, 0});
    const qf::Vector3 start = unit.object().position();
    qf::Vector3 landed = start;
    bool thrown = false;
    for (double t = 0; t < 4 && !thrown; t += kDt) {
        qf::RunFrames(1, kDt);
        thrown = (unit.object().position() - start).magnitude() > 0.5f;
    }
    ASSERT_TRUE(thrown) << "the board threw nothing within one cycle";
    RunFor(skill->runTime + 0.2);
    landed = unit.object().position();
    const float dx = std::fabs(landed.x - start.x), dz = std::fabs(landed.z - start.z);
    EXPECT_TRUE((dx >= 3 - 1e-3f && dx <= 6 + 1e-3f) || std::fabs(landed.x - skill->maxX) < 1e-3f ||
                std::fabs(landed.x - skill->minX) < 1e-3f)
        << landed.x;
    EXPECT_GE(landed.x, skill->minX - 1e-3f);
    EXPECT_LE(landed.x, skill->maxX + 1e-3f);
    EXPECT_GE(dz, 3 - 1e-3f);
    EXPECT_LE(dz, 6 + 1e-3f);
    EXPECT_NEAR(landed.y, start.y, 1e-3f);
    auto* agent = unit.object().Get<qf::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(agent->onMesh()) << "the landing is inside the nav mesh";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

TEST(TrapTemplates, TheHookPullsOnlyTheFirstUnitToItsDistance) {
    qf::ScopedLogCapture log;
    TemplateField field(TemplateField::Options{.bases = false});
    TemplateField::AddAiMode(CombatMode::Normal);
    qf::Object& hook = PlaceTrap("抓手", {0, 0, 0});
    auto* skill = hook.Get<HookObstacleSkill>();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->dis, 2.0f);
    ASSERT_NE(skill->springBoardRun.tryGet(), nullptr);
    EXPECT_EQ(skill->springBoardRun->obstacleSkill.tryGet(), skill) << "the arm opens the hook's own detection";
    Character& first = Sleeper("Infantry", 0, {2.6f, 0, 0});
    RunFor(0.1);
    Character& second = Sleeper("Infantry", 1, {-2.6f, 0, 0.5f});
    const qf::Vector3 secondStart = second.object().position();
    RunFor(skill->time + 0.3);
    const qf::Vector3 h = hook.position();
    const qf::Vector3 d = first.object().position() - h;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 2.0f, 0.05f) << "pulled to dis from the hook";
    EXPECT_LT((second.object().position() - secondStart).magnitude(), 0.05f) << "only the first is pulled";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

// Ten infantry a side march on each other's base through a saw, a spring board and a hook until one side wins.
TEST(TrapTemplates, ABattleAmongTheThreeTrapsRunsToAWinner) {
    qf::ScopedLogCapture log;
    TemplateField field;
    TemplateField::AddAiMode(CombatMode::Normal);
    PlaceTrap("锯子", {-6, 0, 0});
    PlaceTrap("跳台", {0, 0, 0});
    PlaceTrap("抓手", {6, 0, 0});
    for (int i = 0; i < 10; ++i) {
        const float x = -9.0f + 2.0f * static_cast<float>(i);
        TemplateField::Spawn("Units/Infantry", 0, {x, 0, -10})->GiveCommand("MoveForward");
        TemplateField::Spawn("Units/Infantry", 1, {x, 0, 10})->GiveCommand("MoveForward");
    }
    double t = 0;
    bool over = false;
    for (; t < 300 && !over; t += kDt) {
        qf::RunFrames(1, kDt);
        over = field.playerBase->Dead() || field.enemyBase->Dead() || Alive(0) == 0 || Alive(1) == 0;
    }
    EXPECT_TRUE(over) << "no winner after " << t << " s: " << Alive(0) << " against " << Alive(1);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
