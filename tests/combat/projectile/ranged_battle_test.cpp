// Melee units against ranged units on the flat field: archers on a tracked parabola, catapults on a parabola with
// an explosive, rocketeers on a half circle with an explosive.
#include <gtest/gtest.h>

#include <string>

#include "combat/projectile/explosive.h"
#include "combat/projectile/flyable.h"
#include "combat/unit/character.h"
#include "engine/pool/pools.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "support/combat_field.h"

namespace {

int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

TEST(RangedBattle, MeleeRowAgainstArchersCatapultsAndRocketeersEndsCleanly) {
    qf::ScopedLogCapture log;
    CombatField field;
    CombatField::AddAiMode(CombatMode::Normal);
    qf::RunFrames(1, 1.0 / 60);
    int hurt = 0;
    EventManager::OnEventHandler onHurt = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs&) { ++hurt; });
    EventManager::Instance().AddListener(QuillfrayEvents::event_PersonTakeDamage, onHurt);
    const char* kinds[] = {"Units/Archer", "Units/Catapult", "Units/Rocketeer"};
    for (int i = 0; i < 9; ++i) {
        const float x = -8.0f + 2.0f * static_cast<float>(i);
        CombatField::Spawn("Units/MeleeSoldier", 0, {x, 0, -10});
        CombatField::Spawn(kinds[i % 3], 1, {x, 0, 10});
    }
    double t = 0;
    const double dt = 1.0 / 60;
    while (t < 300 && !field.playerBase->Dead() && !field.enemyBase->Dead() && Alive(0) > 0 && Alive(1) > 0) {
        qf::RunFrames(1, dt);
        t += dt;
    }
    qf::RunFrames(120, dt);
    // Every kind shot: arrows went back to the pool, stones and rockets blew up in the enemy's colours.
    auto& bullets = qf::Pools::Named("Combat");
    EXPECT_GT(bullets.count(*CombatField::Load("Bullets/Arrow")), 0);
    int blasts = 0;
    for (auto* v : qf::FindAll<ExplosiveVfx>()) blasts += v->object().name() == "BlastEnemy(Clone)" ||
                                                          v->object().name().rfind("BlastEnemy", 0) == 0;
    EXPECT_GT(blasts, 0);
    EXPECT_LT(t, 300) << "no side won within 300 s";
    EXPECT_GT(hurt, 0);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
    for (const auto& line : log->texts()) EXPECT_EQ(line.find("non-finite"), std::string::npos) << line;
}

}  // namespace
