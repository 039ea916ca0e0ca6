/*
 * Drags the view over a horizontal plane: a press stores the ground point under the pointer, and
 * while it is held the object shifts so that point stays under the pointer.
 */
#include "engine/render/drag_camera.h"

#include <cmath>

#include "engine/frame/input.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"

namespace qf {

bool DragCamera::GroundPoint(Vector2 pixel, Vector3& out) const {
    const Camera* cam = Camera::Main();
    if (!cam) return false;
    Ray r = cam->ScreenRay(pixel);
    // Rays parallel to the ground or pointing away from it never reach it.
    if (std::fabs(r.direction.y) < 1e-6f) return false;
    float t = (groundHeight - r.origin.y) / r.direction.y;
    // Written as a negation so that NaN fails too.
    if (!(t >= 0) || !std::isfinite(t)) return false;
    out = r.GetPoint(t);
    return true;
}

void DragCamera::OnUpdate() {
    if (Input::pointerPressed()) dragging_ = GroundPoint(Input::pointerPosition(), grabbed_);
    if (!Input::pointerHeld()) {
        dragging_ = false;
        return;
    }
    if (!dragging_) return;
    Vector3 now;
    if (!GroundPoint(Input::pointerPosition(), now)) return;
    // Grabbed x = 5, now x = 3: the object moves +2 in x, its height unchanged.
    Vector3 delta = grabbed_ - now;
    object().SetPosition(object().position() + Vector3(delta.x, 0, delta.z));
}

}  // namespace qf
