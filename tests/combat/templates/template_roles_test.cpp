// Each kind plays its role on the shipped templates and data: scripted rows of real units on a flat field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>
#include <string>

#include "combat/projectile/flyable.h"
#include "combat/skill/skill_manager.h"
#include "combat/skill/skill_ui_controller.h"
#include "combat/unit/character.h"
#include "core/framework/event_bus.h"
#include "core/framework/quillfray_events.h"
#include "engine/ui/controls.h"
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

// The blast: the Suicide dies by its own skill and every enemy within 3 of it is hurt; a friend and a far enemy not.
TEST(ShippedTemplateRoles, TheSuicideBlowsUpAmongTheEnemiesWithinThree) {
    Field f;
    Character& bomber = Put("Suicide", 0, {0, 0, -2}, "MoveForward");
    Character& near = Put("Infantry", 1, {0, 0, 1}, "Sleep");
    Character& side = Put("Infantry", 1, {1.2f, 0, 1.6f}, "Sleep");
    Character& far = Put("Infantry", 1, {0, 0, 9}, "Sleep");
    Character& mate = Put("Infantry", 0, {-1, 0, 0.5f}, "Sleep");
    ASSERT_TRUE(RunUntil(10, [&] { return bomber.Dead(); })) << "the Suicide never blew up";
    qf::RunFrames(2, kDt);
    EXPECT_LT(near.Blood(), near.MaxBlood());
    EXPECT_LT(side.Blood(), side.MaxBlood());
    EXPECT_EQ(far.Blood(), far.MaxBlood());
    EXPECT_EQ(mate.Blood(), mate.MaxBlood());
}

// The hook: the Pirate throws at a target out of reach, catches it and drags it in.
TEST(ShippedTemplateRoles, ThePiratesCatchEndsNearerToIt) {
    Field f;
    Character& pirate = Put("Pirate", 0, {0, 0, -3}, "MoveForward");
    Character& target = Put("Infantry", 1, {0, 0, 3}, "Sleep");
    const float before = Flat(target.Model()->position(), pirate.object().position());
    float closest = before;
    RunUntil(4, [&] {
        closest = std::min(closest, Flat(target.Model()->position(), pirate.object().position()));
        return false;
    });
    EXPECT_LT(closest, before - 2) << "never dragged in";
    EXPECT_LT(target.Blood(), target.MaxBlood());
}

// A single hit with a repel: the target's model is pushed away from the attacker.
TEST(ShippedTemplateRoles, TheCalvaryAndTheIronFistKnockTheirTargetBack) {
    for (const char* kind : {"Calvary", "IronFist"}) {
        SCOPED_TRACE(kind);
        Field f;
        Character& attacker = Put(kind, 0, {0, 0, -2}, "MoveForward");
        Character& target = Put("IronFist", 1, {0, 0, 1}, "Sleep");
        const float start = target.Model()->position().z;
        float farthest = start;
        RunUntil(4, [&] {
            farthest = std::max(farthest, target.Model()->position().z);
            return false;
        });
        EXPECT_GT(farthest, start + 1.5f) << "not knocked back";
        EXPECT_LT(target.Blood(), target.MaxBlood());
        (void)attacker;
    }
}

// The Berserker's rage: an area around it hits a bystander every half second for three seconds.
TEST(ShippedTemplateRoles, TheBerserkerHitsSixTimesInThreeSeconds) {
    Field f;
    Put("Berserker", 0, {0, 0, -1}, "MoveForward");
    Put("TempBoss", 1, {0, 0, 0.7f}, "Sleep");  // its target, the nearest: a heavy one
    Character& bystander = Put("TempBoss", 1, {-2.0f, 0, -1.2f}, "Sleep");
    int hits = 0;
    int64_t last = bystander.Blood();
    RunUntil(4, [&] {
        if (bystander.Blood() < last) ++hits;
        last = bystander.Blood();
        return false;
    });
    EXPECT_EQ(hits, 6);
}

// The fire dragon's breath hurts the two enemies inside its box ahead, the target and the one behind it.
TEST(ShippedTemplateRoles, TheFireDragonHitsTwoEnemiesInItsBox) {
    Field f;
    Put("FireDragon", 0, {0, 0, -3}, "MoveForward");
    Character& a = Put("TempBoss", 1, {0, 0, 0}, "Sleep");
    Character& b = Put("Infantry", 1, {0.8f, 0, 2.5f}, "Sleep");
    EXPECT_TRUE(RunUntil(4, [&] { return a.Blood() < a.MaxBlood() && b.Blood() < b.MaxBlood(); }))
        << a.Blood() << "/" << a.MaxBlood() << ", " << b.Blood() << "/" << b.MaxBlood();
}

// The golem stomps the enemies around it; the shadow caster fires its volley of five bolts.
TEST(ShippedTemplateRoles, TheBossesStompOrFireTheirVolley) {
    {
        SCOPED_TRACE("TempBoss");
        Field f;
        Put("TempBoss", 0, {0, 0, -1}, "MoveForward");
        Character& a = Put("IronFist", 1, {0, 0, 1.5f}, "Sleep");
        Character& b = Put("IronFist", 1, {-2, 0, 0}, "Sleep");
        EXPECT_TRUE(RunUntil(4, [&] { return a.Blood() < a.MaxBlood() && b.Blood() < b.MaxBlood(); }));
    }
    {
        SCOPED_TRACE("TempBoss0");
        Field f;
        Put("TempBoss0", 0, {0, 0, -4}, "MoveForward");
        Character& target = Put("TempBoss", 1, {0, 0, 2}, "Sleep");
        std::set<const qf::Object*> bolts;
        RunUntil(4, [&] {
            for (Flyable* fly : qf::FindAll<Flyable>())
                if (fly->object().activeInTree() && fly->object().name().rfind("ShadowBolt", 0) == 0)
                    bolts.insert(&fly->object());
            return false;
        });
        EXPECT_GE(bolts.size(), 5u);
        EXPECT_LT(target.Blood(), target.MaxBlood());
    }
}

// The player's hero fires its skill from the skill panel's button, not by itself.
TEST(ShippedTemplateRoles, AHerosButtonFiresItsSkill) {
    Field f;
    qf::Object& panel = qf::Object::Create("SkillPanel");
    auto& controller = panel.AddComponent<SkillUIController>();
    qf::Object& buttonObject = qf::Object::Create("Skill", panel);
    auto& button = buttonObject.AddComponent<qf::UIButton>();
    qf::Object::Create("Image_CD", buttonObject).AddComponent<qf::UIImage>();
    Character& hero = Put("Hero_Tavish", 0, {0, 0, -1}, "MoveForward");
    auto* skills = hero.object().Get<SkillManager>();
    ASSERT_NE(skills, nullptr);
    skills->autoSkill = false;
    skills->SetPlayerHeroSkillUI(&controller);
    Character& target = Put("TempBoss", 1, {0, 0, 1.5f}, "Sleep");
    std::vector<std::string> used;
    EventManager::OnEventHandler onUse = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs& args) { used.push_back(args.at(0).AsString().value_or("")); });
    EventManager::Instance().AddListener(QuillfrayEvents::event_UseSkill, onUse);
    RunUntil(2, [] { return false; });
    EXPECT_TRUE(used.empty()) << "the player's hero fired by itself";
    button.PerformClick();
    qf::RunFrames(1, kDt);
    EXPECT_EQ(used, (std::vector<std::string>{"1"}));
    (void)target;
}

}  // namespace
