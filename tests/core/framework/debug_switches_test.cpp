// The debug key and the GM switch defaults.
#include <gtest/gtest.h>

#include "core/framework/debug_manager.h"
#include "core/framework/gm.h"
#include "core/framework/singleton_registry.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/input.h"
#include "engine/ui/ui.h"

namespace {

// Builds just enough of a scene for the debug key to act on: a canvas with a hidden view
// registered as Global/DebugView. The world is reset on both sides of each test, so objects made
// in one do not reach the next.
class DebugSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qf::RegisterUIComponents();
        qf::ResetWorld();
        // The global canvas the start-up makes, with the debug view hidden.
        qf::Object& canvas = qf::Object::Create("GlobalCanvas");
        canvas.AddComponent<qf::UICanvas>();
        qf::Object& view = qf::Object::Create("DebugView", canvas);
        auto& v = view.AddComponent<qf::UIView>();
        v.category = "Global";
        v.name = "DebugView";
        v.startHidden = true;
    }
    void TearDown() override { qf::ResetWorld(); }

    // Press and release each get a frame of their own, so a second call is seen as a new press and
    // not as a key still held.
    static void PressBackQuote() {
        qf::Input::QueueKeyDown(qf::Key::BackQuote);
        qf::Engine::Step(1.0 / 60);
        qf::Input::QueueKeyUp(qf::Key::BackQuote);
        qf::Engine::Step(1.0 / 60);
    }
    static bool ViewVisible() { return qf::UIView::Find("Global", "DebugView")->IsVisible(); }
};

TEST_F(DebugSwitchesTest, BackQuotePressedTwiceShowsThenHidesTheViewAndRestoresTheFlag) {
    DebugManager& manager = DebugManager::Instance();
    // Taken after Instance() has made the manager; unlike a plain reference, a Ref checks that its
    // component is alive on each access.
    qf::Ref<DebugManager> handle = DebugManager::instance;
    qf::ScopedLogCapture cap;
    EXPECT_FALSE(manager.debug);

    PressBackQuote();
    EXPECT_TRUE(handle->debug);
    EXPECT_TRUE(ViewVisible());
    PressBackQuote();
    EXPECT_FALSE(handle->debug);
    EXPECT_FALSE(ViewVisible());
    // The message comes once per press, including the press that turns the flag off.
    EXPECT_EQ(cap->Count("debug模式已开启"), 2u);

    // Another key, or a held key, does nothing.
    qf::Input::QueueKeyDown(qf::Key::A);
    qf::Engine::Step(1.0 / 60);
    qf::Input::QueueKeyDown(qf::Key::BackQuote);
    qf::Engine::Step(1.0 / 60);
    qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(handle->debug) << "one press, one flip";
}

TEST_F(DebugSwitchesTest, TheGmButtonFlipsOnlyTheFlag) {
    DebugManager& manager = DebugManager::Instance();
    qf::Ref<DebugManager> handle = DebugManager::instance;
    // OnOffDebug returns the new flag value and leaves the view hidden, so the key press that
    // follows flips each from a different state.
    EXPECT_TRUE(manager.OnOffDebug());
    PressBackQuote();
    EXPECT_FALSE(handle->debug) << "the key flips the flag back";
    EXPECT_TRUE(ViewVisible()) << "while it shows the view: the two are out of step";
}

TEST_F(DebugSwitchesTest, InitializeLogsOnlyInADebugBuild) {
    qf::ScopedLogCapture cap;
    DebugManager::Instance().Initialize();
    // Compared with the build kind instead of a fixed value, so the test holds in both kinds of
    // build.
    EXPECT_EQ(cap->Contains("debug模式已开启"), qf::App::isDebugBuild());
}

TEST(GmTest, DefaultsLeaveTheTablesAsTheyAre) {
    // Changes values first, so that finding the defaults afterwards shows a new object was made.
    GM::Instance().Enabled = true;
    GM::Instance().EnemyHpScale = 3;
    ForgetAllSingletons();  // a new run
    const GM& defaults = GM::Instance();
    EXPECT_FALSE(defaults.Enabled);
    EXPECT_EQ(defaults.EnemyAtkScale, 1.0f);
    EXPECT_EQ(defaults.EnemyDefScale, 1.0f);
    EXPECT_EQ(defaults.EnemyHpScale, 1.0f);
    EXPECT_EQ(defaults.SensorRangeScale, 1.0f);
    EXPECT_EQ(&GM::Instance(), &GM::Instance());
}

}  // namespace
