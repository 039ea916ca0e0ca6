/*
 * Shrinks a hole in a dimming mask from the full canvas size down to a target image, while a hit
 * filter keeps presses over that image from hitting the mask. OnStart measures target and canvas
 * once and writes the starting values; OnUpdate then eases width and height separately and writes
 * a value only when it changed.
 */
#include "tutorial/guide/circle_mask.h"

#include <cmath>

#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"

using qf::Vector2;

namespace {
// Critically damped approach of `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        // Going from 100 down to 40 with an output of 38, both comparisons are false and therefore
        // equal, so the value lands on 40 and the velocity becomes 0.
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

bool EventPenetrate::IsRaycastLocationValid(Vector2 sp, const qf::Object* eventCamera) {
    qf::UIImage* t = target.tryGet();
    if (!t) return true;
    return !t->rect().ContainsScreen(sp, eventCamera);
}

// OnStart reads Target once, so a later call redirects the hit filter but leaves the hole's centre
// and final size as measured.
void CircleShaderController::SetTargetImage(qf::UIImage& target) {
    Target = qf::Ref<qf::UIImage>(&target);
    if (eventPenetrate.alive()) eventPenetrate->target = Target;
}

void CircleShaderController::OnStart() {
    if (!Target.alive() || !canvas.alive()) return;
    _corners = Target->rect().WorldCorners();
    _width = std::fabs(_corners[0].x - _corners[2].x) / 2;
    _height = std::fabs(_corners[0].y - _corners[2].y) / 2;
    Vector2 screen{_corners[0].x + (_corners[3].x - _corners[0].x) / 2,
                   _corners[0].y + (_corners[1].y - _corners[0].y) / 2};
    const qf::Object* cam = canvas->object().Get<qf::Camera>() ? &canvas->object() : nullptr;
    Vector2 local = screen;
    canvas->ScreenToLocal(screen, local, cam);
    auto c = canvas->WorldCorners();
    _currentWidth = std::fabs(c[0].x - c[2].x);
    _currentHeight = std::fabs(c[0].y - c[2].y);
    if (_material) {
        _material->SetVector("_Center", {local.x, local.y, 0, 0});
        _material->SetFloat("_Width", _currentWidth);
        _material->SetFloat("_Height", _currentHeight);
        ++writes_;
    }
}

void CircleShaderController::OnUpdate() {
    float dt = qf::Time::delta();
    float w = SmoothDamp(_currentWidth, _width, _shrinkVelocity1, _shrinkTime, dt);
    if (!qf::Mathf::Approximately(w, _currentWidth)) {
        _currentWidth = w;
        if (_material) _material->SetFloat("_Width", w), ++writes_;
    }
    float h = SmoothDamp(_currentHeight, _height, _shrinkVelocity2, _shrinkTime, dt);
    if (!qf::Mathf::Approximately(h, _currentHeight)) {
        _currentHeight = h;
        if (_material) _material->SetFloat("_Height", h), ++writes_;
    }
}
