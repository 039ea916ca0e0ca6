#pragma once
// The tutorial step on screen, as the store and offline screens ask for it: 0 when none shows or no guide manager
// lives (a battle scene loaded alone).
#include <cstdint>

#include "tutorial/guide/guide_manager.h"

inline int32_t ShowingGuideId() {
    const GuideManager* guide = GuideManager::Instance();
    return guide ? guide->showingGuideId : 0;
}
