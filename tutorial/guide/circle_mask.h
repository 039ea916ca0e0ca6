#pragma once
// A second, independent mask pair: a hole that shrinks from the whole canvas onto a target image, and a hit filter
// that lets presses through inside the target only.
#include <array>
#include <memory>
#include <string_view>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

// On the dimming image: without a target every point is a hit; with one, points inside it are not.
class EventPenetrate : public qf::Component, public qf::UIHitFilter {
public:
    static constexpr std::string_view kTypeName = "EventPenetrate";
    qf::Ref<qf::UIImage> target;
    template <class V>
    void Describe(V& v) {
        v("target", target);
    }
    bool IsRaycastLocationValid(qf::Vector2 sp, const qf::Object* eventCamera) override;
};

class CircleShaderController : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CircleShaderController";
    qf::Ref<qf::UIImage> Target;
    qf::Ref<EventPenetrate> eventPenetrate;
    float _shrinkTime = 0.5f;
    qf::Ref<qf::UIRect> canvas;
    std::shared_ptr<qf::Material> _material;

    template <class V>
    void Describe(V& v) {
        v("Target", Target);
        v("eventPenetrate", eventPenetrate);
        v("_shrinkTime", _shrinkTime);
        v("canvas", canvas);
    }

    void SetTargetImage(qf::UIImage& target);
    float currentWidth() const { return _currentWidth; }
    float currentHeight() const { return _currentHeight; }
    int writes() const { return writes_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    std::array<qf::Vector3, 4> _corners;
    float _width = 0, _height = 0;
    float _currentWidth = 0, _currentHeight = 0;
    float _shrinkVelocity1 = 0, _shrinkVelocity2 = 0;
    int writes_ = 0;
};
