#pragma once
// The answer of a unit level-up or star-up; MoneyNotEnough is also the answer when fragments are short or the
// unit is already at its top level or star.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class UpResult : int32_t {
    Success = 0,
    MoneyNotEnough = 1,
};

QF_ENUM_NAMES(UpResult, "UpResult", {UpResult::Success, "Success"}, {UpResult::MoneyNotEnough, "MoneyNotEnough"});
