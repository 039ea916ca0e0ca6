#pragma once
// The GM-mode switch and the test scales that the development tools set. Not persisted: every run starts with GM
// mode off and every scale at 1.
#include <string_view>

class GM {
public:
    static constexpr std::string_view kTypeName = "GM";

    // The one instance, kept for the run (ForgetAllSingletons makes the next call start afresh).
    static GM& Instance();

    bool Enabled = false;
    float EnemyAtkScale = 1;
    float EnemyDefScale = 1;  // kept for the GM panel; nothing reads it
    float EnemyHpScale = 1;
    float SensorRangeScale = 1;
};
