/*
 * Imitates an ad provider: loads succeed or fail at random after a delay, and shows open a popup,
 * described as widget data, whose buttons decide the outcome. Requests come in through the Load
 * and Show calls and are answered through AdsEvents, from a routine, from ShowPopup or from a
 * button handler. _showingPopupAd ties the last two together, since the handlers pick their event
 * by it. Init must run first because the ids of the non-rewarded formats are read from _adSlots.
 */
#include "ads/testing/dummy_native_ads.h"

#include "ads/kit/ads_events.h"
#include "ads/kit/kit_reset.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"

namespace {

constexpr const char* kFakeError = "Fake error";

const char* PopupName(DummyNativeAds::PopupAd t) {
    switch (t) {
        case DummyNativeAds::PopupAd::None:
            return "None";
        case DummyNativeAds::PopupAd::RewardedVideo:
            return "激励视频广告";
        case DummyNativeAds::PopupAd::Interstitial:
            return "插屏广告";
        case DummyNativeAds::PopupAd::FullscreenVideo:
            return "全屏视频广告";
        case DummyNativeAds::PopupAd::Splash:
            return "开屏广告";
    }
    return "未处理的类型";
}

// The label is a child named "Text" of the same size as the button, so a path such as
// "Box/OkButton/Text" reaches it from the panel.
DummyNativeAds::Widget Button(const char* name, qf::Color color, const char* label, qf::Vector2 position) {
    DummyNativeAds::Widget b{name, color, position, {200, 80}, "", 0, true, true, {}};
    b.children.push_back({"Text", {1, 1, 1, 1}, {0, 0}, {200, 80}, label, 28, true, false, {}});
    return b;
}

// The id is taken by value because it must survive the wait. The result is drawn after the wait,
// and each load raises a single event, either loaded or failed.
qf::Routine LoadAfter(DummyNativeAds::PopupAd format, std::string adId) {
    co_await qf::WaitSeconds(DummyNativeAds::LOAD_DELAY);
    using P = DummyNativeAds::PopupAd;
    const bool ok = DummyNativeAds::RandomSuccess();
    const char* kind = format == P::RewardedVideo ? "激励视频" : format == P::Interstitial ? "插屏" : "全屏视频";
    if (!ok) {
        qf::Log::Warning(std::string("[DummyNativeAds] 加载[") + kind + "]广告假装出错");
        if (format == P::RewardedVideo) AdsEvents::RaiseRewardedVideoFailedToLoadEvent(adId, kFakeError);
        if (format == P::Interstitial) AdsEvents::RaiseInterstitialFailedEvent(adId, kFakeError);
        if (format == P::FullscreenVideo) AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(adId, kFakeError);
        co_return;
    }
    qf::Log::Info(std::string("[DummyNativeAds] 已加载[") + kind + "]广告");
    if (format == P::RewardedVideo) AdsEvents::RaiseRewardedVideoLoadedEvent(adId);
    if (format == P::Interstitial) AdsEvents::RaiseInterstitialLoadedEvent(adId);
    if (format == P::FullscreenVideo) AdsEvents::RaiseFullscreenVideoLoadedEvent(adId);
}

}  // namespace

// Walks one name per level: "Box/Message" matches the child "Box", which then looks for "Message".
// The first child with a matching name decides, without trying later namesakes, and a missing name
// gives null.
DummyNativeAds::Widget* DummyNativeAds::Widget::Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children)
        if (c.name == head) return slash == std::string_view::npos ? &c : c.Find(path.substr(slash + 1));
    return nullptr;
}

DummyNativeAds& DummyNativeAds::GetInstance() {
    EnsureKitReset();
    if (DummyNativeAds* live = s_instance.tryGet(); live && !live->pendingDestroy()) return *live;
    qf::Object& o = qf::Object::Create("DummyNativeAds");
    DummyNativeAds& d = o.AddComponent<DummyNativeAds>();
    s_instance = qf::Ref<DummyNativeAds>(d);
    qf::MarkSurviveLoads(o);
    return d;
}

std::shared_ptr<INativeAds> DummyNativeAds::Provider() {
    DummyNativeAds& d = GetInstance();
    // Points at the INativeAds base while sharing ownership of the component, so the kit can hold
    // it like any other provider.
    return std::shared_ptr<INativeAds>(d.shared_from_this(), &d);
}

// Only a draw of exactly 10 fails, so failures are rare but do turn up.
bool DummyNativeAds::RandomSuccess() {
    return qf::Random::Range(0, 20) != 10;
}

void DummyNativeAds::Init(const AdSlots& adSlots) {
    _adSlots = adSlots;
    _providerName = qf::EnumInfo<ProviderType>::Name(adSlots.Provider);
}

void DummyNativeAds::FakeLoad(PopupAd format, const std::string& adId) {
    StartRoutine(LoadAfter(format, adId));
}

void DummyNativeAds::LoadRewardedVideoAd(const std::string& adId, bool) {
    FakeLoad(PopupAd::RewardedVideo, adId);
}

// The passed id is ignored in favour of the configured slot, the same id that the shown and closed
// events carry.
void DummyNativeAds::LoadInterstitialAd(const std::string&) {
    FakeLoad(PopupAd::Interstitial, _adSlots.InterstitialAdId);
}

void DummyNativeAds::LoadFullscreenVideoAd(const std::string&) {
    FakeLoad(PopupAd::FullscreenVideo, _adSlots.FullscreenVideoAdId);
}

// The popup opens 0.1 to 3 seconds later and the button handlers take no arguments, so the id and
// extra wait in fields. There is room for one rewarded show at a time.
void DummyNativeAds::ShowRewardedVideoAd(const std::string& adId, const std::string& extra) {
    _showingRewardAdId = adId;
    _showingRewardAdExtra = extra;
    CallAfter([this] { ShowPopup(PopupAd::RewardedVideo); }, qf::Random::Range(0.1f, 3.0f));
}

void DummyNativeAds::ShowInterstitialAd() {
    ShowPopup(PopupAd::Interstitial);
    AdsEvents::RaiseInterstitialShownEvent(_adSlots.InterstitialAdId);
}

void DummyNativeAds::ShowFullscreenVideoAd() {
    ShowPopup(PopupAd::FullscreenVideo);
}

void DummyNativeAds::ShowSplashAd(const std::string&) {
    ShowPopup(PopupAd::Splash);
}

void DummyNativeAds::ShowPopup(PopupAd type) {
    if (static_cast<int32_t>(type) < 0 || static_cast<int32_t>(type) > 4)
        throw qf::ArgumentError("popup type out of range: " + std::to_string(static_cast<int32_t>(type)));
    // Recorded before None returns below, so after ShowPopup(None) the button handlers raise no
    // event.
    _showingPopupAd = type;
    if (!_popupAdPanel) {
        _popupAdPanel = std::make_unique<Widget>(
            Widget{"PopupAd", {0, 0, 0, 0.75f}, {0, 0}, GetCanvasSize(), "", 0, true, true, {}});
        // The success and failure buttons are 200 wide and 220 apart, which leaves a gap of 20.
        // The OK button overlaps both, which works because either it or the pair is active.
        Widget box{"Box", GetWindowColor(), {0, 50}, {480, 360}, "", 0, true, false, {}};
        box.children.push_back({"Message", {0.95f, 0.95f, 0.95f, 1}, {0, 60}, {400, 120}, "", 32, true, false, {}});
        box.children.push_back(Button("OkButton", GetSuccessColor(), "确定", {0, -80}));
        box.children.push_back(Button("SuccessButton", GetSuccessColor(), "看广告成功", {110, -80}));
        box.children.push_back(Button("FailureButton", GetFailureColor(), "看广告失败", {-110, -80}));
        _popupAdPanel->children.push_back(std::move(box));
    }
    if (type == PopupAd::None) return;
    // The results of Find are used without a null check, so these paths must match the names given
    // when the panel is built.
    _popupAdPanel->Find("Box/Message")->text = std::string("模拟弹出广告，广告类型: ") + "\n\n" + PopupName(type);
    const bool rewarded = type == PopupAd::RewardedVideo;
    _popupAdPanel->Find("Box/OkButton")->active = !rewarded;
    _popupAdPanel->Find("Box/SuccessButton")->active = rewarded;
    _popupAdPanel->Find("Box/FailureButton")->active = rewarded;
    _popupAdPanel->active = true;
    // The visible state is set before the event goes out, so a handler that hides the popup is not
    // overruled afterwards.
    popupVisible_ = true;
    // The other formats' shown events carry their own slot id.
    switch (type) {
        case PopupAd::RewardedVideo:
            AdsEvents::RaiseRewardedVideoShownEvent(_showingRewardAdId, _showingRewardAdExtra);
            break;
        case PopupAd::Interstitial:
            AdsEvents::RaiseInterstitialShownEvent(_adSlots.InterstitialAdId);
            break;
        case PopupAd::FullscreenVideo:
            AdsEvents::RaiseFullscreenVideoShownEvent(_adSlots.FullscreenVideoAdId);
            break;
        case PopupAd::Splash:
            AdsEvents::RaiseSplashShowEvent(_adSlots.SplashAdId);
            break;
        case PopupAd::None:
            break;
    }
}

// The panel is only deactivated and kept for the next popup. Calling this before one was built is
// harmless.
void DummyNativeAds::HidePopup() {
    if (_popupAdPanel) _popupAdPanel->active = false;
    popupVisible_ = false;
}

// A rewarded popup has no OK outcome, so it falls to the default and is merely hidden.
void DummyNativeAds::OnOkButtonPressed() {
    switch (_showingPopupAd) {
        case PopupAd::Splash:
            AdsEvents::RaiseSplashCompletedEvent(_adSlots.SplashAdId);
            break;
        case PopupAd::FullscreenVideo:
            AdsEvents::RaiseFullscreenVideoClosedEvent(_adSlots.FullscreenVideoAdId);
            break;
        case PopupAd::Interstitial:
            AdsEvents::RaiseInterstitialClosedEvent(_adSlots.InterstitialAdId);
            break;
        default:
            break;
    }
    HidePopup();
}

void DummyNativeAds::OnSuccessButtonPressed() {
    if (_showingPopupAd == PopupAd::RewardedVideo) {
        AdsEvents::RaiseRewardedVideoGotRewardEvent(_showingRewardAdId, _showingRewardAdExtra);
        _showingRewardAdId.reset();
    }
    // A press before a popup was ever built ends here with a log line, as there is nothing to
    // hide.
    if (!_popupAdPanel) {
        qf::Log::Info("<color=red> 跳过广告 </color>");
        return;
    }
    HidePopup();
}

void DummyNativeAds::OnFailureButtonPressed() {
    if (_showingPopupAd == PopupAd::RewardedVideo) {
        AdsEvents::RaiseRewardedVideoFailedToPlayEvent(_showingRewardAdId, kFakeError, _showingRewardAdExtra);
        _showingRewardAdId.reset();
    }
    HidePopup();
}

// The panel is built once, but its place and size are worked out on each call, so a changed screen
// height or position takes effect.
void DummyNativeAds::DisplayBannerAd(const std::string&, BannerAdPosition position) {
    if (!_bannerPanel) {
        _bannerPanel = std::make_unique<Widget>(
            Widget{"BannerAd", GetWindowColor(), {0, 0}, GetBannerSize(), "", 0, true, true, {}});
        _bannerPanel->children.push_back(
            {"Text", {1, 1, 1, 1}, {0, 0}, GetBannerSize(), "横幅广告", 40, true, false, {}});
    }
    // Scales the banner inversely to the screen height. A height of 1280 gives k = 1, size 640 by
    // 100 and y = 590; 2560 gives k = 0.5, size 320 by 50 and y = 615. Half the banner's height
    // added to y is 640 both times, so its outer edge stays put. The cast avoids integer division.
    const float k = 1280.0f / static_cast<float>(qf::App::screenHeight());
    const float y = 640 - 50 * k;
    _bannerPanel->position = {0, position == BannerAdPosition::Top ? y : -y};
    _bannerPanel->size = {640 * k, 100 * k};
    _bannerPanel->active = true;
    bannerVisible_ = true;
    AdsEvents::RaiseBannerShownEvent(_adSlots.BannerAdId);
}

// Does nothing before the first banner; afterwards the panel is kept for reuse.
void DummyNativeAds::RemoveBannerAd() {
    if (!_bannerPanel) return;
    _bannerPanel->active = false;
    bannerVisible_ = false;
}
