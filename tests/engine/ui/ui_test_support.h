#pragma once
// Small screens built in code for the UI model's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"

namespace qf::test {

class UITest : public ::testing::Test {
public:
    void SetUp() override {
        RegisterUIComponents();
        ResetWorld();
        Resources::SetRoot(QF_TEST_FIXTURES "/ui");
    }
    void TearDown() override {
        ResetWorld();
        Resources::SetRoot("assets");
    }

    // A root overlay canvas (720x1280 headless, factor 1) and the scene's router.
    Object& Canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Object& o = Object::Create(name);
        auto& c = o.AddComponent<UICanvas>();
        c.sortingOrder = sortingOrder;
        c.FitScreen();
        if (!UIRouter::Current()) UIRouter::Ensure();
        return o;
    }
    // An element with a rect of the given size at an anchored position (centre anchors).
    static Object& Element(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Object& o = Object::Create(name, parent);
        auto& r = o.AddComponent<UIRect>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return o;
    }
    static Object& Image(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Object& o = Element(parent, name, pos, size);
        o.AddComponent<UIImage>();
        return o;
    }
    static UIButton& Button(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Object& o = Image(parent, name, pos, size);
        return o.AddComponent<UIButton>();
    }
    // Screen point of an element's centre.
    static Vector2 Centre(Object& o) {
        auto c = o.Get<UIRect>()->WorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // A press on one frame and a release on the next.
    static void Tap(Vector2 p) {
        Input::QueuePointerDown(p);
        RunFrames(1);
        Input::QueuePointerUp(p);
        RunFrames(1);
    }
};

}  // namespace qf::test
