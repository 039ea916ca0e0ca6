#pragma once
// The battle modes, each with the behaviour tree its soldiers run.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class CombatMode : int32_t {
    Normal = 1,
    Boss = 2,
};

QF_ENUM_NAMES(CombatMode, "CombatMode", {CombatMode::Normal, "Normal"}, {CombatMode::Boss, "Boss"});
