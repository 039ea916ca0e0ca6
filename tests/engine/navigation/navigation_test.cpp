// Navigation on a 20 × 20 m plane baked by the test: paths around carved boxes, MoveTo answers, slides instead of
// searches, stopping, the body-driven pattern and data replacement.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/content/resources.h"
#include "engine/navigation/bake.h"
#include "engine/navigation/nav_data.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/world_modules.h"

namespace qf {
namespace {

// Exercises agents, obstacles and nav data on a flat baked mesh. The plane is baked once, on the
// first call, and the fixture adds those tiles to the global Navigation state before each test
// body, so new agents find a mesh to attach to. MoveTo answers immediately, but walking, carving
// and re-attaching happen while the world steps, so tests step before checking them. Handles
// returned by Navigation decide which data set a removal affects.
const std::vector<uint8_t>& PlaneTiles() {
    static const std::vector<uint8_t> tiles = [] {
        NavGeometry g;
        // Half extents: the box spans -10 to 10 in x and z, and its top lies at y = 0.
        g.AddBox({0, -0.1f, 0}, Quaternion::identity(), {10, 0.1f, 10});
        return BakeNavMesh(g, NavBakeSettings{});
    }();
    return tiles;
}

class Nav : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists when the modules are
    // installed and the tiles added.
    Nav() {
        InstallWorldModules();
        handle_ = Navigation::AddTileSet(PlaneTiles(), "plane");
    }
    // Frames one fixed step long, 0.02 s, so step counts below convert directly to seconds: 50
    // steps are 1 s.
    void Step(int n = 1) { world_.Frames(n, Time::fixedStep()); }
    static NavAgent& Agent(Vector3 at, float stopping = 0) {
        Object& o = Object::Create("Agent");
        // Must come before AddComponent: the agent attaches to the mesh where it stands when it is
        // enabled.
        o.SetPosition(at);
        auto& a = o.AddComponent<NavAgent>();
        a.SetRadius(0.4f);
        a.SetStoppingDistance(stopping);
        return a;
    }
    TestWorld world_;
    // Zero means no data set; AddTileSet returns it when it refuses the bytes.
    Navigation::DataHandle handle_ = 0;
};

TEST_F(Nav, BakeIsDeterministicAndRejectsEmptyGeometry) {
    NavGeometry g;
    g.AddBox({0, -0.1f, 0}, Quaternion::identity(), {10, 0.1f, 10});
    // A fresh bake of the same box must match the cached one byte for byte.
    EXPECT_EQ(BakeNavMesh(g, NavBakeSettings{}), PlaneTiles());
    EXPECT_THROW(BakeNavMesh(NavGeometry{}, NavBakeSettings{}), ArgumentError);
    ScopedLogCapture log;
    EXPECT_EQ(Navigation::AddTileSet({1, 2, 3}, "junk"), 0u);
    EXPECT_TRUE(log->ContainsPart("not a nav-mesh tile set"));
    EXPECT_TRUE(Navigation::hasData());  // the good set stays
}

TEST_F(Nav, AgentWalksAroundACarvedBoxAndStopsAtItsGoal) {
    Object& block = Object::Create("Block");
    block.AddComponent<NavObstacle>();  // a carving 1 m box by default
    // Scales the 1 m box to a footprint reaching 1.5 m from the origin in x and z.
    block.SetLocalScale({3, 2, 3});
    NavAgent& a = Agent({-6, 0, 0}, 0.5f);
    Step();  // the tile cache carves within the step
    ASSERT_TRUE(a.MoveTo({6, 0, 0}));
    EXPECT_EQ(a.pathState(), PathState::Complete);
    // Tracks the larger of |x| and |z|, which measures distance in squares around the box: 1.5 is
    // its edge, and a point at (-2, 1) counts as 2.
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        Step();
        Vector3 p = a.object().position();
        closest = std::min(closest, std::max(std::fabs(p.x), std::fabs(p.z)));
    }
    // Never inside the 3 × 3 m footprint (plus the agent's radius, less a small tolerance).
    EXPECT_GT(closest, 1.5f + 0.3f);
    EXPECT_LE(Vector3::Distance(a.object().position(), {6, 0, 0}), 0.5f + 0.1f);
    EXPECT_EQ(a.pathState(), PathState::Complete);
}

TEST_F(Nav, ABoxEnabledAtStepNChangesPlansFromTheNextStep) {
    NavAgent& a = Agent({-6, 0, 0});
    ASSERT_TRUE(a.MoveTo({6, 0, 0}));
    Step(5);
    EXPECT_NEAR(a.object().position().z, 0, 0.05f);  // straight line
    Object& block = Object::Create("Block");
    block.SetPosition({0, 0, 0});
    // Six metres deep, so it blocks the straight route from z = -3 to 3 and a detour must exceed
    // 3.
    block.SetLocalScale({2, 2, 6});
    block.AddComponent<NavObstacle>();
    Step();
    // The goal is unchanged, but the old straight route must not survive the carve.
    ASSERT_TRUE(a.MoveTo({6, 0, 0}));
    float maxZ = 0;
    for (int i = 0; i < 300; ++i) {
        Step();
        maxZ = std::max(maxZ, std::fabs(a.object().position().z));
    }
    EXPECT_GT(maxZ, 3.0f);
}

TEST_F(Nav, MoveToAnswersAtOnce) {
    NavAgent& a = Agent({0, 0, 0});
    EXPECT_TRUE(a.onMesh());
    EXPECT_TRUE(a.MoveTo({5, 0, 5}));
    EXPECT_EQ(a.pathState(), PathState::Complete);
    // 10 m outside the plane: false, state unchanged.
    EXPECT_FALSE(a.MoveTo({20, 0, 0}));
    EXPECT_EQ(a.pathState(), PathState::Complete);
    EXPECT_EQ(a.destination(), Vector3(5, 0, 5));
    // Enabled 8 m above the mesh: off the mesh until moved within reach and enabled again.
    NavAgent& high = Agent({0, 8, 0});
    EXPECT_FALSE(high.onMesh());
    EXPECT_FALSE(high.MoveTo({1, 0, 1}));
    high.object().SetPosition({0, 1, 0});
    // Switching off and on makes the agent try to attach again; a height of 1 m is within reach
    // where 8 m was not.
    high.SetEnabled(false);
    high.SetEnabled(true);
    EXPECT_TRUE(high.onMesh());
    EXPECT_TRUE(high.MoveTo({1, 0, 1}));
}

TEST_F(Nav, TheSameOrASlidingGoalCostsNoSearch) {
    NavAgent& a = Agent({-5, 0, 0});
    // The counter is shared by the whole run, so only differences from this value mean anything.
    int64_t before = Navigation::searchCount();
    // The first call searches; the other 99 repeat the goal and reuse its path while the agent
    // walks.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(a.MoveTo({5, 0, 0}));
        Step();
    }
    EXPECT_EQ(Navigation::searchCount() - before, 1);
    before = Navigation::searchCount();
    for (int i = 0; i < 20; ++i) {
        // The goal jumps from z = 0 to -2, then slides in 0.2 m steps up to 1.8, and none of these
        // moves may start a search.
        ASSERT_TRUE(a.MoveTo({5, 0, -2 + 0.2f * i}));
        Step();
    }
    EXPECT_EQ(Navigation::searchCount() - before, 0);
}

TEST_F(Nav, StopHoldsAtOnceAndResumeReachesTheSameGoal) {
    NavAgent& a = Agent({-5, 0, 0});
    ASSERT_TRUE(a.MoveTo({5, 0, 0}));
    Step(20);
    EXPECT_GT(a.velocity().magnitude(), 1.0f);
    a.SetStopped(true);
    // Read before any step: stopping zeroes the velocity within the call itself.
    EXPECT_EQ(a.velocity(), Vector3::zero());
    Vector3 held = a.object().position();
    Step(10);
    EXPECT_LT(Vector3::Distance(a.object().position(), held), 0.05f);
    // Resuming needs no new MoveTo, because the goal is kept while stopped.
    a.SetStopped(false);
    Step(300);
    EXPECT_LT(Vector3::Distance(a.object().position(), {5, 0, 0}), 0.2f);
    // A stopping distance of 2 holds the agent 2 m off.
    NavAgent& b = Agent({-5, 0, 3}, 2);
    ASSERT_TRUE(b.MoveTo({5, 0, 3}));
    Step(300);
    float d = Vector3::Distance(b.object().position(), {5, 0, 3});
    // Bounded on both sides, so walking on to the goal fails as surely as halting too early.
    EXPECT_GT(d, 1.7f);
    EXPECT_LE(d, 2.05f);
}

TEST_F(Nav, ABodyDrivenByTheDesiredVelocityArrives) {
    Object& ground = Object::Create("Ground");
    // Half of the 1 m thickness puts the top at y = 0, level with the mesh; the capsule, 1 m tall
    // and centred at 0.5, starts resting on it.
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    Object& unit = Object::Create("Unit");
    unit.SetPosition({-5, 0.5f, 0});
    auto& cap = unit.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.3f);
    cap.SetHeight(1);
    auto& body = unit.AddComponent<RigidBody>();
    body.SetFreezeRotation(true, true, true);
    auto& agent = unit.AddComponent<NavAgent>();
    // The agent only plans here. The body moves the object, otherwise both would write its
    // position.
    agent.SetMovesObject(false);
    agent.SetRadius(0.4f);
    agent.SetStoppingDistance(0.3f);
    for (int i = 0; i < 300; ++i) {
        // The order matters: tell the agent where physics left the unit, request the goal, then
        // read the velocity for the coming step.
        agent.SetSimulatedPosition(unit.position());
        agent.MoveTo({5, 0, 0});
        Vector3 v = agent.desiredVelocity();
        // Keeps the body's own vertical speed so that gravity and ground contact still work.
        body.SetVelocity({v.x, body.velocity().y, v.z});
        Step();
    }
    // Height is dropped because the unit's centre rides about 0.5 m above the mesh.
    Vector3 p = unit.position();
    EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {5, 0, 0}), 0.5f);
}

TEST_F(Nav, DataReplaceAndRemoveAndLateAttach) {
    NavAgent& a = Agent({0, 0, 0});
    ASSERT_TRUE(a.onMesh());
    {
        ScopedLogCapture log;
        Navigation::DataHandle second = Navigation::AddTileSet(PlaneTiles(), "again");
        EXPECT_NE(second, 0u);
        EXPECT_TRUE(log->ContainsPart("replaces the active nav mesh"));
        EXPECT_FALSE(a.onMesh());  // re-attaches at the next step
        Step();
        EXPECT_TRUE(a.onMesh());
        // A stale handle must not remove the set that replaced it.
        Navigation::Remove(handle_);  // no longer active: nothing
        EXPECT_TRUE(Navigation::hasData());
        Navigation::Remove(second);
    }
    EXPECT_FALSE(Navigation::hasData());
    EXPECT_FALSE(a.onMesh());
    EXPECT_FALSE(a.MoveTo({1, 0, 1}));
    // Created with no data at all, this agent must attach by itself on the first step after a set
    // is added.
    NavAgent& early = Agent({2, 0, 2});
    EXPECT_FALSE(early.onMesh());
    Navigation::AddTileSet(PlaneTiles(), "plane");
    Step();
    EXPECT_TRUE(early.onMesh());
    EXPECT_TRUE(a.onMesh());
}

TEST_F(Nav, DataAssetsLoadTheirTileFileUnderTheAssetsRootOnly) {
    Resources::SetRoot(QF_TEST_FIXTURES);
    auto data = Resources::Load<NavMeshData>("navigation/GroundNavMesh");
    ASSERT_TRUE(data);
    // Takes the fixture's plane away so that the loaded asset is the mesh under test.
    Navigation::Remove(handle_);
    Navigation::DataHandle h = Navigation::Add(*data);
    EXPECT_NE(h, 0u);
    NavAgent& a = Agent({-5, 0, -5});
    EXPECT_TRUE(a.MoveTo({6, 0.3f, 6}));  // on top of the step
    Vector3 top;
    // The search box is tall enough to reach from y = 1 down to the top of the step.
    EXPECT_TRUE(Navigation::Sample({6, 1, 6}, {0.5f, 2, 0.5f}, top));
    // Tile-cache polygons carry no detail mesh: heights are the polygon's, within a cell or so.
    EXPECT_NEAR(top.y, 0.2f, 0.25f);
    ScopedLogCapture log;
    // A path climbing out of the root, an absolute path and a file that does not exist: each is
    // refused with one logged error, hence the count of 3.
    for (const char* file : {"../navigation/Ground.navbin", "/etc/passwd", "navigation/Missing.navbin"}) {
        // The asset itself builds from text without trouble; the file is refused later, in Add.
        auto bad = std::dynamic_pointer_cast<const NavMeshData>(Resources::FromText(
            std::string(R"({"type":"NavMeshData","fields":{"file":")") + file + R"("}})", "Bad"));
        ASSERT_TRUE(bad);
        EXPECT_EQ(Navigation::Add(*bad), 0u) << file;
    }
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 3u);
    // Failed additions leave the active set in place.
    EXPECT_TRUE(Navigation::hasData());
}

TEST_F(Nav, AgentsTurnTheirObjectJumpWhenPlacedAndSteerAroundStandingObstacles) {
    NavAgent& a = Agent({-5, 0, 0});
    a.SetAngularSpeed(90);
    ASSERT_TRUE(a.MoveTo({5, 0, 0}));
    // Ten steps at 90°/s over 0.02 s give about 18°, inside the 5 to 30 window; the 50 further
    // steps allow 108° in total, enough to finish the quarter turn.
    Step(10);
    // Turning toward +x at 90°/s: partway after 0.2 s, there after 1 s.
    float yaw = a.object().eulerAngles().y;
    EXPECT_GT(yaw, 5.0f);
    EXPECT_LT(yaw, 30.0f);
    Step(50);
    EXPECT_NEAR(a.object().eulerAngles().y, 90.0f, 1.0f);
    // Placed far off its corridor: it starts over there and re-plans to the same goal.
    a.SetSimulatedPosition({0, 0, 8});
    EXPECT_LT(Vector3::Distance(a.simulatedPosition(), {0, 0, 8}), 0.2f);
    EXPECT_EQ(a.pathState(), PathState::Complete);
    // A standing (not carving) obstacle on the way is steered around.
    Object& post = Object::Create("Post");
    post.SetPosition({0, 0, -5});
    auto& ob = post.AddComponent<NavObstacle>();
    // Without carving the mesh stays whole and the planned line runs straight through the post, so
    // avoidance during the steps has to bend the route.
    ob.SetCarve(false);
    NavAgent& b = Agent({-6, 0, -5});
    ASSERT_TRUE(b.MoveTo({6, 0, -5}));
    float closest = 1e9f;
    for (int i = 0; i < 250; ++i) {
        Step();
        closest = std::min(closest, Vector3::Distance(b.object().position(), post.position()));
    }
    // The default box is 0.5 m from centre to side, so 0.6 keeps the agent's centre outside its
    // faces.
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(Vector3::Distance(b.object().position(), {6, 0, -5}), 0.3f);
}

}  // namespace
}  // namespace qf
