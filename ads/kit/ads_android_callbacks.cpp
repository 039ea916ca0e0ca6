/*
 * Carries calls from the Java side into AdsEvents. HandleCall looks the method name up in a
 * constant table, checks the argument count and queues the matching raise for the engine thread,
 * so the handlers run there whichever thread the call came in on. MethodNames reads the same
 * table, so the names it lists are the ones HandleCall knows. The constructor sets up the
 * dispatcher ahead of the first call.
 */
#include "ads/kit/ads_android_callbacks.h"

#include <cstring>
#include <memory>

#include "ads/kit/ads_events.h"
#include "ads/kit/engine_thread_dispatcher.h"

namespace {

using Args = std::vector<std::optional<std::string>>;

// One row of the table. The lambdas capture nothing, so they convert to plain function pointers.
// argc must cover the highest index the lambda reads, because a[i] has no range check: a row that
// reads a[0], a[1] and a[2] needs 3.
struct Callback {
    const char* method;
    size_t argc;
    void (*raise)(const Args&);
};

// Java method, argument count, and the event it raises on the main thread.
const Callback kCallbacks[] = {
    {"OnPluginRewardedVideoShown", 2, [](const Args& a) { AdsEvents::RaiseRewardedVideoShownEvent(a[0], a[1]); }},
    {"OnPluginRewardedVideoLoaded", 1, [](const Args& a) { AdsEvents::RaiseRewardedVideoLoadedEvent(a[0]); }},
    {"OnPluginRewardedVideoDidGetReward", 2,
     [](const Args& a) { AdsEvents::RaiseRewardedVideoGotRewardEvent(a[0], a[1]); }},
    {"OnPluginRewardedVideoClosed", 2, [](const Args& a) { AdsEvents::RaiseRewardedVideoClosedEvent(a[0], a[1]); }},
    {"OnPluginRewardedVideoExpired", 1, [](const Args& a) { AdsEvents::RaiseRewardedVideoExpiredEvent(a[0]); }},
    {"OnPluginRewardedVideoFailedToLoad", 2,
     [](const Args& a) { AdsEvents::RaiseRewardedVideoFailedToLoadEvent(a[0], a[1]); }},
    {"OnPluginRewardedVideoFailedToPlay", 3,
     [](const Args& a) { AdsEvents::RaiseRewardedVideoFailedToPlayEvent(a[0], a[1], a[2]); }},
    {"OnPluginInterstitialLoaded", 1, [](const Args& a) { AdsEvents::RaiseInterstitialLoadedEvent(a[0]); }},
    {"OnPluginInterstitialShown", 1, [](const Args& a) { AdsEvents::RaiseInterstitialShownEvent(a[0]); }},
    {"OnPluginInterstitialClicked", 1, [](const Args& a) { AdsEvents::RaiseInterstitialClickedEvent(a[0]); }},
    {"OnPluginInterstitialClosed", 1, [](const Args& a) { AdsEvents::RaiseInterstitialClosedEvent(a[0]); }},
    {"OnPluginInterstitialExpired", 1, [](const Args& a) { AdsEvents::RaiseInterstitialExpiredEvent(a[0]); }},
    {"OnPluginInterstitialFailed", 2, [](const Args& a) { AdsEvents::RaiseInterstitialFailedEvent(a[0], a[1]); }},
    {"OnPluginFullscreenVideoLoaded", 1, [](const Args& a) { AdsEvents::RaiseFullscreenVideoLoadedEvent(a[0]); }},
    {"OnPluginFullscreenVideoClosed", 1, [](const Args& a) { AdsEvents::RaiseFullscreenVideoClosedEvent(a[0]); }},
    {"OnPluginFullscreenVideoExpired", 1, [](const Args& a) { AdsEvents::RaiseFullscreenVideoExpiredEvent(a[0]); }},
    {"OnPluginFullscreenVideoShown", 1, [](const Args& a) { AdsEvents::RaiseFullscreenVideoShownEvent(a[0]); }},
    {"OnPluginFullscreenVideoFailedToLoad", 2,
     [](const Args& a) { AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(a[0], a[1]); }},
    {"OnPluginFullscreenVideoFailedToPlay", 2,
     [](const Args& a) { AdsEvents::RaiseFullscreenVideoFailedToPlayEvent(a[0], a[1]); }},
    {"OnPluginBannerStartLoad", 1, [](const Args& a) { AdsEvents::RaiseBannerStartLoadEvent(a[0]); }},
    {"OnPluginBannerLoaded", 1, [](const Args& a) { AdsEvents::RaiseBannerLoadedEvent(a[0]); }},
    {"OnPluginBannerShown", 1, [](const Args& a) { AdsEvents::RaiseBannerShownEvent(a[0]); }},
    {"OnPluginBannerClicked", 1, [](const Args& a) { AdsEvents::RaiseBannerClickedEvent(a[0]); }},
    {"OnPluginBannerFailed", 2, [](const Args& a) { AdsEvents::RaiseBannerFailedEvent(a[0], a[1]); }},
    {"OnPluginSplashStartLoad", 1, [](const Args& a) { AdsEvents::RaiseSplashStartLoadEvent(a[0]); }},
    {"OnPluginSplashLoaded", 1, [](const Args& a) { AdsEvents::RaiseSplashLoadedEvent(a[0]); }},
    {"OnPluginSplashShow", 1, [](const Args& a) { AdsEvents::RaiseSplashShowEvent(a[0]); }},
    {"OnPluginSplashCompleted", 1, [](const Args& a) { AdsEvents::RaiseSplashCompletedEvent(a[0]); }},
    {"OnPluginSplashFailed", 2, [](const Args& a) { AdsEvents::RaiseSplashFailedEvent(a[0], a[1]); }},
};

// Matches the whole name, case included, and returns nullptr for an unknown one. The pointer leads
// into a static table, so it stays valid after the call.
const Callback* Find(const std::string& method) {
    for (const auto& c : kCallbacks)
        if (method == c.method) return &c;
    return nullptr;
}

}  // namespace

AdsAndroidCallbacks::AdsAndroidCallbacks() : qf::JavaProxy(std::string(kInterface)) {
    EngineThreadDispatcher::Init();
}

void AdsAndroidCallbacks::HandleCall(const std::string& method, std::vector<std::optional<std::string>> args) {
    const Callback* c = Find(method);
    // Both checks run before anything is queued, so a bad call fails at once as an exception to
    // its caller. Example: OnPluginRewardedVideoClosed with one argument throws just as an unknown
    // name does, because its row asks for two.
    if (!c || args.size() != c->argc) throw qf::JavaException("NoSuchMethodError: " + interfaceName() + "." + method);
    // The closure owns the arguments and a copy of the function pointer, so it needs neither this
    // object nor the caller's data when it runs. A null string stays an empty optional; the units'
    // Mine test turns away a null ad id.
    EngineThreadDispatcher::DispatchInEngineThread([raise = c->raise, args = std::move(args)] { raise(args); });
}

// Builds a fresh list in table order on each call. A new row in the table shows up here without
// further changes.
std::vector<std::string> AdsAndroidCallbacks::MethodNames() {
    std::vector<std::string> out;
    for (const auto& c : kCallbacks) out.emplace_back(c.method);
    return out;
}
