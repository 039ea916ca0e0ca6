// The facility registry: resets on ResetWorld in registration order, teardowns on quit in reverse order, each call
// isolated, entries replaced in place by name and kept across resets.
#include "engine/frame/modules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "support/recorder.h"

using qf::test::AddRecorder;
using qf::test::Journal;
using Strings = std::vector<std::string>;

namespace {

class Modules : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    void TearDown() override {
        // The registry outlives the test: leave the entries inert.
        for (const char* name : {"modules-test.a", "modules-test.b", "modules-test.c"})
            qf::RegisterEngineModule(name, {}, {});
    }
    qf::TestWorld world;
    qf::ScopedLogCapture log;
};

TEST_F(Modules, ResetsRunInRegistrationOrderOnEveryResetAndReplaceInPlace) {
    qf::RegisterEngineModule("modules-test.a", [] { Journal().push_back("a.reset"); });
    qf::RegisterEngineModule("modules-test.b", [] { throw std::runtime_error("b failed"); });
    qf::RegisterEngineModule("modules-test.c", [] {
        // A reset sees the world already emptied.
        Journal().push_back(qf::Object::FindNamed("Doomed") ? "c.world-left" : "c.reset");
    });
    AddRecorder(qf::Object::Create("Doomed"), "D");
    Journal().clear();
    qf::ResetWorld();
    EXPECT_EQ(Journal(), (Strings{"D.disable", "D.destroyed", "a.reset", "c.reset"}));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "RuntimeError: b failed")) << "a throwing reset is logged";

    // Re-registering replaces the entry where it stands; the registry survives the reset above.
    qf::RegisterEngineModule("modules-test.a", [] { Journal().push_back("a2.reset"); });
    qf::RegisterEngineModule("modules-test.b", [] { Journal().push_back("b.reset"); });
    Journal().clear();
    qf::ResetWorld();
    EXPECT_EQ(Journal(), (Strings{"a2.reset", "b.reset", "c.reset"}));
}

TEST_F(Modules, TeardownsRunInReverseOrderAfterTheWorldIsGone) {
    qf::RegisterEngineModule("modules-test.a", {}, [] { Journal().push_back("a.teardown"); });
    qf::RegisterEngineModule("modules-test.b", {}, [] { throw std::runtime_error("b teardown failed"); });
    qf::RegisterEngineModule("modules-test.c", {},
                             [] { Journal().push_back(qf::Object::FindNamed("Q") ? "c.world-left" : "c.teardown"); });
    AddRecorder(qf::Object::Create("Q"), "Q");
    qf::RunFrames(1);
    Journal().clear();
    qf::App::Quit();
    EXPECT_TRUE(qf::Engine::finished());
    EXPECT_EQ(Journal(), (Strings{"Q.quit", "Q.disable", "Q.destroyed", "c.teardown", "a.teardown"}));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "RuntimeError: b teardown failed"));
    Journal().clear();
    qf::ResetWorld();
    EXPECT_TRUE(Journal().empty()) << "a reset runs no teardown";
}

}  // namespace
