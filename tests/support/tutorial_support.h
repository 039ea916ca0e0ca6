#pragma once
// For tests of screens that the tutorial would otherwise cover on a fresh save: every tutorial step stored as shown
// and the tutorial complete, so no dialog or focus mask plays over the scene under test.
#include <string>

#include "engine/content/kv_store.h"

inline void MarkTutorialDone() {
    static const int kSteps[] = {10101, 101,  103,  104,  102,  30001, 300,  310,  320,  40001, 400,  4001, 4002, 4003,
                                 4004,  4005, 4006, 50001, 5000, 500,  5001, 5002, 5003, 5004, 5005, 5006, 5007, 60001,
                                 6000,  600,  6001, 6002, 6003, 6004, 6005, 6006, 7500, 7501};
    auto& store = qf::Store::current();
    for (int id : kSteps) store.SetInt("GuideStep_" + std::to_string(id), 1);
    for (int v = 0; v < 16; ++v) store.SetInt("GuideStep_" + std::to_string(200 + v), 1);
    store.SetInt("hasCompleteTutorial", 1);
}
