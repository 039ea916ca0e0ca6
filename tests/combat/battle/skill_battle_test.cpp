// A melee row against units that carry skills on cool-down triggers: a single, an area, a period, a volley and a
// hook skill, each fired by the melee attack in place of a swing, until the battle ends.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "combat/attack/attack_behaviour.h"
#include "combat/movement/move_strategy.h"
#include "combat/skill/pirate_skill_expression.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/pool/pools.h"
#include "../skill/skill_test_support.h"

namespace {

// An inactive, dead or base character does not count, so the battle loop sees 0 as soon as a side
// has no fighting unit left, even while its base stands.
int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

// kKinds is the number of kinds, not a kind. It sizes the use counters and wraps the unit index,
// so a new kind goes before it and needs a case in Equip and a name in the test's list, in the
// same order.
enum Kind { Single, Area, Period, Volley, HookThrow, kKinds };

// Gives a spawned melee unit one skill of that kind, fired by its melee attack every 2 s at most.
ISkillExpression& Equip(Character& unit, Kind kind) {
    qf::Object& root = unit.object();
    // Set by each real kind's case. Passing kKinds would leave it null for the dereference at the
    // end, so callers must pass a real kind.
    ISkillExpression* skill = nullptr;
    switch (kind) {
        case Single: {
            auto& s = AddSkill<SkillAttackSingleExpression>(unit, TriggerSkill::CDTriggerSkill, 2);
            // The repel effect is a component on the caster's own root; the skill only refers to
            // it.
            auto& repel = root.AddComponent<BeRepelledBySkillExpression>();
            repel.m_Distance = 2;
            s.canHitFly = true;
            s.beSkillAttackEffectExpression = qf::Ref<IBeSkillAttackEffectExpression>(&repel);
            skill = &s;
            break;
        }
        case Area: {
            auto& s = AddSkill<SkillAttackRangeExpression>(unit, TriggerSkill::CDTriggerSkill, 2);
            s.skillAttackRange = qf::Ref<SkillAttackRange>(&AddArea(root, {0, 1, 1.5f}, {3, 2, 3}));
            s.haveSkillEffect = true;
            s.beHitEffect = CombatField::Load("Effects/Trajectory");
            s.effectPos = qf::Ref<qf::Object>(unit.Model());
            skill = &s;
            break;
        }
        case Period: {
            auto& s = AddSkill<SkillAttackRangePeriodDamageExpression>(unit, TriggerSkill::CDTriggerSkill, 2);
            SkillAttackRange& area = AddArea(root, {0, 1, 1.5f}, {3, 2, 3});
            // The area gets a StickWith aimed at the caster's model, and the skill is given both
            // the area and the StickWith.
            auto& stick = area.object().AddComponent<StickWith>();
            stick.target = qf::Ref<qf::Object>(unit.Model());
            s.skillAttackRange = qf::Ref<SkillAttackRange>(&area);
            s.stickWith = qf::Ref<StickWith>(&stick);
            s.triggerStay = true;
            // Three periods of 0.5 fit into the whole time of 1.5, which is shorter than the
            // cool-down of 2.
            s.allTime = 1.5f;
            s.period = 0.5f;
            skill = &s;
            break;
        }
        case Volley: {
            auto& s = AddSkill<SkillLongRangeAttackFixedAmountExpression>(unit, TriggerSkill::CDTriggerSkill, 2);
            s.skillAttackRange = qf::Ref<SkillAttackRange>(&AddArea(root, {0, 1, 4}, {8, 2, 8}));
            s.shootPrefab = CombatField::Load("Bullets/Arrow");
            s.shootPoint = qf::Ref<qf::Object>(unit.Model());
            s.maxAmount = 3;
            skill = &s;
            break;
        }
        case HookThrow: {
            auto& s = AddSkill<PirateSkillExpression>(unit, TriggerSkill::CDTriggerSkill, 2);
            qf::Object& start = qf::Object::Create("StartPoint", root);
            start.SetLocalPosition({0, 1, 0.5f});
            qf::Object& hook = qf::Object::Create("Hook", root);
            qf::Object& moving = qf::Object::Create("MoveHook", root);
            moving.SetLocalPosition({0, 1, 0.5f});
            // The catch volume is made on the moving hook rather than on the root, so it travels
            // with the hook. Its local position repeats that of StartPoint, where the throw
            // begins.
            SkillAttackRange& catchVolume = AddArea(moving, {}, {0.4f, 0.4f, 0.4f}, "Catch");
            // Switched off only after the catch volume has been added, so the hook and its volume
            // start the battle inactive.
            moving.SetActive(false);
            s.skillAttackRange = qf::Ref<SkillAttackRange>(&catchVolume);
            // The hook uses two ranges: the unit's existing sensor here, and the small catch
            // volume above as its attack range.
            s.rangeSensor = unit.combatContext->sensor;
            s.startPoint = qf::Ref<qf::Object>(&start);
            s.hook = qf::Ref<qf::Object>(&hook);
            s.moveHook = qf::Ref<qf::Object>(&moving);
            s.anim = unit.thirdPersonController->animator;
            s.skillTime = 0.3f;
            s.hookDis = 4;
            skill = &s;
            break;
        }
        case kKinds:
            break;
    }
    // Ties the skill to the attack: the melee attack fires skills through this manager, so without
    // the link the unit would have a skill but its swings would not set it off.
    root.Get<MeleeAttack>()->m_SkillManager = qf::Ref<SkillManager>(&Manager(unit));
    return *skill;
}

TEST(SkillBattle, UnitsWithEveryKindOfSkillFightAMeleeRowUntilTheBattleEnds) {
    // A fixed seed makes the random draws repeat from run to run, so a failure can be reproduced.
    qf::ScopedRandomSeed seed(7);
    qf::ScopedLogCapture log;
    CombatField field;
    CombatField::AddAiMode(CombatMode::Normal);
    qf::RunFrames(1, 1.0 / 60);
    // Weak references, because a unit can fall and leave the field while its skill is still being
    // watched; tryGet() below then gives null instead of a dangling pointer.
    std::vector<std::pair<Kind, qf::Ref<ISkillExpression>>> skills;
    for (int i = 0; i < 10; ++i) {
        // Close rows: a unit pushed or dragged aside still meets the other side (the march keeps its x).
        const float x = -5.4f + 1.2f * static_cast<float>(i);
        Character& u = *CombatField::Spawn("Units/MeleeSoldier", 0, {x, 0, -10});
        UseFixedProvider(u, 15);
        // Ten units over five kinds: i = 0 and 5 are single, 1 and 6 area, and so on, so every
        // kind is carried by two units.
        const auto kind = static_cast<Kind>(i % kKinds);
        skills.emplace_back(kind, qf::Ref<ISkillExpression>(&Equip(u, kind)));
        CombatField::Spawn("Units/MeleeSoldier", 1, {x, 0, 10});
    }
    std::array<int, kKinds> uses{};
    // Holds each skill's flag from the previous frame, so that a use is counted when the flag
    // rises, not on every frame it stays up.
    std::vector<bool> armed(skills.size(), false);
    double t = 0;
    const double dt = 1.0 / 60;
    // Ends when a base falls, when either side has no unit left, or after 300 s of game time, so a
    // stalled battle fails the check below instead of hanging.
    while (t < 300 && !field.playerBase->Dead() && !field.enemyBase->Dead() && Alive(0) > 0 && Alive(1) > 0) {
        qf::RunFrames(1, dt);
        t += dt;
        for (size_t i = 0; i < skills.size(); ++i) {
            ISkillExpression* s = skills[i].second.tryGet();
            const bool now = s && s->canTriggerEvent;
            // For flags of off, on, on, off, on over five frames this adds 2. A skill that is gone
            // reads as off, and a flag that rises and falls within a single frame is not seen.
            if (now && !armed[i]) ++uses[skills[i].first];
            armed[i] = now;
        }
    }
    qf::RunFrames(120, dt);
    // Describes every unit still standing, for the message shown if the time runs out: where it
    // is, how far its model has drifted from it, and what it was doing.
    std::string left;
    for (Character* c : qf::FindAll<Character>()) {
        if (!c->object().activeInTree() || c->Dead() || CharacterUtils::IsBase(*c)) continue;
        StateBehaviour* state = c->CurrentState();
        auto p = c->object().position();
        auto m = c->Model()->localPosition();
        left += "\n side " + std::to_string(c->group) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                std::to_string(p.z) + " model " + std::to_string(m.x) + "," + std::to_string(m.y) + "," +
                std::to_string(m.z) + " state " + (state ? state->typeName() : "none") +
                " hitFly " + std::to_string(c->combatContext->beHitFly) + " target " +
                std::to_string(c->combatContext->target.alive());
        // Only the hook throwers have this component. An open hook or an unusual animator speed
        // shows a throw that has not finished.
        if (auto* h = c->object().Get<PirateSkillExpression>())
            left += " hook open " + std::to_string(h->isOpenSkill) + " anim " + std::to_string(h->anim->speed());
    }
    EXPECT_LT(t, 300) << "no side won within 300 s" << left;
    // Indexed by Kind, so the order must match the enum.
    const char* names[] = {"single", "area", "period", "volley", "hook"};
    for (int k = 0; k < kKinds; ++k) EXPECT_GT(uses[static_cast<size_t>(k)], 0) << names[k] << " never fired";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
