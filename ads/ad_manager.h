#pragma once
// The rewarded-ad facade: the one door through which the game asks for an ad. Its object lives for the whole run; a
// second facade component removes itself. This build carries no ad network, so an ad that no interceptor waives is
// never ready.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_ui_interface.h"
#include "ads/show_ad_interceptor.h"
#include "engine/object/component.h"

class AdManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AdManager";
    static constexpr bool kCopyable = false;

    enum class ShowAdResult : int32_t { Skipped = 0, ShowSucceed = 1, Failed = 2 };

    // The live facade, or null when none exists.
    static AdManager* GetInstance();

    // Appends the interceptor unless that very object is already registered.
    void RegisterInterceptor(std::shared_ptr<ShowAdInterceptor> interceptor);
    void UnregisterInterceptor(const std::shared_ptr<ShowAdInterceptor>& interceptor);
    const std::vector<std::shared_ptr<ShowAdInterceptor>>& Interceptors() const { return _interceptors; }

    // Empty placement: Failed. An interceptor that waives the ad: Skipped. Otherwise no ad is ready: Failed, with
    // the log "广告不可用" and the player's tip.
    ShowAdResult ShowReward(const std::string& _ads_message);

    // The UI hooks used while an ad shows; none until the start-up installs them.
    std::shared_ptr<AdUiInterface> uiInterface;

protected:
    void OnCreate() override;

private:
    static inline qf::Ref<AdManager> _instance;
    std::vector<std::shared_ptr<ShowAdInterceptor>> _interceptors;
};
