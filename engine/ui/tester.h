#pragma once
// Inspection and a scripted pointer for tests: elements by path, text or component; what the player would see of
// them; clicks that first check the element is really the top hit; a tree dump for failure messages.
//
//   qf::UITester ui;
//   ASSERT_TRUE(ui.Click("PopupCanvas/RewardPopup(Clone)/Container/Claim")) << ui.lastError();
//   ui.Step(2);
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace qf {

class Object;

class UITester {
public:
    // A root or canvas name, then the kernel's Find rules ("Canvas/Panel/Button"); null when none.
    static Object* Find(std::string_view path);
    // The first element (canvas trees, draw order then pre-order) whose text is exactly `text`.
    static Object* FindByText(std::string_view text);
    // "Root/Child/Grandchild".
    static std::string PathOf(const Object& o);

    // The first text on or below the element ("" when none).
    static std::string TextOf(const Object& o);
    // Active in the tree, effective alpha above 0, not clipped away, on screen, scale not 0.
    static bool Shown(const Object& o);
    // Its control's switch with the groups and the enabled switch (true for elements without a control whose
    // groups are interactive).
    static bool Interactive(const Object& o);
    // Axis-aligned bounds of the world corners.
    static Rect ScreenRect(const Object& o);
    // The top hit at the centre resolves to the element (it or an object below it).
    static bool Clickable(const Object& o);

    // Lays out, checks that the element is the top hit at its centre, then scripts a press and a release on the
    // next two frames. False (see lastError) when it is missing, hidden or covered ("blocked by ...").
    bool Click(std::string_view path);
    bool Click(Object& element);
    // Press at the centre, `frames` moves over `delta`, then the release.
    bool Drag(std::string_view path, Vector2 delta, int frames = 5);
    void PressAt(Vector2 point);
    void ReleaseAt(Vector2 point);
    // The back button (Escape) pressed on the next frame.
    void Back();
    // Text typed on the next frame (reaches the focused text field).
    void Type(std::string_view text);
    void Step(int frames = 1, double dt = 0.02);
    const std::string& lastError() const { return error_; }

    // The tree under the root (every canvas when null): names, UI components, texts, shown, interactive, rects.
    static std::string Dump(const Object* root = nullptr);

private:
    bool Fail(std::string message);
    std::string error_;
};

}  // namespace qf
