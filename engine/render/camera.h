#pragma once
// The camera component: where the view is and how it projects, enough to turn a screen pixel into a world ray and
// a world point into a screen pixel. Screen pixels have their origin at the bottom left, like the pointer.
//
// The camera looks along its object's forward axis (+z) with its up axis; the aspect ratio is the screen's
// (App::screenWidth() / App::screenHeight()). A perspective camera has a vertical field of view in degrees; an
// orthographic one shows `orthographicSize` world units from the centre to the top edge.
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace qf {

class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;

    template <class V>
    void Describe(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
    }

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null when none.
    static Camera* Main();

    // Width over height of the screen (1 when the screen has no height).
    static float aspect();

    // The ray from the near plane through the pixel: perspective rays fan out from the camera, orthographic ones
    // run parallel to its forward axis.
    Ray ScreenRay(Vector2 pixel) const;
    // The pixel the world point projects to (x, y) and its distance in front of the camera along the forward
    // axis (z; negative behind it, where x and y mirror).
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace qf
