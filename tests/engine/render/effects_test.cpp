// Particle emitters (finish, stop actions, bursts, restarts) and trails, in the effects phase.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/frame/engine.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/render/drawers.h"
#include "engine/render/effects.h"
#include "engine/render/particles.h"

namespace {

// Steps emitters, trails and lines through frames of fixed length, mostly 0.1 s, and checks
// particle counts, finish times and points against values worked out by hand. Emitters come from a
// helper that sets their fields before activation, since being enabled starts them playing. Tests
// that need several independent runs reset the world and install the render data again each time.
class Effects : public ::testing::Test {
protected:
    void SetUp() override { qf::InstallRenderData(); }
    qf::TestWorld world;
};

// The object is inactive while the fields are set, because activation starts the play and should
// find the final values. The emitter belongs to its object, so the returned reference is good only
// while that lives.
qf::ParticleEmitter& MakeEmitter(float duration, float lifetime, bool loop, float rate = 10) {
    auto& o = qf::Object::Create("Fx");
    o.SetActive(false);
    auto& e = o.AddComponent<qf::ParticleEmitter>();
    e.duration = duration;
    e.startLifetime = lifetime;
    e.loop = loop;
    e.rate = rate;
    o.SetActive(true);
    return e;
}

// Seconds of 0.1 s frames until the emitter reports finished (or the limit).
double TimeToFinish(qf::ParticleEmitter& e, double limit = 20) {
    // Adding 0.1 repeatedly gathers rounding error; the small margin keeps the last step from
    // being lost. The result is a multiple of the frame length, or -1 when the limit passes first.
    for (double t = 0.1; t <= limit + 1e-9; t += 0.1) {
        qf::RunFrames(1, 0.1);
        if (e.finished()) return t;
    }
    return -1;
}

TEST_F(Effects, FinishTimes) {
    struct Case {
        float duration, lifetime;
        bool loop;
        double stopAt;  // < 0: never stopped
        // A negative value means the emitter must not finish within the helper's 20 s limit.
        double finished;
    } cases[] = {
        {1.0f, 0.5f, false, -1, 1.5},  // emits for a second, the last particles live half a second more
        {2.0f, 0.3f, false, -1, 2.3},
        {1.0f, 0.5f, true, -1, -1},    // looping never finishes on its own
        {1.0f, 0.5f, true, 0.5, 1.0},  // stopped: the live particles age out
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world. The render data installed by SetUp belonged to the world
        // before the reset, so it is installed again.
        qf::ResetWorld();
        qf::InstallRenderData();
        auto& e = MakeEmitter(c.duration, c.lifetime, c.loop);
        double finished;
        if (c.stopAt >= 0) {
            qf::RunSeconds(c.stopAt, 0.1);
            e.Stop();
            // The helper counts from the stop, so the time already run is added: 0.5 + 0.5 = 1.0
            // for the last case.
            finished = c.stopAt + TimeToFinish(e);
        } else {
            finished = TimeToFinish(e);
        }
        // The never-finishing case is matched exactly, as -1 is a marker and not a time. The
        // others may be off by one 0.1 s frame plus rounding.
        if (c.finished < 0)
            EXPECT_EQ(finished, -1) << "duration " << c.duration;
        else
            EXPECT_NEAR(finished, c.finished, 0.11) << "duration " << c.duration << " loop " << c.loop;
    }
}

TEST_F(Effects, StopActionsRunOnceWhenTheTreeFinishes) {
    auto& disabled = MakeEmitter(0.2f, 0.2f, false);
    disabled.stopAction = qf::StopAction::Disable;
    auto& destroyed = MakeEmitter(0.2f, 0.2f, false);
    destroyed.stopAction = qf::StopAction::Destroy;
    // A child emitter that lives longer holds the parent's finish back.
    auto& child = qf::Object::Create("Sparks", destroyed.object()).AddComponent<qf::ParticleEmitter>();
    // The child needs up to 0.2 + 1.0 = 1.2 s. It is still alive after the first 6 frames (0.6 s)
    // and done after 14 (1.4 s).
    child.duration = 0.2f;
    child.loop = false;
    child.startLifetime = 1.0f;
    // A handle can still be asked whether the object lives once it is destroyed; the emitter
    // reference cannot.
    qf::Ref<qf::Object> destroyedObj(destroyed.object());

    int calls = 0;
    disabled.WhenFinished([&] { ++calls; });
    qf::RunFrames(1, 0.1);
    EXPECT_GT(disabled.particleCount(), 0);
    disabled.object().SetActive(false);
    EXPECT_EQ(disabled.particleCount(), 0) << "an inactive effect keeps no particles";
    disabled.object().SetActive(true);
    // Reactivation started the play afresh, so these 0.5 s are measured from there and cover the
    // 0.2 + 0.2 = 0.4 s it needs.
    qf::RunFrames(5, 0.1);
    EXPECT_FALSE(disabled.object().activeOwn());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(destroyedObj.alive()) << "its child still has live particles";
    qf::RunFrames(8, 0.1);
    EXPECT_FALSE(destroyedObj.alive());

    // Reactivation plays again (playOnEnable) and the stop action runs again for the new play only.
    disabled.object().SetActive(true);
    EXPECT_TRUE(disabled.isEmitting());
    qf::RunFrames(5, 0.1);
    EXPECT_FALSE(disabled.object().activeOwn());
    EXPECT_EQ(calls, 1) << "WhenFinished is one-shot";
}

TEST_F(Effects, BurstsAndStartColourAfterPlay) {
    // A rate of 0 leaves the bursts as the only source, and a 5 s lifetime lets no particle die
    // within the test, so the counts simply add up: 3, then 5, then 8.
    auto& e = MakeEmitter(1.0f, 5.0f, true, 0);
    e.playOnEnable = false;
    e.bursts = {{0.0f, 3}, {0.5f, 2}};
    e.Play();
    e.startColor = qf::Color::red();  // set right after Play: reaches the first particles
    qf::RunFrames(1, 0.1);
    ASSERT_EQ(e.particleCount(), 3);
    EXPECT_EQ(e.particles()[0].color, qf::Color::red());
    qf::RunFrames(4, 0.1);  // t = 0.5: the second burst, exactly on a frame boundary
    EXPECT_EQ(e.particleCount(), 5);
    qf::RunFrames(5, 0.1);  // t = 1.0: the next cycle's 0 burst
    EXPECT_EQ(e.particleCount(), 8);
    for (auto& p : e.particles()) EXPECT_NEAR(p.velocity.magnitude(), e.startSpeed, 1e-4f);
}

TEST_F(Effects, ParticlesReproducePerSeedWithoutTouchingTheGamesDraws) {
    // Resets and reseeds on each call, then returns the particle velocities together with three
    // draws of the game's generator. The draws come after the frame, so anything the particles had
    // taken from that generator would shift them.
    auto run = [](bool withParticles) {
        qf::ResetWorld();
        qf::InstallRenderData();
        qf::Random::Seed(7);
        std::vector<qf::Vector3> velocities;
        if (withParticles) {
            auto& e = MakeEmitter(1.0f, 5.0f, true, 0);
            e.bursts = {{0.0f, 4}};
            qf::RunFrames(1, 0.1);
            for (auto& p : e.particles()) velocities.push_back(p.velocity);
        }
        std::vector<float> game;
        for (int i = 0; i < 3; ++i) game.push_back(qf::Random::Value01());
        return std::make_pair(velocities, game);
    };
    auto first = run(true), second = run(true), none = run(false);
    ASSERT_EQ(first.first.size(), 4u);
    EXPECT_EQ(first.first, second.first);
    // Particles of one burst differ, so the equality above is not just a constant velocity
    // repeated.
    EXPECT_NE(first.first[0], first.first[1]);
    EXPECT_EQ(first.second, none.second) << "particles never shift the game's random sequence";
}

TEST_F(Effects, TimeScaleZeroFreezesParticles) {
    auto& e = MakeEmitter(1.0f, 1.0f, true);
    qf::RunFrames(3, 0.1);
    const int count = e.particleCount();
    qf::Time::SetTimeScale(0);
    // These frames are 0.1 s long but scaled to nothing, so the emitter's clock stays at the 0.3 s
    // of the first three.
    qf::RunFrames(10, 0.1);
    EXPECT_EQ(e.particleCount(), count);
    EXPECT_NEAR(e.time(), 0.3f, 1e-4f);
    // The scale is set through a static call and not on this test's objects, so it is put back.
    qf::Time::SetTimeScale(1);
}

TEST_F(Effects, TrailsSampleAgeAndClear) {
    auto& o = qf::Object::Create("Bullet");
    auto& trail = o.AddComponent<qf::TrailDrawer>();
    trail.time = 0.25f;
    trail.minVertexDistance = 0.5f;
    // Lays one point per frame. After the fourth frame the points at x = 0, 1, 2 and 3 are 0.3,
    // 0.2, 0.1 and 0 s old, so only the first exceeds 0.25 s.
    for (int i = 0; i < 4; ++i) {
        o.SetPosition({static_cast<float>(i), 0, 0});
        qf::RunFrames(1, 0.1);
    }
    // Points older than 0.25 s are gone: the ones laid at x = 1, 2, 3 remain.
    ASSERT_EQ(trail.positionCount(), 3);
    EXPECT_EQ(trail.points().front().position, qf::Vector3(1, 0, 0));
    // Only 0.2 away from the last point at x = 3, under the 0.5 minimum, so no new point is laid.
    o.SetPosition({3.2f, 0, 0});
    qf::RunFrames(1, 0.1);
    EXPECT_EQ(trail.points().back().position, qf::Vector3(3, 0, 0)) << "closer than minVertexDistance";
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    o.SetActive(false);
    qf::RunFrames(2, 0.1);
    EXPECT_EQ(trail.positionCount(), 0) << "inactive objects lay no points";
}

TEST_F(Effects, LinePoints) {
    auto& line = qf::Object::Create("Rope").AddComponent<qf::LineDrawer>();
    line.castShadows = false;
    line.textureMode = qf::LineTextureMode::Tile;
    EXPECT_EQ(line.positionCount(), 0);
    // Valid indices are now 0 and 1; setting index 5 below does not enlarge the line.
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 2, 0});
    line.SetPosition(5, {1, 1, 1});  // ignored with a warning
    EXPECT_EQ(line.GetPosition(1), qf::Vector3(0, 2, 0));
    line.SetStartColor(qf::Color::red());
    line.SetEndColor(qf::Color(1, 0, 0, 0));
    // The gradient blends linearly: halfway between alpha 1 and alpha 0 is 0.5, while the red
    // stays at 1.
    EXPECT_EQ(line.gradient.Evaluate(0.5f), qf::Color(1, 0, 0, 0.5f));
}

}  // namespace
