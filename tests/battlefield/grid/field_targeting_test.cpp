// A Field is the unit list the combat code's SetTargetToMe reads: opposing units inside it turn to its owner.
#include <gtest/gtest.h>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/grid/grid_system.h"
#include "combat/targeting/combat_context.h"

namespace {

TEST(FieldTargeting, OpposingUnitsInsideTheFieldTargetItsOwner) {
    bftest::BattlefieldField field;
    auto& grid = qf::Object::Create("Grid").AddComponent<GridSystem>();
    grid.width = grid.height = 10;
    qf::Object& volume = qf::Object::Create("Field");
    volume.SetPosition(qf::Vector3(5, 0, 5));
    // The field is filled by colliders entering its volume, so its box is a trigger.
    volume.AddComponent<qf::BoxCollider>().SetTrigger(true);
    auto& unitField = volume.AddComponent<Field>();
    unitField.gridSize = {4, 4, 4};

    auto soldier = bftest::UnitTemplate();
    auto take = [&](qf::Vector3 at, int side) {
        auto* unit =
            qf::Pools::Named("SoldierPool").Take(soldier.get(), at, qf::Quaternion::identity())->Get<Character>();
        // The side is set after the unit leaves the pool but before any frame runs, so targeting
        // first sees it with the right side.
        unit->group = side;
        return unit;
    };
    Character* inside = take(qf::Vector3(5, 0, 5), 1);
    Character* friendInside = take(qf::Vector3(6, 0, 6), 0);
    Character* outside = take(qf::Vector3(-10, 0, 5), 1);
    qf::Object& owner = qf::Object::Create("Owner");
    // The owner stands 20 units from the field's centre, so what counts is being inside the field
    // and not being near the owner.
    owner.SetPosition(qf::Vector3(5, 0, -15));
    owner.AddComponent<Character>().group = 0;
    owner.AddComponent<SetTargetToMe>().field = qf::Ref<qf::Component>(unitField);
    // Units enter the list through physics contacts, which need frames to run before the targets
    // can change.
    qf::RunFrames(5);
    // With an empty list the two negative checks below would pass without proving anything.
    ASSERT_FALSE(unitField.Characters().empty());
    EXPECT_EQ(inside->combatContext->target.tryGet(), &owner);
    EXPECT_NE(friendInside->combatContext->target.tryGet(), &owner) << "the owner's own side is left alone";
    EXPECT_NE(outside->combatContext->target.tryGet(), &owner);
}

}  // namespace
