// The unit's small companions: the ground test, the side registry and the animation-event relay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/unit/character.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "support/combat_field.h"

namespace {

// Check() is called directly in the later steps, so each result comes from the colliders as they
// were just placed and not from a frame in between.
TEST(Companions, TheGroundTestSeesGroundAndFallingLayers) {
    CombatField field;
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    qf::RunFrames(2);
    EXPECT_TRUE(unit.groundedChecker->grounded);
    EXPECT_FALSE(unit.Falling());

    // Over a pit marked on a falling layer, far below: falling, and kept so in the air.
    auto& pit = qf::Object::Create("Pit");
    pit.SetLayer(qf::Layers::NameToLayer("Obstacle"));
    pit.SetPosition({0, -200, 0});
    pit.AddComponent<qf::BoxCollider>().SetSize({4, 1, 4});
    // Brings the new collider's position into the physics scene before the rays are cast. Without
    // it they could miss the pit.
    qf::Physics::SyncTransforms();
    unit.groundedChecker->fallingLayer = qf::Layers::Bit(qf::Layers::NameToLayer("Obstacle"));
    // The unit has not moved since it last read as grounded, so the pit's falling layer is what
    // turns the answer.
    unit.groundedChecker->Check();
    EXPECT_FALSE(unit.groundedChecker->grounded);
    EXPECT_TRUE(unit.Falling());
    // An empty mask matches no layer, and at a height of 5 the ground is out of reach as well.
    // With no hit at all, the false from the previous check has to remain.
    unit.groundedChecker->fallingLayer = 0;
    unit.object().SetPosition({0, 5, 0});
    qf::Physics::SyncTransforms();
    unit.groundedChecker->Check();
    EXPECT_FALSE(unit.groundedChecker->grounded) << "neither ray hits: the value is kept";
}

// The unit is spawned on side 0, so reading 1 afterwards shows that Register wrote the registry's
// id into it. One Unregister is enough to empty the list after two calls to Register.
TEST(Companions, ASideRegistryListsEachUnitOnceAndSetsItsSide) {
    CombatField field(false);
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    CharacterGroup group;
    group.id = 1;
    group.Register(unit);
    group.Register(unit);
    EXPECT_EQ(group._characters.size(), 1u);
    EXPECT_EQ(unit.Group(), 1);
    group.Unregister(unit);
    EXPECT_TRUE(group._characters.empty());
}

TEST(Companions, ClipEventsReachTheRootOnceThroughTheModelBridge) {
    CombatField field(false);
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    auto* listener = unit.Model()->Get<AnimatorEventListener>();
    ASSERT_NE(listener, nullptr) << "added to the animator's object";
    EXPECT_EQ(listener->events.size(), 1u);
    unit.characterModelBridge->OnCreate();  // a second set-up still subscribes once
    EXPECT_EQ(listener->events.size(), 1u);
    std::vector<std::string> seen;
    // Added after the size checks, so that this extra handler does not disturb the count of one.
    listener->AddHandler([&](std::string_view n) { seen.emplace_back(n); });
    auto* melee = unit.object().Get<MeleeAttack>();
    // Set by hand so that AttackOff has something to clear. The event is raised on the model's
    // listener while the attack sits on the root, so the change shows that it was passed on.
    melee->_animating = true;
    listener->OnEvent("AttackOff");
    EXPECT_FALSE(melee->_animating) << "relayed to the root's attacks";
    EXPECT_EQ(seen, (std::vector<std::string>{"AttackOff"}));
}

}  // namespace
