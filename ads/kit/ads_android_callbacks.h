#pragma once
// The receiver of the mediation wrapper's callbacks. Each Java call is copied into one action bound to one raise of
// AdsEvents and queued for the main thread; nothing is logged, filtered or decided on the calling thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/java_bridge.h"

class AdsAndroidCallbacks : public qf::JavaProxy {
public:
    static constexpr std::string_view kInterface = "com.velto.mob.opensdk.EngineCallbacks";

    // Makes sure the main-thread dispatcher exists (main thread).
    AdsAndroidCallbacks();

    // Any thread. An unknown method or a wrong number of arguments throws JavaException back to the caller.
    void HandleCall(const std::string& method, std::vector<std::optional<std::string>> args) override;

    // The Java method names this receiver answers, in interface order.
    static std::vector<std::string> MethodNames();
};
