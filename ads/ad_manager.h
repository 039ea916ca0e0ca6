#pragma once
// The rewarded-ad facade: the one door through which the game asks for an ad. At creation it starts the ad kit with
// the factory's adapters, provider and reporters and wires the loading UI to the rewarded outcomes; ShowReward
// decides whether an ad is shown, records the click, mutes the game while the ad plays and keeps the ad counters.
// Its object lives for the whole run; a second facade component removes itself. A kit that cannot start leaves
// ads unavailable and the facade usable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_ui_interface.h"
#include "ads/kit/ads_server_config.h"
#include "ads/show_ad_interceptor.h"
#include "engine/object/component.h"

class AdManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AdManager";
    static constexpr bool kCopyable = false;
    static constexpr std::string_view kTotalKey = "ad_total";
    static constexpr std::string_view kFirstKey = "first_ad";
    static constexpr std::string_view kLastKey = "last_ad";

    enum class ShowAdResult : int32_t { Skipped = 0, ShowSucceed = 1, Failed = 2 };

    // The live facade, or null when none exists.
    static AdManager* GetInstance();

    // Appends the interceptor unless that very object is already registered.
    void RegisterInterceptor(std::shared_ptr<ShowAdInterceptor> interceptor);
    void UnregisterInterceptor(const std::shared_ptr<ShowAdInterceptor>& interceptor);
    const std::vector<std::shared_ptr<ShowAdInterceptor>>& Interceptors() const { return _interceptors; }

    // Empty placement: Failed, silently. An interceptor that waives the ad: Skipped. Otherwise the click is recorded;
    // no ad ready: Failed with "广告不可用", the tip and the throttled "ad_fail"; ready: the ad shows muted behind
    // the loading popup, is counted, and the answer is ShowSucceed.
    ShowAdResult ShowReward(const std::string& _ads_message);
    void ShowIntersitial(const std::string& adsMessage);
    void ShowFullscreenVideo();
    void ShowSplash();
    int GetRewardAdIndex() const { return 0; }
    // "ad_total", "first_ad" and "last_ad" as user properties.
    void UpdateUserProperty();
    // The second configuration request after the kit's start-up; its reply is discarded.
    void CheckServerConfig();
    void OnServerConfigResponse(std::optional<ConfigResponse> response);

    int32_t showAdCount() const;
    std::string firstShowAdTime() const;
    std::string lastShowAdTime() const;

    // The UI hooks used while an ad shows; none until the start-up installs them.
    std::shared_ptr<AdUiInterface> uiInterface;
    // The factory component (a scene reference).
    qf::Ref<AdFactory> adFactory;

    template <class V>
    void Describe(V& v) {
        v("adFactory", adFactory);
    }

    static void ResetForTests() { _instance.reset(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnVeltoMobInitialized();
    void HideLoading();

    static inline qf::Ref<AdManager> _instance;
    std::vector<std::shared_ptr<ShowAdInterceptor>> _interceptors;
};
