// A run from the loading scene to the main scene: screen kept awake, 3 s of game time, the start-up's lines in order.
#include "startup/game_scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ui/popups/game_ad_ui_interface.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "startup/game_initializer.h"
#include "startup/game_load.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"

namespace {

// Each case starts and ends as a new process would. The fixture data, the shipped assets, the
// memory store and the log capture are members, so they are in place before SetUp and outlive
// TearDown; the final reset still runs with them.
class GameScenesTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // The scene registrations are taken out by name after the reset, so the scenes one case
    // registers are not there for the next.
    void TearDown() override {
        Fresh();
        qf::Scenes::Unregister(kLoadingScene);
        qf::Scenes::Unregister(kMainScene);
    }
    static void Fresh() { FreshGameProcess(); }
    qf::ScopedDataFolder data_{std::string(QF_TEST_FIXTURES) + "/data"};
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
};

TEST_F(GameScenesTest, LoadingSceneMovesToTheMainSceneAfterThreeSecondsAndStartsUpThere) {
    RegisterGameScenes();
    RegisterDesktopJavaFakes();
    qf::Scenes::LoadNow(kLoadingScene);
    float loadedAt = -1;
    // The cap is 300 frames, 5 s of game time. If the main scene never comes up, loadedAt stays -1
    // and the assertion below ends the test instead of the loop hanging.
    for (int frame = 0; frame < 5 * 60 && loadedAt < 0; ++frame) {
        qf::Engine::Step(1.0 / 60);
        if (qf::Scenes::activeName() == kMainScene) loadedAt = qf::Time::time();
    }
    EXPECT_TRUE(qf::App::keepScreenAwake());
    ASSERT_GT(loadedAt, 0);
    // Two frames of slack, about 0.033 s, absorb the rounding of summed 1/60 steps and the frame
    // in which the switch is seen.
    EXPECT_NEAR(loadedAt, 3.0f, 2.0f / 60);

    std::vector<std::string> wanted = {"scene loaded: GameLoad", "图集资源加载成功", "数据加载成功",
                                       "特效管理器初始化成功",   "计时器管理器启动", "音效加载成功"};
    if (qf::App::isDebugBuild()) wanted.push_back("debug模式已开启");
    wanted.push_back("scene loaded: DemoMain");
    std::vector<std::string> seen;
    // Keeps only the wanted texts, in logged order. Other lines are ignored, but a wanted line
    // that is missing, repeated or out of order makes the lists differ.
    for (const auto& text : log_->texts())
        for (const auto& w : wanted)
            if (text == w) seen.push_back(text);
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
    EXPECT_TRUE(GameInitializer::StartupFailure().empty());

    qf::Engine::Step(1.0 / 60);  // the start-up component hands over the ad UI before its first frame
    ASSERT_NE(AdManager::GetInstance(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GameAdUiInterface>(AdManager::GetInstance()->uiInterface), nullptr);
    EXPECT_EQ(AdManager::GetInstance()->Interceptors().size(), 1u);
    EXPECT_TRUE(store_->HasKey("LocalTimeSaver"));

    // Entering the main scene again runs nothing twice and keeps the first facade.
    AdManager* facade = AdManager::GetInstance();
    qf::Scenes::LoadScene(kMainScene);
    qf::Engine::Step(1.0 / 60);
    qf::Engine::Step(1.0 / 60);
    EXPECT_EQ(AdManager::GetInstance(), facade);
    // The capture spans the whole test, so a second data load on re-entry would make this count 2.
    EXPECT_EQ(log_->Count("数据加载成功"), 1u);
    EXPECT_EQ(facade->Interceptors().size(), 1u);
}

TEST_F(GameScenesTest, AFailedStartUpInTheMainSceneLeavesItsLineForTheExecutable) {
    // Opened after the fixture's own data folder and closed when the body ends, before TearDown.
    qf::ScopedDataFolder broken(std::string(QF_TEST_FIXTURES) + "/no-such-data");
    RegisterGameScenes();
    RegisterDesktopJavaFakes();
    qf::Scenes::LoadNow(kMainScene);
    qf::Engine::Step(1.0 / 60);
    const std::string& failure = GameInitializer::StartupFailure();
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(failure.rfind("start-up failed at ConfigData.Initialize: ", 0), 0u) << failure;
    // Neither the start-up component nor the engine logs it: the executable does, as its last line. The one error
    // logged is the reader's line for the file it could not read.
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);
    EXPECT_TRUE(log_->ContainsPart("读取错误"));
    // In the successful run this line follows the data load, so its absence shows that the
    // start-up stopped at the failed step.
    EXPECT_FALSE(log_->Contains("音效加载成功"));
}

TEST_F(GameScenesTest, GameLoadWithoutASceneLoaderReportsItAndStays) {
    qf::Object::Create("Loader").AddComponent<GameLoad>();
    // 240 frames make 4 s, past the 3 s after which a working loader changes scene, so a late
    // switch would show up here.
    for (int frame = 0; frame < 4 * 60; ++frame) qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(log_->ContainsPart("GameLoad needs a SceneLoader on its object"));
    EXPECT_EQ(qf::Scenes::activeName(), "");
}

}  // namespace
