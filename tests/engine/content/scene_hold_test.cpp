// Scene-load holds: a due load waits while any hold is alive, a hold too old is dropped, LoadNow ignores holds.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

namespace {

// Lets go of a hold from inside a frame's update. It does not own the hold, so the hold must
// outlive the frames in which this component runs.
struct Releaser : qf::Component {
    qf::SceneLoadHold* hold = nullptr;
    void OnUpdate() override { hold->Release(); }
};

// Starts each test with "HoldA" already loaded. Each scene builds one object with a name of its
// own, so finding "InB" shows that "HoldB" has really been built.
class SceneHolds : public ::testing::Test {
protected:
    void SetUp() override {
        qf::Scenes::Register("HoldA", [] { qf::Object::Create("InA"); });
        qf::Scenes::Register("HoldB", [] { qf::Object::Create("InB"); });
        qf::Scenes::LoadNow("HoldA");
    }
    void TearDown() override {
        qf::Scenes::Unregister("HoldA");
        qf::Scenes::Unregister("HoldB");
    }
    static bool InB() { return qf::Object::FindNamed("InB") != nullptr; }
    qf::TestWorld world_;
    qf::ScopedLogCapture log_;
};

TEST_F(SceneHolds, ALoadWaitsForTheLastHoldAndComesAtTheEndOfThatFrame) {
    // Two holds show that the load waits for the count to reach zero: after first is released,
    // second alone still keeps the scene back.
    qf::SceneLoadHold first = qf::Scenes::HoldLoads("first");
    qf::SceneLoadHold second = qf::Scenes::HoldLoads("second");
    EXPECT_EQ(qf::Scenes::holdCount(), 2);
    auto op = qf::Scenes::LoadScene("HoldB");
    qf::RunFrames(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(InB());
    first.Release();
    qf::RunFrames(1);
    EXPECT_FALSE(InB());
    // Released inside a frame: the load comes at the end of that very frame.
    auto& o = qf::Object::Create("Releaser");
    o.AddComponent<Releaser>().hold = &second;
    qf::RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(InB());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(qf::Scenes::holdCount(), 0);
}

// After 30 frames the hold is still in force. Frame 31 drops it, logs its owner, and carries out
// the waiting load in that same frame.
TEST_F(SceneHolds, AHoldOlderThanThirtyFramesIsDroppedWithItsOwnerNamed) {
    qf::SceneLoadHold hold = qf::Scenes::HoldLoads("the slow step");
    auto op = qf::Scenes::LoadScene("HoldB");
    qf::RunFrames(30);
    EXPECT_TRUE(hold.held());
    EXPECT_FALSE(InB());
    qf::RunFrames(1);
    EXPECT_FALSE(hold.held());
    EXPECT_TRUE(InB());
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Warning, "scene-load hold of the slow step dropped after 30 frames"));
    hold.Release();  // releasing a dropped hold is harmless
}

TEST_F(SceneHolds, LoadNowAndAResetIgnoreHolds) {
    qf::SceneLoadHold hold = qf::Scenes::HoldLoads("held");
    {
        // Moving hands the hold over without adding one, so the count falls to 0 when moved leaves
        // its scope, although the emptied hold lives on.
        qf::SceneLoadHold moved = std::move(hold);
        EXPECT_FALSE(hold.held());
        EXPECT_TRUE(moved.held());
    }  // released when it goes
    EXPECT_EQ(qf::Scenes::holdCount(), 0);
    hold = qf::Scenes::HoldLoads("held");
    qf::Scenes::LoadNow("HoldB");
    EXPECT_TRUE(InB());
    // The reset clears the hold from outside while its handle still exists, and the handle
    // notices: held() turns false without a call to Release.
    qf::ResetWorld();
    EXPECT_FALSE(hold.held());
    EXPECT_EQ(qf::Scenes::holdCount(), 0);
}

}  // namespace
