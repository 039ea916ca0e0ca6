#pragma once
// What happened to a unit card in a "士兵升级了" event: level up, star up, or unlock (declared, never sent).
// Reached as EventDictionary::升级类型 by the event's senders and handlers.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class 升级类型 : int32_t {
    升级 = 0,
    升星 = 1,
    解锁 = 2,
};

QF_ENUM_NAMES(升级类型, "升级类型", {升级类型::升级, "升级"}, {升级类型::升星, "升星"}, {升级类型::解锁, "解锁"});
