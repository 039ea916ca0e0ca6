#pragma once
// Wiggles its object while enabled: a quick turn to -3 degrees, then endless swings between +3 and -3 degrees. When
// switched off (or removed) the swing stops where it is and the object turns back to 0 in 0.1 s.
#include <string_view>

#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/tween/tween.h"

class UIWiggle : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "UIWiggle";
    static constexpr float _tripTime = 0.05f;
    static constexpr float _rotation = 3.0f;
    static constexpr float kSwingTime = 0.1f;

    template <class V>
    void Describe(V&) {}
    void OnEnabled() override;
    void OnDisabled() override;

private:
    qf::Routine Wiggle();
    qf::Tween Turn(float degrees, float seconds);
    qf::Tween _tween;
    qf::RoutineHandle routine_;
};
