#pragma once
// Expressions: small components that make something happen when a unit is hit, dies, lands or swings. The unit
// only keeps lists of them and runs a list at the matching moment.
#include <functional>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/routine.h"

class Character;

class IExpression : public qf::Component {
public:
    // The effect, run at once.
    virtual void Expression(Character& character) = 0;
    // A routine whose first step runs Expression and ends without waiting; members with a lasting effect override it.
    virtual qf::Routine Perform(Character& character);
    // Runs Expression at once.
    void Excute(Character& character) { Expression(character); }
};

// Runs the actions added to it, once each in the order added, when its unit dies.
class DeathExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "DeathExpression";
    std::vector<std::function<void()>> deathAction;
    void AddAction(std::function<void()> action) { deathAction.push_back(std::move(action)); }
    void Expression(Character& character) override;
};

// The effect a skill hit plays on the unit it struck (the skill-hit state runs it).
class IBeSkillAttackEffectExpression : public IExpression {
public:
    virtual ~IBeSkillAttackEffectExpression() = default;
};
