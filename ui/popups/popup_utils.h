#pragma once
// The result popups of unit progression: breakthrough and star-up with their counting fighting capacity, and the
// hero star-up popup. Each is queued behind the popups already waiting.
#include <string>
#include <string_view>

#include "engine/ui/view.h"

class PopupUtils {
public:
    static constexpr std::string_view TITLE_BREAK_THROUGH = "突破成功";
    static constexpr std::string_view TITLE_UP_STAR = "觉醒成功";
    static constexpr std::string_view kBreakThroughPopup = "BreakThroughPopup";
    static constexpr std::string_view kHeroUpGradePopup = "英雄升星弹窗";
    static constexpr float kCountSeconds = 0.6f;

    // The unit's portrait, the title and the old capacity twice; once the popup has shown, the third label counts
    // up to the new capacity. Callers convert 64-bit capacities to float explicitly.
    static qf::PopupHandle AdBreakthroughPopup(const std::string& itemId, float oldFightingCapacity,
                                               float newFightingCapacity);
    static qf::PopupHandle UpStarPopup(const std::string& itemId, float oldFightingCapacity,
                                       float newFightingCapacity);
    static qf::PopupHandle ShowHeroUpGrade(const std::string& itemId);
    // The breakthrough popup with the unit's current capacity as old and new value.
    static qf::PopupHandle ShowHeroBreakThrough(const std::string& itemId);
    static qf::PopupHandle ShowSoldierBreakThrough(const std::string& itemId) { return ShowHeroBreakThrough(itemId); }

private:
    static qf::PopupHandle ResultPopup(const std::string& itemId, std::string_view title, float oldValue,
                                       float newValue);
};
