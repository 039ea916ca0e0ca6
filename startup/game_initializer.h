#pragma once
// The one-time start-up of a run: installs the game's item mapper and side-colour hook, creates and initialises the
// twelve start-up singletons in their fixed order, waives rewarded ads for the run, and registers the shop's ad
// placements, cool-downs, cuts, limits and reset cycles. It runs at most once per process: the flag is set first, so
// a start-up that failed part way is not retried. A failure is remembered as
// "start-up failed at <step>: <exception text>" before the exception travels on; the executable logs that text as
// its last line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/show_ad_interceptor.h"

class GameInitializer {
public:
    static constexpr std::string_view kTypeName = "GameInitializer";

    // Waives every rewarded ad, whatever the placement.
    class SkipAdInterceptor : public ShowAdInterceptor {
    public:
        bool SkipAd(const std::string& position) override;
    };

    static void Initialize();

    static bool Loaded() { return _loaded; }
    // The failure text of this run's start-up ("start-up failed at <step>: <Type>: <message>"), empty when the
    // start-up has not failed. The start-up runs when the main scene is created, a few seconds into the run, so the
    // executable asks after every frame.
    static const std::string& StartupFailure() { return failure_; }

    // Called with each step's name just before the step runs ("CombatDataManager.Initialize", ...), in order.
    static void SetStepObserver(std::function<void(std::string_view step)> observer);

private:
    // A restart (ForgetAllSingletons): the next Initialize runs again, with no failure and no step observer.
    static void Forget();

    static inline bool _loaded = false;
    static inline std::string failure_;
};
