#pragma once
// Rectangles of UI elements and the canvases they sit on.
//
// A UI element is an ordinary object with a UIRect. The object's transform stays the one truth for position,
// rotation and scale: the anchored position is a view of the local position against the parent's rectangle. Screen
// space is pixels, origin bottom-left, y up; the root of an overlay or camera canvas sits at the screen centre,
// scaled by its scaler's factor, so the world position of an element on it is its screen point.
#include <array>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"

namespace qf {

class UICanvas;

class UIRect : public Component {
public:
    static constexpr std::string_view kTypeName = "UIRect";

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Each setter re-places the children at once, keeping their anchored positions.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The local position relative to the anchor reference point; z is the local z.
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition(Vector2 p);
    void SetAnchoredPosition3D(Vector3 p);
    void SetAnchoredX(float x);
    void SetAnchoredY(float y);

    // The rectangle in local coordinates (pivot at the origin).
    Rect rect() const;
    Vector2 size() const;
    // Sets the width (axis 0) or height (axis 1) whatever the anchors span.
    void SetSizeAlongAnchors(int axis, float size);
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The screen point in this rectangle's local plane; false when the point cannot be mapped (degenerate scale).
    // Overlay and camera canvases share the screen plane, so no camera is needed for them; `camera` is kept for
    // world canvases and is unused headless.
    bool ScreenToLocal(Vector2 screenPoint, Vector2& local, const Object* camera = nullptr) const;
    bool ContainsScreen(Vector2 screenPoint, const Object* camera = nullptr) const;

    // The rect of the parent object, or null (a root or a parent without a rectangle).
    UIRect* parentRect() const;
    // Re-places the direct children after this rectangle's size changed (and theirs, recursively).
    void ReplaceChildren();

    template <class V>
    void Describe(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
        v("anchoredPosition", pendingAnchored_);
    }

    void OnCreate() override;

private:
    friend class UICanvas;
    Vector2 AnchorReference() const;
    // Applies an anchored position read from a template, once the tree exists.
    void Sync() const;
    void Replace();
    void Changed(Vector2 oldSize);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 pendingAnchored_{NAN, NAN};
    mutable Vector2 lastRef_;
    mutable Ref<Object> lastParent_;
    mutable bool placed_ = false;
};

// The rect of an object, added when it has none (every UI component calls this).
UIRect& EnsureRect(Object& object);

enum class UIRenderMode { Overlay = 0, Camera = 1, World = 2 };

// A root canvas, or a nested one with its own sorting.
class UICanvas : public Component {
public:
    static constexpr std::string_view kTypeName = "UICanvas";

    UIRenderMode renderMode = UIRenderMode::Overlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The camera the window draws a camera canvas with (the game's main camera object).
    Ref<Object> worldCamera;

    template <class V>
    void Describe(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("worldCamera", worldCamera);
    }

    // No canvas above this one.
    bool isRoot() const;
    // The root canvas's mode for nested canvases.
    UIRenderMode effectiveMode() const;
    // Whether this canvas is drawn and hit as a group of its own (roots and nested ones overriding sorting).
    bool ownsGroup() const;
    float scaleFactor() const { return scaleFactor_; }
    uint64_t creationSeq() const { return seq_; }

    // Places a root overlay or camera canvas over the current screen (done every layout phase).
    void FitScreen();

    // Live canvases that own a draw group, in draw order: world, then camera, then overlay; each by sorting order,
    // ties in creation order.
    static std::vector<UICanvas*> DrawOrder();

    void OnCreate() override;
    void OnDestroyed() override;

private:
    float scaleFactor_ = 1;
    uint64_t seq_ = 0;
    int lastW_ = -1, lastH_ = -1;
};

// Scales a root canvas with the screen from a reference size.
class UIScaler : public Component {
public:
    static constexpr std::string_view kTypeName = "UIScaler";
    Vector2 referenceResolution{720, 1280};
    // 0 matches the width, 1 the height.
    float match = 1;

    template <class V>
    void Describe(V& v) {
        v("referenceResolution", referenceResolution);
        v("match", match);
    }
    // (w / refW)^(1 - match) * (h / refH)^match; 1 for a degenerate reference or screen.
    float Factor(float screenWidth, float screenHeight) const;
};

}  // namespace qf

// Template fields take these names as well as the numbers.
QF_ENUM_NAMES(qf::UIRenderMode, "UIRenderMode", {qf::UIRenderMode::Overlay, "Overlay"},
              {qf::UIRenderMode::Camera, "Camera"}, {qf::UIRenderMode::World, "World"});
