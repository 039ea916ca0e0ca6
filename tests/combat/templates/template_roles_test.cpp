// Each kind plays its role on the shipped templates and data: scripted rows of real units on a flat field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "template_field.h"

namespace {

constexpr double kDt = 1.0 / 60;

Character& Put(const std::string& kind, int side, qf::Vector3 at, const char* command) {
    Character* c = TemplateField::Spawn("Units/" + kind, side, at);
    c->GiveCommand(command);
    return *c;
}

// Runs frames until `done` holds or `seconds` of game time passed; true when it held.
template <class F>
bool RunUntil(double seconds, F done) {
    for (double t = 0; t < seconds; t += kDt) {
        qf::RunFrames(1, kDt);
        if (done()) return true;
    }
    return false;
}

float Flat(qf::Vector3 a, qf::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

struct Field {
    qf::ScopedLogCapture log;
    TemplateField field;
    Field() { TemplateField::AddAiMode(CombatMode::Normal); }
    ~Field() {
        EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
    }
};

TEST(ShippedTemplateRoles, AnArcherKillsATargetSixAwayWithoutClosingIn) {
    Field f;
    Character& archer = Put("Archer", 0, {0, 0, -3}, "MoveForward");
    Character& target = Put("Infantry", 1, {0, 0, 3}, "Sleep");
    const qf::Vector3 start = archer.object().position();
    EXPECT_TRUE(RunUntil(60, [&] { return target.Dead(); })) << "the target kept " << target.Blood();
    EXPECT_LT(Flat(archer.object().position(), start), 0.5f) << "the archer walked in";
}

// A stone or a rocket blows up among the enemies: the two enemies one apart are hurt, the friend beside them not.
TEST(ShippedTemplateRoles, StonesAndRocketsHurtAGroupAndSpareFriends) {
    for (const char* kind : {"Catapult", "Rocket"}) {
        SCOPED_TRACE(kind);
        Field f;
        Put(kind, 0, {0, 0, -4}, "MoveForward");
        Character& a = Put("Infantry", 1, {-0.5f, 0, 3}, "Sleep");
        Character& b = Put("Infantry", 1, {0.5f, 0, 3}, "Sleep");
        Character& friendly = Put("Infantry", 0, {0, 0, 4}, "Sleep");
        EXPECT_TRUE(RunUntil(20, [&] { return a.Blood() < a.MaxBlood() && b.Blood() < b.MaxBlood(); }))
            << a.Blood() << "/" << a.MaxBlood() << ", " << b.Blood() << "/" << b.MaxBlood();
        EXPECT_EQ(friendly.Blood(), friendly.MaxBlood());
    }
}

}  // namespace
