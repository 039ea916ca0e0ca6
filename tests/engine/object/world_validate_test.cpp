// The world's self-check catches broken bookkeeping, and test frames run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "engine/base/errors.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/object/routine.h"
#include "engine/object/world.h"

namespace {

// Corrupts the component bookkeeping of a live world in one way at a time and expects
// ValidateWorld to throw an InvalidOperationError whose text names the broken rule. The
// parameterised test copies the started and pending lists, lets the case damage them, checks the
// error and puts the copies back. A world in ordinary use must pass the same check, and in debug
// builds RunFrames must raise the error by itself.
struct Walker : qf::Component {};

struct Corruption {
    const char* name;
    std::function<void(qf::detail::World&)> corrupt;
    const char* expected;
};
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class WorldValidation : public ::testing::TestWithParam<Corruption> {
protected:
    qf::TestWorld world;
};

// Never finishes, so the routine is still waiting when the world is validated.
qf::Routine Forever() {
    for (;;) co_await qf::NextFrame();
}

TEST(WorldValidationClean, AWorldInUseValidates) {
    qf::TestWorld world;
    auto& a = qf::Object::Create("A");
    auto& w = a.AddComponent<Walker>();
    w.StartRoutine(Forever());
    w.CallAfter([] {}, 5);
    auto& off = qf::Object::Create("Off");
    off.AddComponent<Walker>().SetEnabled(false);
    qf::Object::Create("Child", a).SetActive(false);
    qf::RunFrames(3);
    EXPECT_NO_THROW(qf::ValidateWorld());
}

TEST_P(WorldValidation, NamesTheBrokenInvariant) {
    // Three started components give StartedOutOfOrder a front and a back that differ; with one the
    // swap would change nothing.
    for (const char* name : {"A", "B", "C"}) qf::Object::Create(name).AddComponent<Walker>();
    // Without an unstarted component PendingStartLost would have nothing to lose and
    // PendingStartTwice would call front() on an empty list.
    qf::Object::Create("Late").AddComponent<Walker>().SetEnabled(false);  // stays pending
    qf::RunFrames(1);
    auto& w = qf::detail::World::Get();
    auto started = w.started;
    auto pending = w.pendingStart;
    GetParam().corrupt(w);
    try {
        qf::ValidateWorld();
        ADD_FAILURE() << "no invariant reported broken";
    } catch (const qf::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    // Validating again after the restore shows that the corruption was the only cause of the
    // error.
    w.started = started;
    w.pendingStart = pending;
    EXPECT_NO_THROW(qf::ValidateWorld());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldValidation,
    ::testing::Values(
        Corruption{"StartedOutOfOrder", [](qf::detail::World& w) { std::swap(w.started.front(), w.started.back()); },
                   "started list out of execution order"},
        Corruption{"PendingStartLost", [](qf::detail::World& w) { w.pendingStart.clear(); },
                   "unstarted component missing from pending starts"},
        Corruption{"PendingStartTwice", [](qf::detail::World& w) { w.pendingStart.push_back(w.pendingStart.front()); },
                   "component pending start twice"},
        Corruption{"StartedComponentPending", [](qf::detail::World& w) { w.pendingStart.push_back(w.started.front()); },
                   "started component still pending start"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

TEST(WorldValidationFrames, TestFramesRunTheCheckInDebugBuilds) {
    if (QF_DEBUG_BUILD == 0) GTEST_SKIP() << "the per-frame check runs in debug builds";
    qf::TestWorld world;
    for (const char* name : {"A", "B"}) qf::Object::Create(name).AddComponent<Walker>();
    qf::RunFrames(1);
    auto& w = qf::detail::World::Get();
    std::swap(w.started.front(), w.started.back());
    EXPECT_THROW(qf::RunFrames(1), qf::InvalidOperationError);
    // Puts the list back in order before the TestWorld is torn down.
    std::swap(w.started.front(), w.started.back());
}

}  // namespace
