// Skill areas: entries in order of entering, leaves reported for colliders disabled or destroyed inside, and the
// queries' filters; a trap acting through a skill area.
#include <gtest/gtest.h>

#include <vector>

#include "combat/skill/skill_attack_range.h"
#include "combat/trap/obstacle_traps.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "skill_test_support.h"

namespace {

// The area is a trigger box 4 units wide around the origin, so it reaches 2 units each way. Bodies
// at x = 1 or -1 overlap it, and those at 20 or 30 are outside. The field is built without bases.
class Area : public ::testing::Test {
protected:
    CombatField field{false};
    qf::Object& areaObject = qf::Object::Create("Area");
    // A reference member has to be bound at initialisation, so the set-up runs in a lambda. It
    // uses `areaObject`, which must stay declared above it because members are initialised in
    // declaration order.
    SkillAttackRange& area = [this]() -> SkillAttackRange& {
        auto& box = areaObject.AddComponent<qf::BoxCollider>();
        box.SetSize({4, 4, 4});
        box.SetTrigger(true);
        return areaObject.AddComponent<SkillAttackRange>();
    }();

    // A kinematic body with one box, at `at`.
    qf::Object& Body(const std::string& name, qf::Vector3 at, const std::string& tag = "") {
        qf::Object& o = qf::Object::Create(name);
        o.SetPosition(at);
        o.SetTag(tag);
        o.AddComponent<qf::RigidBody>().SetKinematic(true);
        o.AddComponent<qf::BoxCollider>();
        return o;
    }
    // Returning by value takes a copy, so a result kept by a test is not changed by the next
    // query.
    std::vector<qf::Object*> Targets() { return area.GetInRangeTargets(); }
};

TEST_F(Area, ListsInOrderOfEnteringAndHearsLeavesOfDisabledAndDestroyedColliders) {
    qf::Object& a = Body("A", {0, 0, 0});
    // A gets its own frames before B exists, which makes the order of entering certain.
    qf::RunFrames(2);
    qf::Object& b = Body("B", {1, 0, 0}, "Enemy");
    qf::Object& far = Body("Far", {20, 0, 0});
    qf::RunFrames(2);
    EXPECT_EQ(Targets(), (std::vector<qf::Object*>{&a, &b}));
    EXPECT_TRUE(area.InRange(a));
    EXPECT_FALSE(area.InRange(far));
    EXPECT_EQ(area.GetInRangeSingleTarget(), &a);
    // The tag passed in names what to leave out: B carries "Enemy" and is dropped, while the
    // untagged A stays.
    EXPECT_EQ(area.GetInRangeEnemys("Enemy"), (std::vector<qf::Object*>{&a}));

    a.Get<qf::BoxCollider>()->SetEnabled(false);
    qf::RunFrames(2);
    EXPECT_FALSE(area.InRange(a)) << "a disabled collider has left";
    // The raw list is read here, not a query, because the queries filter and could hide an entry
    // that was never removed.
    EXPECT_EQ(area._inRange.size(), 1u);
    qf::Destroy(b);
    qf::RunFrames(2);
    EXPECT_TRUE(area._inRange.empty()) << "a destroyed one too";
    EXPECT_EQ(area.GetInRangeSingleTarget(), nullptr);

    // A second collider on one object makes a second entry; one leaving removes one.
    qf::Object& twice = Body("Twice", {0, 0, 0});
    auto& second = twice.AddComponent<qf::SphereCollider>();
    qf::RunFrames(2);
    EXPECT_EQ(Targets(), (std::vector<qf::Object*>{&twice, &twice}));
    second.SetEnabled(false);
    qf::RunFrames(2);
    EXPECT_EQ(Targets(), (std::vector<qf::Object*>{&twice}));
}

TEST_F(Area, QueriesLeaveOutInactiveAndDeadObjectsAndShareOneAnswer) {
    qf::Object& a = Body("A", {0, 0, 0});
    qf::Object& b = Body("B", {1, 0, 0});
    qf::Object& c = Body("C", {-1, 0, 0});
    qf::RunFrames(2);
    ASSERT_EQ(area._inRange.size(), 3u);
    // B keeps its entry in the list; its layer alone must keep it out of the answers.
    b.SetLayer(qf::Layers::NameToLayer("Dead"));
    // The child's own active flag stays on. It is inactive only through its parent C, and that has
    // to be enough to leave it out.
    qf::Object::Create("Child", c).AddComponent<qf::BoxCollider>();
    area.Enter(*c.Find("Child"));
    c.SetActive(false);
    EXPECT_EQ(Targets(), (std::vector<qf::Object*>{&a}));
    // Both queries fill the same vector, so a caller that keeps the reference sees the first
    // answer replaced by the second.
    const std::vector<qf::Object*>& first = area.GetInRangeTargets();
    const std::vector<qf::Object*>& second = area.GetInRangeEnemys("Player");
    EXPECT_EQ(&first, &second) << "one reused answer";
    EXPECT_GE(area.buf.capacity(), SkillAttackRange::kCapacity);
}

TEST_F(Area, AnAreaLeavingTheWorldForgetsWhatWasInside) {
    qf::Object& a = Body("A", {0, 0, 0});
    qf::RunFrames(2);
    ASSERT_EQ(area._inRange.size(), 1u);
    // A moves away while the area is inactive and cannot watch it go. The list therefore has to be
    // dropped with the deactivation, and A must be listed just once when it really enters again.
    areaObject.SetActive(false);
    a.SetPosition({30, 0, 0});
    qf::RunFrames(2);
    areaObject.SetActive(true);
    qf::RunFrames(2);
    EXPECT_TRUE(Targets().empty()) << "what moved away while the area was pooled is not listed";
    a.SetPosition({0, 0, 0});
    qf::RunFrames(2);
    EXPECT_EQ(Targets(), (std::vector<qf::Object*>{&a}));
}

TEST_F(Area, ATrapActsOnWhatItsSkillAreaHolds) {
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 0});
    qf::Object& trap = qf::Object::Create("Saw");
    auto& saw = trap.AddComponent<SawObstacleSkill>();
    saw.skillAttackRange = qf::Ref<qf::Component>(&area);
    saw.damageNum = 10;
    qf::RunFrames(2);
    const int64_t blood = unit.Blood();
    saw.OpenSkillDetection();
    // One frame is enough for the trap to hit, and the flag is off again afterwards: each opening
    // covers a single detection.
    qf::RunFrames(1);
    EXPECT_LT(unit.Blood(), blood);
    EXPECT_FALSE(saw.canSkillDetection);
}

}  // namespace
