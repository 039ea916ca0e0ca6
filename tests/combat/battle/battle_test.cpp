// A whole melee battle on the flat field: two rows of ten units and both bases, normal mode, 1/60 s frames.
#include <gtest/gtest.h>


#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "engine/pool/pools.h"
#include "support/combat_field.h"

namespace {

// Counts a side's living units on the field. Bases are left out, so a side with only its base
// standing counts 0, and inactive objects are skipped because fallen units wait in the pool.
int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

TEST(Battle, TwoRowsOfMeleeUnitsFightUntilOneSideIsGoneAndEveryDeathGoesBackToThePool) {
    qf::ScopedLogCapture log;
    CombatField field;
    CombatField::AddAiMode(CombatMode::Normal);
    qf::RunFrames(1, 1.0 / 60);
    int deaths = 0;
    EventManager::OnEventHandler onDeath = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs&) { ++deaths; });
    EventManager::Instance().AddListener(QuillfrayEvents::event_PersonDeath, onDeath);
    for (int i = 0; i < 10; ++i) {
        // Ten columns two apart, x from -9 (i = 0) to 9 (i = 9), with the rows facing each other
        // at z -10 and 10.
        CombatField::Spawn("Units/MeleeSoldier", 0, {-9.0f + 2.0f * static_cast<float>(i), 0, -10});
        CombatField::Spawn("Units/MeleeSoldier", 1, {-9.0f + 2.0f * static_cast<float>(i), 0, 10});
    }
    auto& pool = qf::Pools::Named("SoldierPool");
    auto soldier = CombatField::Load("Units/MeleeSoldier");
    double t = 0;
    const double dt = 1.0 / 60;
    while (t < 300 && !field.playerBase->Dead() && !field.enemyBase->Dead() && Alive(0) > 0 && Alive(1) > 0) {
        qf::RunFrames(1, dt);
        t += dt;
    }
    // 120 frames are two seconds of game time. Survivors may still fight meanwhile, so the counts
    // below are taken afterwards.
    qf::RunFrames(120, dt);  // the last deaths reach the pool
    EXPECT_LT(t, 300) << "no side won within 300 s";
    EXPECT_TRUE(Alive(0) == 0 || Alive(1) == 0 || field.playerBase->Dead() || field.enemyBase->Dead());
    EXPECT_GT(deaths, 0);
    // Twenty were spawned: with 0 and 6 left, 14 must be free in the pool. The equality also
    // relies on the pool holding no spare soldiers beforehand.
    int dead = 20 - Alive(0) - Alive(1);
    EXPECT_EQ(pool.freeCount(*soldier), dead) << "every fallen soldier is back in the pool";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
