#include "combat/expression/expression.h"

qf::Routine IExpression::Perform(Character& character) {
    Expression(character);
    co_return;
}

void DeathExpression::Expression(Character&) {
    // A copy: an action may add another, which runs from the next death on.
    auto actions = deathAction;
    for (auto& action : actions)
        if (action) action();
}
