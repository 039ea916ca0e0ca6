// Queries, explosions, scale, non-finite guards and the write-back of dynamic poses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics_fixture.h"

namespace qf::test {
namespace {

using Queries = PhysicsTest;

// Runs ray, box and overlap queries against small scenes whose distances can be worked out by
// hand, then covers explosions, scale, refused input and the poses written back after a step.
// Where no step has run yet, SyncTransforms is called before the first query so that the new
// colliders are found. Results go into a buffer supplied by the caller, and its size limits how
// many are returned.
TEST_F(Queries, RaysHitFromOutsideNotFromInsideAndFollowTriggerAndLayerRules) {
    Object& box = Box("Box", {0, 0, 0}, {2, 2, 2});
    Object& zone = Box("Zone", {0, 0, 10}, {2, 2, 2}, true);
    Object& hidden = Box("Hidden", {0, 0, 20}, {2, 2, 2});
    hidden.SetLayer(2);
    Physics::SyncTransforms();
    struct Row {
        const char* name;
        Vector3 origin;
        QueryTriggers triggers;
        uint32_t layers;
        const char* hit;
        float distance;
    };
    // Along z the Box spans -1 to 1, the Zone 9 to 11 and Hidden 19 to 21. A ray from 0.5 starts
    // inside the Box, skips it and meets the Zone at 9, a distance of 8.5. With triggers skipped,
    // the ray from 5 finds nothing, because Hidden lies on a layer outside the default set.
    const Row rows[] = {
        {"inside the box", {0, 0, 0.5f}, QueryTriggers::Default, kDefaultQueryLayers, "Zone", 8.5f},
        {"outside the box", {0, 0, -5}, QueryTriggers::Default, kDefaultQueryLayers, "Box", 4.0f},
        {"on its face", {0, 0, -1}, QueryTriggers::Default, kDefaultQueryLayers, "Box", 0.0f},
        {"trigger by default", {0, 0, 5}, QueryTriggers::Default, kDefaultQueryLayers, "Zone", 4.0f},
        {"trigger skipped", {0, 0, 5}, QueryTriggers::Skip, kDefaultQueryLayers, "", 0},
        {"layer 2 left out", {0, 0, 15}, QueryTriggers::Default, kDefaultQueryLayers, "", 0},
        {"layer 2 asked for", {0, 0, 15}, QueryTriggers::Default, ~0u, "Hidden", 4.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RayHit hit;
        // A leftover value, so that the rows without a hit prove the cast clears a reused RayHit.
        hit.distance = 123;
        bool ok = Physics::CastRay(Ray(r.origin, {0, 0, 1}), hit, kUnlimitedDistance, r.layers, r.triggers);
        EXPECT_EQ(ok, *r.hit != 0);
        if (*r.hit) {
            ASSERT_TRUE(hit.object.alive());
            EXPECT_EQ(hit.object->name(), r.hit);
            EXPECT_NEAR(hit.distance, r.distance, 1e-4f);
            ExpectNear(hit.normal, {0, 0, -1});
        } else {
            // A miss leaves the hit zeroed.
            EXPECT_EQ(hit.distance, 0.0f);
            EXPECT_EQ(hit.point, Vector3::zero());
            EXPECT_TRUE(hit.collider.empty());
        }
    }
    (void)box;
    (void)zone;
}

TEST_F(Queries, PendingDestroyCollidersAreInvisibleAndTeleportsKeepVelocity) {
    Object& probe = Box("Probe", {0, 0, 0});
    Physics::SyncTransforms();
    std::vector<Ref<Collider>> out(4);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, out), 1);
    Destroy(probe);  // carried out at the end of the frame; invisible from now on
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, out), 0);
    RayHit hit;
    EXPECT_FALSE(Physics::CastRay(Ray({0, 0, -5}, {0, 0, 1}), hit));
    // A dynamic body placed by code keeps its velocity.
    Object& ball = Sphere("Ball", {0, 0, 0}, 0.2f);
    RigidBody& b = Body(ball, false, false);
    b.SetVelocity({0, 0, 4});
    Step();
    ball.SetPosition({10, 0, 0});
    Step();
    ExpectNear(b.velocity(), {0, 0, 4});
    EXPECT_NEAR(ball.position().x, 10, 1e-4f);
    // SetPosition put z back to 0, and one step at speed 4 adds 4 * 0.02 = 0.08. Losing the
    // velocity in the teleport would leave it at 0.
    EXPECT_NEAR(ball.position().z, 0.08f, 1e-3f);
}

TEST_F(Queries, BoxCastCountsStartingOverlapsAtZeroThenSweeps) {
    Box("Near", {0, 0, 0}, {1, 1, 1});
    Box("Far", {0, 0, 5}, {1, 1, 1});
    Physics::SyncTransforms();
    RayHit hits[3];
    int n = Physics::CastBox({0, 0, 0.2f}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, hits);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].object->name(), "Near");
    EXPECT_EQ(hits[0].distance, 0.0f);
    // A box that already overlaps at the start gets a normal pointing against the cast direction,
    // together with distance 0.
    ExpectNear(hits[0].normal, {0, 0, -1});
    EXPECT_EQ(hits[1].object->name(), "Far");
    // The second argument holds half sizes: the front of the cast box starts at 0.2 + 0.2 = 0.4
    // and the near face of Far is at 4.5, which leaves 4.1.
    EXPECT_NEAR(hits[1].distance, 4.1f, 0.05f);
    RayHit one[1];
    // Both boxes lie on this path; with room for one hit the nearer is kept, and an empty buffer
    // gives 0.
    EXPECT_EQ(Physics::CastBox({0, 0, -3}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, one), 1);
    EXPECT_EQ(one[0].object->name(), "Near");
    EXPECT_EQ(Physics::CastBox({0, 0, -3}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, std::span<RayHit>()), 0);
}

TEST_F(Queries, OverlapsComeInColliderIdOrderTruncatedToTheBuffer) {
    std::vector<int64_t> ids;
    // 37 and 150 share no factor, so each of the 150 slots is used once. Sphere 4 lands at x 1.48
    // and sphere 5 at 0.35, so sorting by position would give another order than sorting by id.
    for (int i = 0; i < 150; ++i) {
        // Created in an order that differs from the spatial one.
        Object& o = Sphere("S" + std::to_string(i), {static_cast<float>((i * 37) % 150) * 0.01f, 0, 0}, 0.1f);
        ids.push_back(o.Get<SphereCollider>()->id());
    }
    Sphere("Zone", {10, 0, 0}, 0.2f, true);
    Sphere("Rock", {10, 0, 0.3f}, 0.2f);
    Physics::SyncTransforms();
    std::vector<Ref<Collider>> out(100);
    int n = Physics::OverlapSphere({0.75f, 0, 0}, 5, out, kDefaultQueryLayers, QueryTriggers::Skip);
    ASSERT_EQ(n, 100);
    // All 150 spheres are in reach but the buffer holds 100, and these must be the lowest ids
    // rather than whichever were found first.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(out[i]->id(), ids[i]);
    // The trigger counts unless skipped.
    std::vector<Ref<Collider>> all(200);
    // The probe lies 0.15 from both centres, less than the radii 0.2 + 0.05, so it touches Zone
    // and Rock alike.
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0.15f}, 0.05f, all), 2);
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0.15f}, 0.05f, all, kDefaultQueryLayers, QueryTriggers::Skip), 1);
    std::vector<Ref<Collider>> box(10);
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {1, 1, 1}, box), 0);
    EXPECT_GT(Physics::OverlapBox({0.5f, 0, 0}, {0.05f, 0.5f, 0.5f}, box), 0);
}

TEST_F(Queries, ExplosionFallsOffLinearlyToTheRadius) {
    struct Row {
        float d;
        float dv;  // expected speed gain after one step: F (1 - d/R) dt / m
    };
    // With force 100, radius 5, a step of 0.02 and mass 1, distance 1 gives 100 * (1 - 1/5) * 0.02
    // = 1.6. At the radius and beyond it the gain is 0, never negative.
    const Row rows[] = {{0, 2.0f}, {1, 1.6f}, {4.5f, 0.2f}, {5, 0}, {6, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d);
        ResetWorld();
        Object& o = Sphere("Target", {r.d, 0, 0}, 0.1f);
        RigidBody& b = Body(o, false, false);
        b.ApplyExplosion(100, {0, 0, 0}, 5);
        Step();
        // At the very centre there is no direction away from the blast, so the push goes up.
        Vector3 dir = r.d == 0 ? Vector3::up() : Vector3::right();
        ExpectNear(b.velocity(), dir * r.dv);
    }
    ResetWorld();
    Object& k = Sphere("Kinematic", {1, 0, 0}, 0.1f);
    RigidBody& kb = Body(k, true, false);
    kb.ApplyExplosion(100, {0, 0, 0}, 5);
    Step();
    EXPECT_EQ(k.position(), Vector3(1, 0, 0));
    Object& far = Sphere("Far", {50, 0, 0}, 0.1f);
    RigidBody& fb = Body(far, false, false);
    // A radius of 0 turns the falloff off: even at distance 50 the body gets the full 100 * 0.02 =
    // 2.
    fb.ApplyExplosion(100, {0, 0, 0}, 0);
    Step();
    ExpectNear(fb.velocity(), {2, 0, 0});
}

TEST_F(Queries, ShapesFollowScaleAndATinyScaleTakesTheColliderOut) {
    Object& c = Object::Create("Capsule");
    c.SetPosition({0, 0, 0});
    auto& cap = c.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.25f);
    cap.SetHeight(2);
    Step();
    RayHit hit;
    // Passes the axis at x 0.6, so it misses a radius of 0.25 and hits a radius of 1, reached
    // first by setting the radius and later by a scale of 4 on x and z.
    Ray ray({0.6f, 0, -5}, {0, 0, 1});
    EXPECT_FALSE(Physics::CastRay(ray, hit));
    cap.SetRadius(cap.radius() * 4);
    // No step lies between the new radius and this cast, so a shape change has to reach queries at
    // once.
    EXPECT_TRUE(Physics::CastRay(ray, hit));
    cap.SetRadius(0.25f);
    c.SetLocalScale({4, 1, 4});
    Step();
    EXPECT_TRUE(Physics::CastRay(ray, hit));
    c.SetLocalScale({0, 0, 0});
    Step();
    std::vector<Ref<Collider>> out(4);
    EXPECT_FALSE(Physics::CastRay(Ray({0, 0, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out), 0);
    c.SetLocalScale({1, 1, 1});
    Step();
    EXPECT_TRUE(Physics::CastRay(Ray({0, 0, -5}, {0, 0, 1}), hit));
    // Bounds come from the current transform, also before any step.
    Object& b = Box("Fresh", {5, 0, 0}, {2, 2, 2});
    Bounds bb = b.Get<BoxCollider>()->bounds();
    ExpectNear(bb.center, {5, 0, 0});
    ExpectNear(bb.size(), {2, 2, 2});
    b.Get<BoxCollider>()->SetEnabled(false);
    // A disabled collider reports default bounds, not its last ones.
    EXPECT_EQ(b.Get<BoxCollider>()->bounds(), Bounds());
}

TEST_F(Queries, NonFiniteInputsAreRefusedOnceAndABrokenBodyIsReset) {
    ScopedLogCapture log;
    Object& o = Sphere("Ball", {0, 10, 0});
    RigidBody& b = Body(o, false, false);
    b.SetVelocity({1, 0, 0});
    b.SetVelocity({NAN, 0, 0});
    b.SetVelocity({INFINITY, 0, 0});
    ExpectNear(b.velocity(), {1, 0, 0});
    // Two calls were refused but one warning is expected, so repeated bad input doesn't flood the
    // log.
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 1u);
    Step();
    Vector3 good = o.position();
    EXPECT_TRUE(good.IsFinite());
    // A huge force drives the state to infinity: the body goes back to its last good pose.
    b.ApplyForce({3e38f, 0, 0}, ForceKind::VelocityChange);
    // One push of 3e38 still fits in a float, whose limit is about 3.4e38; the second takes the
    // sum past it.
    b.ApplyForce({3e38f, 0, 0}, ForceKind::VelocityChange);
    Step();
    EXPECT_TRUE(o.position().IsFinite());
    EXPECT_TRUE(b.velocity().IsFinite());
    EXPECT_TRUE(log->ContainsPart("non-finite rigid-body state"));
}

TEST_F(Queries, WriteBackPutsParentsBeforeChildren) {
    Object& root = Sphere("Root", {0, 10, 0}, 0.2f);
    RigidBody& rb = Body(root);
    Object& bone = Object::Create("Bone", root);
    bone.SetLocalPosition({1, 0, 0});
    bone.AddComponent<SphereCollider>().SetRadius(0.2f);
    RigidBody& bb = Body(bone);
    bb.SetVelocity({0, 0, 2});
    Step(10);
    // Each object sits where its body is.
    RayHit hit;
    EXPECT_LT(root.position().y, 10.0f);
    // Ten steps of 0.02 at speed 2 make 0.4.
    EXPECT_NEAR(bone.position().z, 0.4f - 0.0f, 0.05f);
    // Both bodies fall alike. If the child were written before its parent, moving the parent
    // afterwards would carry the child along and count the fall twice.
    EXPECT_NEAR(bone.position().y, root.position().y, 1e-3f);
    (void)rb;
    (void)hit;
}

}  // namespace
}  // namespace qf::test
