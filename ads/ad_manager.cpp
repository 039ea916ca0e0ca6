#include "ads/ad_manager.h"

#include <algorithm>

#include "core/framework/singleton_registry.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/object/object.h"

AdManager* AdManager::GetInstance() {
    return _instance.alive() ? _instance.get() : nullptr;
}

void AdManager::OnCreate() {
    if (_instance.alive() && _instance.get() != this) {
        qf::Destroy(*this);  // the facade already in charge stays; this component goes, its object remains
        return;
    }
    RegisterSingleton([] { _instance = {}; });
    _instance = qf::Ref<AdManager>(this);
    qf::MarkSurviveLoads(object());
}

void AdManager::RegisterInterceptor(std::shared_ptr<ShowAdInterceptor> interceptor) {
    if (!interceptor) return;
    if (std::find(_interceptors.begin(), _interceptors.end(), interceptor) != _interceptors.end()) return;
    _interceptors.push_back(std::move(interceptor));
}

void AdManager::UnregisterInterceptor(const std::shared_ptr<ShowAdInterceptor>& interceptor) {
    auto it = std::find(_interceptors.begin(), _interceptors.end(), interceptor);
    if (it != _interceptors.end()) _interceptors.erase(it);
}

AdManager::ShowAdResult AdManager::ShowReward(const std::string& _ads_message) {
    if (_ads_message.empty()) return ShowAdResult::Failed;
    // A copy: an interceptor may unregister itself while it is asked.
    auto interceptors = _interceptors;
    for (const auto& interceptor : interceptors)
        if (interceptor->SkipAd(_ads_message)) return ShowAdResult::Skipped;
    qf::Log::Info("广告不可用");
    if (uiInterface) uiInterface->AdNotLoaded();
    return ShowAdResult::Failed;
}
