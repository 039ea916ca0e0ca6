// The Android provider's Java wire, asserted through the bridge's call record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/tt_abu_android_native_ads.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"

namespace {

// The bridge files its fakes and its call record under this name, and the name is also part of the
// NoSuchMethodError text.
constexpr const char* kClass = "com.velto.mob.panglemediator.SdkWrapperPangleMediator";

// SetUp registers the fakes anew for each test, so a test that removes or replaces one does not
// affect the next. The slots start out valid for this provider.
class ProviderThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        RegisterDesktopJavaFakes();
        slots_.Provider = ProviderType::TouTiao;
        slots_.AdsAppId = "k";
    }
    void TearDown() override { qf::ResetWorld(); }
    std::vector<std::string> Wire() { return qf::JavaDesktop::CallTexts(kClass); }
    AdSlots slots_;
};

TEST_F(ProviderThreads, InitThenOneCallPerOperation) {
    TTAbuAndroidNativeAds ads;
    EXPECT_EQ(ads.GetProviderName(), std::nullopt);
    EXPECT_TRUE(ads.ShouldEnableAutoLoad());
    ads.Init(slots_);
    EXPECT_EQ(ads.GetProviderName(), "TouTiao");
    // Init creates the Java object and then calls its Init, and nothing else crosses the bridge.
    // Strings are recorded in quotes, other values bare.
    EXPECT_EQ(Wire(),
              (std::vector<std::string>{
                  "<init>()", R"(Init("k", "Quillfray", false, <proxy com.velto.mob.opensdk.EngineCallbacks>))"}));

    struct Case {
        std::function<void()> call;
        std::string wire;
    };
    // The flag of LoadRewardedVideoAd never reaches Java: true and false give the same call.
    // Banner positions cross as numbers, Top as 1 and Bottom as 0.
    const Case cases[] = {
        {[&] { ads.LoadRewardedVideoAd("rv", true); }, R"(LoadRewardedVideoAd("rv"))"},
        {[&] { ads.LoadRewardedVideoAd("rv", false); }, R"(LoadRewardedVideoAd("rv"))"},
        {[&] { ads.ShowRewardedVideoAd("rv", "3"); }, R"(ShowRewardedVideoAd("rv", "3"))"},
        {[&] { ads.LoadInterstitialAd("is"); }, R"(LoadInterstitialAd("is"))"},
        {[&] { ads.ShowInterstitialAd(); }, "ShowInterstitialAd()"},
        {[&] { ads.LoadFullscreenVideoAd("fs"); }, R"(LoadFullscreenVideoAd("fs"))"},
        {[&] { ads.ShowFullscreenVideoAd(); }, "ShowFullscreenVideoAd()"},
        {[&] { ads.DisplayBannerAd("bn", BannerAdPosition::Top); }, R"(DisplayBannerAd("bn", 1))"},
        {[&] { ads.DisplayBannerAd("bn", BannerAdPosition::Bottom); }, R"(DisplayBannerAd("bn", 0))"},
        {[&] { ads.RemoveBannerAd(); }, "RemoveBannerAd()"},
        {[&] { ads.ShowSplashAd("sp"); }, R"(ShowSplashAd("sp"))"},
    };
    for (const auto& c : cases) {
        // Clearing the record first means the comparison also fails on an extra call, not only on
        // a wrong one.
        qf::JavaDesktop::ClearCalls();
        c.call();
        EXPECT_EQ(Wire(), (std::vector<std::string>{c.wire}));
    }
    // The cases above started loads and shows on the desktop fake, so the test waits for it to go
    // idle before TearDown resets the world.
    FakeMediationWrapper::WaitIdleCurrent();
}

TEST_F(ProviderThreads, AnotherProviderTypeThrowsBeforeAnyJavaObjectExists) {
    for (ProviderType p : {ProviderType::None, ProviderType::GuangDianTong, ProviderType::快手融合}) {
        slots_.Provider = p;
        TTAbuAndroidNativeAds ads;
        try {
            ads.Init(slots_);
            // FAIL records the failure and returns from the test; it does not throw, so the catch
            // below cannot swallow it.
            FAIL();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "The provider type of AdSlots is not matched! Expecting TouTiao.");
        }
        // The record is not cleared between rounds, so it must stay empty across all three
        // provider types.
        EXPECT_TRUE(Wire().empty());
        EXPECT_EQ(ads.GetProviderName(), std::nullopt);
    }
}

TEST_F(ProviderThreads, BridgeErrorsPassThrough) {
    // With the class gone, creating the Java object fails, and Init lets that exception through.
    qf::JavaDesktop::UnregisterClass(kClass);
    TTAbuAndroidNativeAds missing;
    EXPECT_THROW(missing.Init(slots_), qf::JavaException);

    // A wrapper without the method: the bridge's NoSuchMethodError reaches the caller.
    struct Partial : qf::JavaFakeInstance {
        // Returning false tells the bridge that the method does not exist. Only Init is accepted,
        // so the provider starts and fails at its first real operation.
        bool Call(const std::string& method, const qf::JavaArgs&) override { return method == "Init"; }
    };
    qf::JavaDesktop::RegisterClass(kClass, [] { return std::make_shared<Partial>(); });
    TTAbuAndroidNativeAds partial;
    partial.Init(slots_);
    try {
        partial.ShowSplashAd("sp");
        FAIL();
    } catch (const qf::JavaException& e) {
        EXPECT_EQ(std::string(e.what()), std::string("NoSuchMethodError: ") + kClass + ".ShowSplashAd");
    }
}

}  // namespace
