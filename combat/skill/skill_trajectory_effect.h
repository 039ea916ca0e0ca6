#pragma once
// A skill's trajectory effect: spawned at the skill's "EffectOn", sized over the skill's area, then played.
#include "engine/object/component.h"

class SkillTrajectoryEffect : public qf::Component {
public:
    float Distance = 0;
    float Size = 0;
    virtual void Play() = 0;
};
