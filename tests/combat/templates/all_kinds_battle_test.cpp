// Every ordered pair of the ten soldier kinds fights one battle on the shipped templates and data: eight units of
// the first kind for the player, eight of the second for the enemy, both bases on a flat field, normal mode, level
// 1, in 1/60 s frames. Each battle ends (a base falls or a side has no unit left) within 300 s of game time and logs
// no error. One test per pair, so the runner spreads them over its jobs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "template_field.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"

namespace {

const std::vector<std::string> kKinds = {"Infantry", "Archer", "Calvary",  "Catapult",  "Suicide",
                                         "IronFist", "Rocket", "Pirate",   "Berserker", "FireDragon"};

int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

class AllKindsBattle : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(AllKindsBattle, EndsWithinFiveMinutesWithoutAnError) {
    const auto& [player, enemy] = GetParam();
    qf::ScopedLogCapture log;
    TemplateField field;
    TemplateField::AddAiMode(CombatMode::Normal);
    for (int i = 0; i < 8; ++i) {
        const float x = -7.0f + 2.0f * static_cast<float>(i);
        TemplateField::Spawn("Units/" + player, 0, {x, 0, -12})->GiveCommand("MoveForward");
        TemplateField::Spawn("Units/" + enemy, 1, {x, 0, 12})->GiveCommand("MoveForward");
    }
    const double dt = 1.0 / 60;
    double t = 0;
    bool over = false;
    for (; t < 300 && !over; t += dt) {
        qf::RunFrames(1, dt);
        over = field.playerBase->Dead() || field.enemyBase->Dead() || Alive(0) == 0 || Alive(1) == 0;
    }
    EXPECT_TRUE(over) << "still " << Alive(0) << " against " << Alive(1) << " after 300 s";
    std::printf("%s against %s: %.1f s, %d against %d, bases %lld / %lld\n", player.c_str(), enemy.c_str(), t,
                Alive(0), Alive(1), static_cast<long long>(field.playerBase->Blood()),
                static_cast<long long>(field.enemyBase->Blood()));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

std::vector<std::tuple<std::string, std::string>> Pairs() {
    std::vector<std::tuple<std::string, std::string>> out;
    for (const auto& a : kKinds)
        for (const auto& b : kKinds)
            if (a != b) out.emplace_back(a, b);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pairs, AllKindsBattle, testing::ValuesIn(Pairs()), [](const auto& info) {
    return std::get<0>(info.param) + "_vs_" + std::get<1>(info.param);
});

}  // namespace
