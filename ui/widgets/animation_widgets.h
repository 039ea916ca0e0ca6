#pragma once
// Small components that animate the objects they sit on without code of their own: grow in once, switch objects or
// children on one after another, blink an image, bob up and down, and run a callback when switched off.
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"

// Grows the object from scale 0 back to its own scale once per lifetime, with a small overshoot.
class AnimateOnEnable : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateOnEnable";
    float duration = 0.3f;
    qf::Vector3 _originalScale = qf::Vector3::one();

    // A tween of t's scale to _originalScale over duration (out-back).
    qf::Tween ScaleUp(qf::Object& t);

    template <class V>
    void Describe(V& v) {
        v("duration", duration);
    }
    void OnCreate() override;
    void OnStart() override;
};

// Switches its items' objects off at creation, then on again item by item: each item waits its delay after the one
// before. Runs each time it is enabled and once more at its first frame.
class DelayEnable : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DelayEnable";
    struct Item {
        float delay = 0;
        std::vector<qf::Ref<qf::Object>> enable;
        template <class V>
        void Describe(V& v) {
            v("delay", delay);
            v("enable", enable);
        }
    };
    std::vector<Item> items;

    template <class V>
    void Describe(V& v) {
        v("items", items);
    }
    void OnCreate() override;
    void OnEnabled() override;
    void OnStart() override;

private:
    qf::Routine Run();
};

// Switches its direct children off, then on one by one, `interval` seconds apart, once per lifetime.
class DelayEnableChild : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DelayEnableChild";
    float interval = 0;

    template <class V>
    void Describe(V& v) {
        v("interval", interval);
    }
    void OnCreate() override;
    void OnStart() override;

private:
    void HideChildren();
    qf::Routine Run(std::vector<qf::Ref<qf::Object>> children);
};

// Fades an image out and in again forever, one blink every `frequency` seconds.
class ImageBlink : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ImageBlink";
    qf::Ref<qf::UIImage> image;
    float frequency = 1;

    template <class V>
    void Describe(V& v) {
        v("image", image);
        v("frequency", frequency);
    }
    void OnStart() override;
};

// Moves the object up one unit and down again, then rests, forever.
class UpAndDown : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "UpAndDown";
    float frequency = 1;

    template <class V>
    void Describe(V& v) {
        v("frequency", frequency);
    }
    void OnStart() override;
};

// Runs `action` whenever the component is switched off.
class DisableAction : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DisableAction";
    qf::UIEvent<> action;

    template <class V>
    void Describe(V& v) {
        v("action", action.bindings);
    }
    void OnDisabled() override;
};
