#pragma once
// Test set-up for the ad kit: a factory whose lists the test chooses, a facade made with it, a temporary assets
// folder holding the kit's settings, and frame stepping that waits for the fake mediation wrapper's worker.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/native_ads.h"
#include "engine/content/resources.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"

// A provider that accepts every request and answers nothing (a kit start-up without an ad network).
class SilentNativeAds : public INativeAds {
public:
    void Init(const AdSlots& slots) override { name_ = qf::EnumInfo<ProviderType>::Name(slots.Provider); }
    std::optional<std::string> GetProviderName() override { return name_; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string&, bool) override {}
    void ShowRewardedVideoAd(const std::string&, const std::string&) override {}
    void LoadInterstitialAd(const std::string&) override {}
    void ShowInterstitialAd() override {}
    void LoadFullscreenVideoAd(const std::string&) override {}
    void ShowFullscreenVideoAd() override {}
    void DisplayBannerAd(const std::string&, BannerAdPosition) override {}
    void RemoveBannerAd() override {}
    void ShowSplashAd(const std::string&) override {}

private:
    std::optional<std::string> name_;
};

class TestAdFactory : public AdFactory {
public:
    static constexpr std::string_view kTypeName = "TestAdFactory";
    static constexpr bool kCopyable = false;
    std::vector<std::shared_ptr<IAnalytics>> analyticses;
    std::shared_ptr<INativeAds> ad = std::make_shared<SilentNativeAds>();
    std::vector<std::shared_ptr<IAdReport>> reports;
    std::function<void()> throwOnGetAd;  // when set, GetAd calls it (a factory that fails)
    int initiated = 0;

    std::vector<std::shared_ptr<IAnalytics>> GetAnalyticses() override { return analyticses; }
    std::shared_ptr<INativeAds> GetAd() override {
        if (throwOnGetAd) throwOnGetAd();
        return ad;
    }
    std::vector<std::shared_ptr<IAdReport>> GetAdReport() override { return reports; }
    void OnInitiated() override { ++initiated; }
};

// A facade on a new object with a factory of the test's making; `setup` runs before the facade's creation.
inline AdManager& CreateFacade(const std::function<void(TestAdFactory&)>& setup = {},
                               const std::string& name = "AdManager") {
    qf::Object& o = qf::Object::Create(name);
    o.SetActive(false);
    TestAdFactory& factory = o.AddComponent<TestAdFactory>();
    if (setup) setup(factory);
    AdManager& ads = o.AddComponent<AdManager>();
    ads.adFactory = qf::Ref<AdFactory>(factory);
    o.SetActive(true);
    return ads;
}

// A temporary assets folder with the kit's loader and the given VeltoSettings "fields" JSON; it becomes the
// resources root for the scope's lifetime.
class KitAssets {
public:
    explicit KitAssets(const std::string& settingsFields, bool withLoader = true, bool loaderPointsAtSettings = true)
        : previous_(qf::Resources::root()) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("qf_kit_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (withLoader)
            Write("VeltoMobLoader.json", std::string(R"({"type": "VeltoMobLoader", "fields": {"_settings": )") +
                                             (loaderPointsAtSettings ? R"({"$asset": "VeltoSettings"})" : "null") +
                                             "}}");
        Write("VeltoSettings.json", R"({"type": "VeltoSettings", "fields": )" + settingsFields + "}");
        qf::Resources::SetRoot(root_.string());
    }
    ~KitAssets() {
        qf::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    KitAssets(const KitAssets&) = delete;
    KitAssets& operator=(const KitAssets&) = delete;

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root_;
    std::string previous_;
};

// Settings "fields" for tests: one TouTiao rewarded slot "rv-0" (and the ids given), a TrackingIO and a DataRangers
// entry.
inline std::string KitSettings(const std::string& slotsExtra = "", int provider = 2) {
    return R"({"AndroidAdSlots": {"Provider": )" + std::to_string(provider) +
           R"(, "AdsAppId": "test-app-key", "RewardVideoAdIds": [{"adId": "rv-0", "express": false}])" + slotsExtra +
           R"(}, "AndroidAdReport": {"entries": [{"vender": 6, "appId": "test-attribution", "channel": "test"}]},
              "AndroidAnalytics": {"entries": [{"vender": 3, "appId": "test-analytics", "appName": "Quillfray",
                                                "channel": "test"}]}})";
}

// One frame after the fake wrapper has sent everything it was asked for, so its callbacks drain in this frame.
inline void SettledFrame(double dt = 0.02) {
    FakeMediationWrapper::WaitIdleCurrent();
    qf::Engine::Step(dt);
}

inline void SettledFrames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) SettledFrame(dt);
}
