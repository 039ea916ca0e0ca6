#pragma once
// Haptic feedback. The desktop and headless targets have no vibration motor, so the facility only tracks whether it
// was set up; nothing reaches any device.
namespace qf {

class Haptics {
public:
    static void Initialize();
    static void Release();
    static bool isInitialized();
};

}  // namespace qf
