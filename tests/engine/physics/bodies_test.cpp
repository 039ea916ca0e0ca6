// Bodies from templates, kinematic motion, joints and mesh colliders.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_fixture.h"

namespace qf::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, TemplatesDescribeBodiesAndCollidersAndCopiesGetTheirOwnIds) {
    auto asset = Resources::FromText(R"({"type":"Template","root":{"name":"Unit","pos":[0,5,0],"components":[
        {"type":"CapsuleCollider","fields":{"center":[0,0.9,0],"radius":0.3,"height":1.8,"axis":1}},
        {"type":"RigidBody","fields":{"mass":2,"kinematic":true,"freezeRotX":true,"freezeRotZ":true}}]}})",
                                     "Unit");
    auto t = std::dynamic_pointer_cast<const Template>(asset);
    ASSERT_TRUE(t);
    Object& a = Instantiate(*t);
    auto* body = a.Get<RigidBody>();
    auto* cap = a.Get<CapsuleCollider>();
    ASSERT_TRUE(body && cap);
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_TRUE(body->kinematic());
    EXPECT_TRUE(body->freezeRotationX());
    EXPECT_FALSE(body->freezeRotationY());
    EXPECT_EQ(cap->height(), 1.8f);
    EXPECT_EQ(cap->body(), body);
    Object& b = Instantiate(a);
    EXPECT_NE(b.Get<CapsuleCollider>()->id(), cap->id());
    EXPECT_GT(b.Get<CapsuleCollider>()->id(), 0);
    ExpectNear(cap->bounds().center, {0, 5.9f, 0});
}

TEST_F(Bodies, KinematicBodiesReportTheirMoveVelocityAndPushDynamicOnes) {
    Object& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    (void)ground;
    Object& pusher = Box("Pusher", {-2, 0.5f, 0});
    RigidBody& kb = Body(pusher, true);
    Object& crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    Step(5);
    for (int i = 0; i < 50; ++i) {
        pusher.SetPosition(pusher.position() + Vector3(0.04f, 0, 0));
        Step();
    }
    ExpectNear(kb.velocity(), {2, 0, 0}, 1e-3f);
    EXPECT_GT(crate.position().x, 0.5f);
    // A set velocity on a kinematic body is kept and moves nothing; switching kinematic carries no velocity.
    Vector3 at = pusher.position();
    kb.SetVelocity({0, 0, 5});
    Step();
    EXPECT_EQ(pusher.position(), at);
    RigidBody& cb = *crate.Get<RigidBody>();
    cb.SetVelocity({3, 0, 0});
    cb.SetKinematic(true);
    cb.SetKinematic(false);
    EXPECT_EQ(cb.velocity(), Vector3::zero());
    // MoveTo places the body at the next step; the object follows.
    cb.MoveTo({5, 0.5f, 5});
    Step();
    EXPECT_NEAR(crate.position().x, 5, 0.05f);
    EXPECT_NEAR(crate.position().z, 5, 0.05f);
}

TEST_F(Bodies, JointsHoldBonesTogetherAndJoinedBodiesDoNotCollide) {
    Object& hip = Sphere("Hip", {0, 10, 0}, 0.3f);
    Body(hip, false, false);
    hip.AddComponent<ContactLog>();
    Object& leg = Sphere("Leg", {0, 9.5f, 0}, 0.3f);  // overlapping its parent bone
    RigidBody& lb = Body(leg, false, true);
    auto& joint = leg.AddComponent<ConeJoint>();
    joint.connectedBody = Ref<RigidBody>(hip.Get<RigidBody>());
    joint.SetEnabled(false);
    joint.SetEnabled(true);
    ContactLog::Lines().clear();
    Step(30);
    EXPECT_TRUE(ContactLog::Lines().empty());
    // Hanging from the hip, the leg stays at the joint's distance.
    EXPECT_LT(Vector3::Distance(leg.position(), hip.position()), 0.6f);
    // Kinematic for a while (the ragdoll off), then dynamic again: the joint holds again.
    lb.SetKinematic(true);
    Step(5);
    lb.SetKinematic(false);
    Step(30);
    EXPECT_LT(Vector3::Distance(leg.position(), hip.position()), 0.6f);
    // The hip goes first: the leg falls free, nothing dangles.
    Destroy(hip);
    Step(30);
    EXPECT_LT(leg.position().y, 8.0f);
}

TEST_F(Bodies, MeshCollidersAreHitAndOverlapped) {
    Object& floor = Object::Create("Floor");
    floor.SetPosition({0, 1, 0});
    auto& mesh = floor.AddComponent<MeshCollider>();
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Physics::SyncTransforms();
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay(Ray({1, 5, 1}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_EQ(hit.object->name(), "Floor");
    std::vector<Ref<Collider>> out(4);
    EXPECT_EQ(Physics::OverlapSphere({0, 1.2f, 0}, 0.3f, out), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 0}, 0.3f, out), 0);
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 1, 2}), ArgumentError);
    // A ball dropped on it comes to rest on top.
    Object& ball = Sphere("Ball", {0, 3, 0}, 0.25f);
    Body(ball);
    Step(100);
    EXPECT_NEAR(ball.position().y, 1.25f, 0.05f);
}

}  // namespace
}  // namespace qf::test
