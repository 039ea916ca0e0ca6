#pragma once
// The side a unit fights for; also the payload of side-carrying events (ink over, battle over).
#include <cstdint>

#include "engine/base/enum_info.h"

enum class CharacterGroupDict : int32_t {
    Player = 0,
    Enemy = 1,
};

QF_ENUM_NAMES(CharacterGroupDict, "CharacterGroupDict", {CharacterGroupDict::Player, "Player"},
              {CharacterGroupDict::Enemy, "Enemy"});
