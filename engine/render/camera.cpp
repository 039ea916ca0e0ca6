#include "engine/render/camera.h"

#include <cmath>

#include "engine/frame/app.h"
#include "engine/object/object.h"

namespace qf {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

struct Frame {
    Vector3 position, right, up, forward;
};

Frame CameraFrame(const Object& o) {
    Quaternion q = o.rotation();
    return {o.position(), q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}

// Half the view's height and width at one unit in front of a perspective camera, or in world units for an
// orthographic one.
Vector2 HalfSize(const Camera& c) {
    float halfHeight = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * kDegToRad);
    const int w = c.pixelWidth(), h = c.pixelHeight();
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    return {halfHeight * aspect, halfHeight};
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* c : FindAll<Camera>())
        if (c->enabled() && c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() {
    const int w = App::screenWidth(), h = App::screenHeight();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

int Camera::pixelWidth() const {
    return target ? target->width() : App::screenWidth();
}

int Camera::pixelHeight() const {
    return target ? target->height() : App::screenHeight();
}

Ray Camera::ScreenRay(Vector2 pixel) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // Normalised device coordinates: -1 at the left / bottom edge, +1 at the right / top edge.
    const float nx = w > 0 ? pixel.x / w * 2.0f - 1.0f : 0.0f;
    const float ny = h > 0 ? pixel.y / h * 2.0f - 1.0f : 0.0f;
    const Frame f = CameraFrame(object());
    const Vector2 half = HalfSize(*this);
    if (orthographic) {
        Vector3 origin = f.position + f.right * (nx * half.x) + f.up * (ny * half.y) + f.forward * nearClipPlane;
        return Ray(origin, f.forward);
    }
    Vector3 dir = f.forward + f.right * (nx * half.x) + f.up * (ny * half.y);
    return Ray(f.position + dir * nearClipPlane, dir);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const Frame f = CameraFrame(object());
    const Vector3 d = world - f.position;
    const float depth = Vector3::Dot(d, f.forward);
    float x = Vector3::Dot(d, f.right), y = Vector3::Dot(d, f.up);
    const Vector2 half = HalfSize(*this);
    if (!orthographic) {
        // On the camera plane the point has no screen position; it maps to the centre.
        if (depth == 0.0f) return {w * 0.5f, h * 0.5f, 0.0f};
        x /= depth;
        y /= depth;
    }
    const float nx = half.x != 0.0f ? x / half.x : 0.0f;
    const float ny = half.y != 0.0f ? y / half.y : 0.0f;
    return {(nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, depth};
}

}  // namespace qf
