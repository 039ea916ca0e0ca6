#pragma once
// One main-screen box, stored as a JSON record.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/draw_item.h"
#include "core/framework/payload_names.h"
#include "engine/base/enum_info.h"

enum class MainBoxState : int32_t {
    Unactivated = 0,  // collecting points
    Timing = 1,       // counting down
    CanOpen = 2,
};

QF_ENUM_NAMES(MainBoxState, "MainBoxState", {MainBoxState::Unactivated, "Unactivated"},
              {MainBoxState::Timing, "Timing"}, {MainBoxState::CanOpen, "CanOpen"});

// Shared by reference: the list, the screens and the bus events all hold the same box.
class MainBoxData {
public:
    MainBoxData();

    std::string Hash;  // unique id, a new GUID text at construction; names the box's countdown
    MainBoxState state = MainBoxState::Unactivated;
    MainBoxType type = MainBoxType::Normal;
    int32_t stage = 0;  // the player's stage when the box was made
    int32_t grade = 0;  // points collected

    // Points that fill the box: setting 8 for Normal, 9 for High; ArgumentError for any other type.
    int32_t GetMaxGrade() const;

    template <class V>
    void Describe(V& v) {
        v("Hash", Hash);
        v("state", state);
        v("type", type);
        v("stage", stage);
        v("grade", grade);
    }
};
