#pragma once
// The camera component: where the view is and how it projects, enough to turn a screen pixel into a world ray and
// a world point into a screen pixel. Screen pixels have their origin at the bottom left, like the pointer.
//
// The camera looks along its object's forward axis (+z) with its up axis; the aspect ratio is the screen's
// (App::screenWidth() / App::screenHeight()), or the render target's when it has one. A perspective camera has a vertical field of view in degrees; an
// orthographic one shows `orthographicSize` world units from the centre to the top edge.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_target.h"

namespace qf {

class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    Color clearColor = Color::black();
    // Cameras draw (and run their image effects) by order, lower first, then in creation order.
    int order = 0;
    // Where the camera draws: a render target, or the screen when null. Its size gives the camera's aspect.
    std::shared_ptr<RenderTarget> target;

    template <class V>
    void Describe(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("clearColor", clearColor);
        v("order", order);
    }

    // The size of what the camera draws into: its target, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    // The image effects' choices in the latest render phase, in effect order.
    const std::vector<ImageEffectRecord>& imageEffects() const { return imageEffects_; }
    void SetImageEffectRecords(std::vector<ImageEffectRecord> r) { imageEffects_ = std::move(r); }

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

private:
    std::vector<ImageEffectRecord> imageEffects_;
};

}  // namespace qf
