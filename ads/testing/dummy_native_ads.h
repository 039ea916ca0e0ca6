#pragma once
// A provider that fakes ads on screen: loads succeed after 1 s except one in twenty ("Fake error"), and shows open a
// popup whose buttons decide the outcome (OK for the interstitial, full-screen and splash; success or failure for
// the rewarded video). For tests; the game never selects it.
//
// The popup and the banner are named views ("DummyNativeAds", "PopupAd" / "BannerAd"); their widget trees are
// built here as plain records with the layout values, so tests can read what is shown and press the buttons.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/kit/native_ads.h"
#include "engine/base/math.h"
#include "engine/object/component.h"

class DummyNativeAds : public qf::Component, public INativeAds {
public:
    static constexpr std::string_view kTypeName = "DummyNativeAds";
    static constexpr bool kCopyable = false;
    static constexpr float LOAD_DELAY = 1.0f;
    enum class PopupAd : int32_t { None = 0, RewardedVideo = 1, Interstitial = 2, FullscreenVideo = 3, Splash = 4 };

    // One widget of the fake screens.
    struct Widget {
        std::string name;
        qf::Color color;
        qf::Vector2 position, size;
        std::string text;
        int32_t fontSize = 0;
        bool active = true;
        bool catchesInput = false;
        std::vector<Widget> children;
        Widget* Find(std::string_view path);
    };

    // Whether the fake popup and banner screens are up (they are plain widget records, not engine views).
    bool popupVisible() const { return popupVisible_; }
    bool bannerVisible() const { return bannerVisible_; }

    static DummyNativeAds& GetInstance();
    static std::shared_ptr<INativeAds> Provider();

    void Init(const AdSlots& adSlots) override;
    std::optional<std::string> GetProviderName() override { return _providerName; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string& adId, bool express) override;
    void ShowRewardedVideoAd(const std::string& adId, const std::string& extra) override;
    void LoadInterstitialAd(const std::string& adId) override;
    void ShowInterstitialAd() override;
    void LoadFullscreenVideoAd(const std::string& adId) override;
    void ShowFullscreenVideoAd() override;
    void DisplayBannerAd(const std::string& adId, BannerAdPosition position) override;
    void RemoveBannerAd() override;
    void ShowSplashAd(const std::string& adId) override;

    // False when a uniform 0..19 from the engine's random source is 10.
    static bool RandomSuccess();
    static qf::Vector2 GetBannerSize() { return {640, 100}; }
    static qf::Vector2 GetCanvasSize() { return {720, 1280}; }
    static qf::Color GetWindowColor() { return {0.2f, 0.2f, 0.2f, 1}; }
    static qf::Color GetSuccessColor() { return {0, 0.84313726f, 0.44313726f, 0.8f}; }
    static qf::Color GetFailureColor() { return {1, 0.23529412f, 0.23529412f, 0.8f}; }
    // The canvas the fake screens sit on: drawn above everything, scaled from 720 x 1280.
    static constexpr int32_t kSortingOrder = 10000;

    void OnOkButtonPressed();
    void OnSuccessButtonPressed();
    void OnFailureButtonPressed();

    PopupAd showingPopupAd() const { return _showingPopupAd; }
    // Null until first shown.
    Widget* popup() { return _popupAdPanel.get(); }
    Widget* banner() { return _bannerPanel.get(); }
    static void ResetForTests() { s_instance.reset(); }

private:
    bool popupVisible_ = false;
    bool bannerVisible_ = false;
    void ShowPopup(PopupAd type);
    void HidePopup();
    void FakeLoad(PopupAd format, const std::string& adId);

    static inline qf::Ref<DummyNativeAds> s_instance;
    AdSlots _adSlots;
    std::optional<std::string> _providerName;
    PopupAd _showingPopupAd = PopupAd::None;
    std::optional<std::string> _showingRewardAdId;
    std::optional<std::string> _showingRewardAdExtra;
    std::unique_ptr<Widget> _popupAdPanel;
    std::unique_ptr<Widget> _bannerPanel;
};
