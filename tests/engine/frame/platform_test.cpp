// Application information, input frames, named views and a few maths conversions.
#include <gtest/gtest.h>

#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/input.h"
#include "engine/base/math.h"
#include "engine/frame/testing.h"

namespace {

// Checks the values and recorded services of App, the frame-by-frame flags of scripted input, and
// some rotation, colour and number helpers. The fixture's TestWorld gives the first two tests an
// engine to reset and step, while the maths test runs without it. Input is scripted ahead by frame
// number, then sampled after each step and compared with tables.
class Platform : public ::testing::Test {
protected:
    qf::TestWorld world;
};

TEST_F(Platform, ApplicationInformationAndRecordedServices) {
    EXPECT_EQ(qf::App::productName(), "Quillfray");
    EXPECT_EQ(qf::App::identifier(), "com.quillfray.game");
    EXPECT_EQ(qf::App::version(), QF_VERSION);
    EXPECT_EQ(qf::App::platform(), "Linux");
    EXPECT_FALSE(qf::App::isEditorBuild());
    EXPECT_EQ(qf::App::isDebugBuild(), QF_DEBUG_BUILD != 0);
    EXPECT_EQ(qf::App::screenWidth(), 720);
    EXPECT_EQ(qf::App::screenHeight(), 1280);
    EXPECT_EQ(qf::App::internetReachability(), qf::Reachability::LocalNetwork);
    // Changes made here must read back at once, and ResetWorld below must restore the reachability
    // default and empty the URL list.
    qf::App::SetInternetReachability(qf::Reachability::Offline);
    qf::App::KeepScreenAwake(true);
    qf::App::OpenURL("file:///data");
    qf::App::SetClipboard("code");
    EXPECT_TRUE(qf::App::keepScreenAwake());
    EXPECT_EQ(qf::App::openedUrls(), (std::vector<std::string>{"file:///data"}));
    EXPECT_EQ(qf::App::clipboard(), "code");
    qf::ResetWorld();
    EXPECT_EQ(qf::App::internetReachability(), qf::Reachability::LocalNetwork);
    EXPECT_TRUE(qf::App::openedUrls().empty());
}

TEST_F(Platform, KeysAndPointerPerFrame) {
    struct Frame {
        bool pressed, held, released;
    };
    std::vector<Frame> key, pointer;
    // ScriptAt takes an absolute frame number. The first Step below is frame 1, so frame 2 lands
    // at index 1 of the samples.
    qf::Input::ScriptAt(2, {qf::InputEvent::Kind::KeyDown, qf::Key::BackQuote, {}});
    qf::Input::ScriptAt(4, {qf::InputEvent::Kind::KeyUp, qf::Key::BackQuote, {}});
    qf::Input::ScriptAt(2, {qf::InputEvent::Kind::PointerDown, qf::Key::None, {10, 20}});
    qf::Input::ScriptAt(3, {qf::InputEvent::Kind::PointerMove, qf::Key::None, {15, 25}});
    // The press was on frame 2, so this release is not delayed; it shares frame 3 with the move.
    qf::Input::ScriptAt(3, {qf::InputEvent::Kind::PointerUp, qf::Key::None, {15, 25}});
    for (int i = 0; i < 5; ++i) {
        qf::Engine::Step(0.02);
        key.push_back({qf::Input::KeyPressed(qf::Key::BackQuote), qf::Input::KeyHeld(qf::Key::BackQuote),
                       qf::Input::KeyReleased(qf::Key::BackQuote)});
        pointer.push_back({qf::Input::pointerPressed(), qf::Input::pointerHeld(), qf::Input::pointerReleased()});
    }
    // Frames 1..5: pressed on 2, held 2..3 (true on the press frame, false on the release frame), released on 4.
    bool expectKey[5][3] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    // The pointer goes up one frame before the key, so it is held on frame 2 only.
    bool expectPointer[5][3] = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(key[i].pressed, expectKey[i][0]) << "frame " << i + 1;
        EXPECT_EQ(key[i].held, expectKey[i][1]) << "frame " << i + 1;
        EXPECT_EQ(key[i].released, expectKey[i][2]) << "frame " << i + 1;
        EXPECT_EQ(pointer[i].pressed, expectPointer[i][0]) << "frame " << i + 1;
        EXPECT_EQ(pointer[i].held, expectPointer[i][1]) << "frame " << i + 1;
        EXPECT_EQ(pointer[i].released, expectPointer[i][2]) << "frame " << i + 1;
    }
    EXPECT_EQ(qf::Input::pointerPosition(), qf::Vector2(15, 25));
}

TEST(Maths, RotationsAndColourText) {
    // A yaw of 90 degrees turns forward, +z, onto +x.
    qf::Quaternion q = qf::Quaternion::Euler(0, 90, 0);
    qf::Vector3 f = q * qf::Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6f);
    EXPECT_NEAR(f.z, 0, 1e-6f);
    qf::Vector3 up = qf::Quaternion::Euler(90, 0, 0) * qf::Vector3::forward();
    EXPECT_NEAR(up.y, -1, 1e-6f) << "a positive pitch turns forward down";
    // Negative angles come back wrapped into one turn: -10 becomes 350.
    struct {
        qf::Vector3 in, out;
    } euler[] = {{{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 720, 0}, {0, 0, 0}}};
    for (auto& c : euler) {
        qf::Vector3 e = qf::Quaternion::Euler(c.in).eulerAngles();
        // Compares around the circle, so 359.9999 counts as equal to 0.
        EXPECT_NEAR(qf::Mathf::DeltaAngle(e.x, c.out.x), 0, 1e-3f);
        EXPECT_NEAR(qf::Mathf::DeltaAngle(e.y, c.out.y), 0, 1e-3f);
        EXPECT_NEAR(qf::Mathf::DeltaAngle(e.z, c.out.z), 0, 1e-3f);
        // DeltaAngle cannot tell 720 from 0, so the range is checked separately.
        EXPECT_GE(e.y, 0);
        EXPECT_LT(e.y, 360);
    }
    // 0.5 × 255 is 127.5, which rounds up to 128, hex 80.
    EXPECT_EQ(qf::Color(1, 0.5f, 0).ToHexRgb(), "FF8000");
    // Out-of-range channels clamp, 2 to FF and -1 to 00, and NaN becomes 00.
    EXPECT_EQ(qf::Color(2, -1, NAN).ToHexRgb(), "FF0000");
    EXPECT_TRUE(qf::Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Repeat wraps upward, -30 + 360, where a plain remainder would stay negative.
    EXPECT_EQ(qf::Mathf::Repeat(-30, 360), 330);
}

}  // namespace
