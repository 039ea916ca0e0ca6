#pragma once
#include <cstdint>

#include "engine/base/enum_info.h"

// The fixed badges of tab and entry buttons.
enum class StaticRedDots : int32_t {
    商店 = 0,
    士兵 = 1,
    英雄 = 2,
    等级奖励 = 3,
    主界面宝箱 = 4,
};

QF_ENUM_NAMES(StaticRedDots, "StaticRedDots", {StaticRedDots::商店, "商店"}, {StaticRedDots::士兵, "士兵"},
              {StaticRedDots::英雄, "英雄"}, {StaticRedDots::等级奖励, "等级奖励"},
              {StaticRedDots::主界面宝箱, "主界面宝箱"});
