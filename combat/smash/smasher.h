#pragma once
// The force with which a striker knocks a killed unit's ragdoll away.
#include <cstdint>
#include <string_view>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/contacts.h"

class RagDoll;
class ThirdPersonController;

class Smasher : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "Smasher";
    enum class SmashType : int32_t { Up = 0, Arrow = 1, Collision = 2 };

    qf::Ref<ThirdPersonController> controller;
    SmashType smashType = SmashType::Up;
    template <class V>
    void Describe(V& v) {
        v("controller", controller);
        v("smashType", smashType);
    }

    // Switches the ragdoll on and pushes every part by the smash type; false (nothing done) when this component is
    // disabled or the controller or the ragdoll is missing. An unknown type is an ArgumentError.
    bool Smash(RagDoll* ragDoll, const qf::Contact* collision);
};

QF_ENUM_NAMES(Smasher::SmashType, "SmashType", {Smasher::SmashType::Up, "Up"}, {Smasher::SmashType::Arrow, "Arrow"},
              {Smasher::SmashType::Collision, "Collision"});
