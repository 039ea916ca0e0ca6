// The rewarded-ad facade: placement and interceptor rules, one facade per run, the UI hooks.
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/popups/game_ad_ui_interface.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "support/ad_kit_test_support.h"
#include "support/startup_test_support.h"

namespace {

// Gives the same fixed answer to each question and notes the position before answering, so a test
// can tell which interceptors were reached, and with what, whatever they replied.
struct CountingInterceptor : ShowAdInterceptor {
    explicit CountingInterceptor(bool answer) : answer(answer) {}
    bool SkipAd(const std::string& position) override {
        asked.push_back(position);
        return answer;
    }
    bool answer;
    std::vector<std::string> asked;
};

// Puts the calls of the three hooks into one list: its order shows their sequence, and an empty
// list proves that no hook ran at all.
struct RecordingUi : AdUiInterface {
    void ShowAdLoading() override { calls.push_back("show"); }
    void HideAdLoading() override { calls.push_back("hide"); }
    void AdNotLoaded() override { calls.push_back("not loaded"); }
    std::vector<std::string> calls;
};

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override { qf::ResetWorld(); }
    // Tests call this themselves instead of relying on SetUp, because one of them has to see that
    // no facade exists beforehand. Clearing the log here is what makes exact counts possible, such
    // as zero lines for an empty placement.
    AdManager& Create() {
        AdManager& ads = CreateFacade();
        log_->Clear();  // the kit's start-up lines
        return ads;
    }
    // Fixture members are built before SetUp and destroyed after TearDown, so both ResetWorld
    // calls run while this resources root, the memory store and the log capture are still in
    // place.
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
};

TEST_F(AdManagerTest, EmptyPlacementFailsBeforeAnyInterceptorIsAsked) {
    AdManager& ads = Create();
    // This interceptor would waive the ad if asked. A result of Failed instead of Skipped
    // therefore shows that the empty placement is turned down first.
    auto skip = std::make_shared<CountingInterceptor>(true);
    ads.RegisterInterceptor(skip);
    auto ui = std::make_shared<RecordingUi>();
    ads.uiInterface = ui;
    EXPECT_EQ(ads.ShowReward(""), AdManager::ShowAdResult::Failed);
    EXPECT_TRUE(skip->asked.empty());
    EXPECT_TRUE(ui->calls.empty());
    EXPECT_EQ(log_->lines().size(), 0u);
}

TEST_F(AdManagerTest, InterceptorsAreAskedInOrderUntilOneWaives) {
    AdManager& ads = Create();
    auto no = std::make_shared<CountingInterceptor>(false);
    auto yes = std::make_shared<CountingInterceptor>(true);
    // Stands behind an interceptor that already waives, so an empty list here proves that the walk
    // stops at the first true answer.
    auto never = std::make_shared<CountingInterceptor>(true);
    ads.RegisterInterceptor(no);
    ads.RegisterInterceptor(yes);
    ads.RegisterInterceptor(never);
    auto ui = std::make_shared<RecordingUi>();
    ads.uiInterface = ui;
    EXPECT_EQ(ads.ShowReward("7"), AdManager::ShowAdResult::Skipped);
    EXPECT_EQ(no->asked, (std::vector<std::string>{"7"}));
    EXPECT_EQ(yes->asked, (std::vector<std::string>{"7"}));
    EXPECT_TRUE(never->asked.empty());
    EXPECT_TRUE(ui->calls.empty());
    // A waived ad returns before readiness is looked at, so the line saying that the ad is
    // unavailable must be absent.
    EXPECT_FALSE(log_->Contains("广告不可用"));
}

TEST_F(AdManagerTest, WithoutAWaiverNoAdIsReadyAndThePlayerIsTold) {
    AdManager& ads = Create();
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::Failed);  // no UI installed: no tip, no crash
    auto ui = std::make_shared<RecordingUi>();
    ads.uiInterface = ui;
    ads.RegisterInterceptor(std::make_shared<CountingInterceptor>(false));
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::Failed);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"not loaded"}));
    // Both requests log the line, the one without a UI included: a missing UI drops only the tip,
    // not the log entry.
    EXPECT_EQ(log_->Count("广告不可用"), 2u);
}

TEST_F(AdManagerTest, RegisteringTwiceKeepsOneAndUnregisteringOnceLeavesNone) {
    AdManager& ads = Create();
    auto skip = std::make_shared<CountingInterceptor>(true);
    ads.RegisterInterceptor(skip);
    ads.RegisterInterceptor(skip);
    EXPECT_EQ(ads.Interceptors().size(), 1u);
    ads.UnregisterInterceptor(skip);
    EXPECT_TRUE(ads.Interceptors().empty());
    // With the waiver gone the same kind of request falls through to the ad itself, and none is
    // ready.
    EXPECT_EQ(ads.ShowReward("3"), AdManager::ShowAdResult::Failed);
}

TEST_F(AdManagerTest, ASecondFacadeRemovesItsComponentAndTheFirstStaysInCharge) {
    EXPECT_EQ(AdManager::GetInstance(), nullptr);
    AdManager& first = Create();
    EXPECT_EQ(AdManager::GetInstance(), &first);
    // Keeps the object and not the returned facade, because the component is gone by the time of
    // the checks and a reference to it would dangle.
    qf::Object& other = CreateFacade({}, "AdManager2").object();
    qf::Engine::Step(1.0 / 60);
    EXPECT_EQ(AdManager::GetInstance(), &first);
    EXPECT_EQ(other.Get<AdManager>(), nullptr);
    EXPECT_FALSE(other.pendingDestroy());  // the object itself stays
    qf::Scenes::Register("AdTestEmpty", [] {});
    qf::Scenes::LoadNow("AdTestEmpty");
    EXPECT_EQ(AdManager::GetInstance(), &first);  // survives scene loads
    qf::Scenes::Unregister("AdTestEmpty");
}

TEST_F(AdManagerTest, GameUiShowsAndHidesTheLoadingPopupHarmlesslyTwice) {
    qf::RegisterUIComponents();
    // Replaces the fixture's resources root for the popups; the last line of the test sets it to a
    // relative folder again.
    qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    GameAdUiInterface ui;
    ui.ShowAdLoading();
    qf::PopupHandle loading = ui.loadingPopup();
    ASSERT_TRUE(loading.alive());
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_EQ(qf::UITester::TextOf(*loading->labels[0]), "正在加载广告");
    EXPECT_FALSE(loading->hideOnBack);
    EXPECT_FALSE(loading->hideOnClickAnywhere);
    ui.HideAdLoading();
    // Comes before any frame has run, so it meets a popup whose hiding has only just been
    // requested.
    ui.HideAdLoading();
    qf::RunSeconds(0.5);
    EXPECT_FALSE(loading.alive());
    ui.HideAdLoading();  // the handle is dead: nothing happens

    ui.AdNotLoaded();
    qf::Object* tip = qf::UITester::FindByText("广告还没加载，请稍后重试");
    ASSERT_NE(tip, nullptr);
    // The raw pointer can't tell whether its object still exists. The Ref can, and is the one to
    // ask once the tip may have been destroyed.
    qf::Ref<qf::Object> tipRef(tip);
    qf::RunSeconds(0.3);  // faded in
    EXPECT_TRUE(qf::UITester::Shown(*tip));
    // Brings the total to 1.8 s, still under the 2 s the tip stays up; the next 0.6 s makes 2.4 s,
    // enough for the wait and the hide.
    qf::RunSeconds(1.5);
    EXPECT_TRUE(tipRef.alive());
    qf::RunSeconds(0.6);  // 2 s after its show finished, then its hide
    EXPECT_FALSE(tipRef.alive());
    qf::Resources::SetRoot("assets");
}

}  // namespace
