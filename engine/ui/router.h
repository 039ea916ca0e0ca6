#pragma once
// Pointer routing: hit tests over every UI element under a point and press, release, click and drag delivery.
//
// A hit test collects, front to back, every graphic that is active and enabled, catches input, lies inside every
// clip above it, passes the hit filters on its object and its ancestors up to the canvas, and whose groups let input
// through. Alpha never decides. World canvases are never hit; objects pending destruction count as gone.
//
// An event goes to the nearest object, from the hit upward, with a receiver of its kind, and there to every enabled
// receiver of that kind in component order. The press goes to the nearest press receiver, else the nearest click
// receiver; the release goes to that same object wherever the pointer is; the click follows when the nearest click
// receiver under the release is that object. A drag starts 10 screen pixels from the press point when an object on
// the hit's path up has a drag receiver; when that is not the press target, the press target gets its release at
// once and no click follows.
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"

namespace qf {

class UIRect;

struct PointerEventData {
    Vector2 position;       // screen point now
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement since the last pointer event
    // The top hit under the pointer (null: nothing).
    Ref<Object> currentRaycast;
    // The point in the rect's local plane.
    Vector2 LocalIn(const UIRect& rect) const;
};

class IPointerDownReceiver {
public:
    virtual ~IPointerDownReceiver() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpReceiver {
public:
    virtual ~IPointerUpReceiver() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickReceiver {
public:
    virtual ~IPointerClickReceiver() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Drag receivers get all three calls.
class IDragReceiver {
public:
    virtual ~IDragReceiver() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

enum class UIPointerEvent { Down, Up, Click, BeginDrag, Drag, EndDrag };

class UIRouter : public Component {
public:
    static constexpr std::string_view kTypeName = "UIRouter";
    static constexpr float kDragThreshold = 10;

    // The scene's router (the first live, active one), or null: no UI input.
    static UIRouter* Current();
    // The current router, made on a new root object when none exists.
    static UIRouter& Ensure();

    // Every hit under the point, front to back (empty without a router too).
    static std::vector<Object*> HitAll(Vector2 screenPoint);
    // The top hit, or null.
    static Object* HitTop(Vector2 screenPoint);
    // Exactly that object's receivers of the kind, no bubbling; true when one got it.
    static bool Deliver(Object& target, UIPointerEvent kind, PointerEventData& e);
    // A router exists and something is hit at the kernel's pointer position.
    static bool PointerOverUI();
    // The object last pressed on (null after a press on nothing).
    static Object* selected();
    static void ClearSelection();
    // Whether a text field holds the keyboard.
    static bool editingText();
    static void SetEditingText(Component* field);
    static Component* editingComponent();

    // The count of presses routed so far (close rules compare it with the count when a popup showed).
    static uint64_t pressCount();

    // Routes one pointer event now (the update routes the kernel's pointer; tests and tools may call these).
    void Press(Vector2 p);
    void Move(Vector2 p);
    void Release(Vector2 p);
    void Back();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    PointerEventData Data(Vector2 p);
    Ref<Object> pressTarget_;
    Ref<Object> dragTarget_;
    Vector2 pressPos_, lastPos_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool released_ = false;  // the press target already got its release (a drag took over)
};

// The nearest object from `from` upward with a receiver of the kind (null when none).
Object* NearestReceiver(Object* from, UIPointerEvent kind);

}  // namespace qf
