// A fresh save on the shipped data and the real main scene, through the pointer and the UI tester: the first
// dialog, restarts on the same SQLite save, the focus on "Fight" and the press through the hole that starts the
// first battle with step 101 already stored.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "app/input_script.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/ui/tester.h"
#include "engine/ui/ui.h"
#include "startup/game_load.h"
#include "startup/game_scenes.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

namespace fs = std::filesystem;
using qf::Object;

constexpr double kFrame = 0.25;

class ChapterWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() / "qf_walk_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
        previousStore_ = qf::Store::currentShared();
        save_ = std::make_shared<qf::SqliteKeyValueStore>(dir_ + "/save.db");
        qf::Store::Set(save_);
        Launch();
    }
    void TearDown() override {
        FreshGameProcess();
        qf::Scenes::Unregister("GameScene");
        qf::Scenes::Unregister(kLoadingScene);
        qf::Scenes::Unregister(kMainScene);
        save_->Close();
        qf::Store::Set(previousStore_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A new run on the same save: the world and every singleton forgotten, the main scene loaded.
    void Launch() {
        FreshGameProcess();
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
        // The battle scene is a probe here: it records whether step 101 was stored when it was built.
        qf::Scenes::Register("GameScene", [this] {
            ++battles_;
            storedAtBattle_ = qf::Store::current().GetInt("GuideStep_101", 0);
        });
        qf::Scenes::LoadNow(kMainScene);
        Frames(1);
    }
    static void Frames(int n) { qf::RunFrames(n, kFrame); }
    static GuidePresenter& Main() {
        GuidePresenter* p = GuidePresenter::FindLast("Main");
        if (!p) throw std::runtime_error("no presenter Main");
        return *p;
    }
    static std::string Shown() {
        GuidePresenter& p = Main();
        return p.object().activeInTree() && p.textContainer->object().activeInTree() ? p.text->text() : "";
    }
    static qf::Vector2 Centre(const Object& o) {
        qf::Rect r = qf::UITester::ScreenRect(o);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    static void Tap(qf::Vector2 at) {
        qf::Input::QueuePointerDown(at);
        Frames(1);
        qf::Input::QueuePointerUp(at);
        Frames(1);
    }
    static Object& Fight() { return *qf::UITester::Find("MenuCanvas/MainView/Fight"); }
    static int Stored(int id) { return qf::Store::current().GetInt("GuideStep_" + std::to_string(id), 0); }

    std::string dir_;
    std::shared_ptr<qf::KeyValueStore> previousStore_;
    std::shared_ptr<qf::SqliteKeyValueStore> save_;
    qf::ScopedDataFolder data_{std::string(QF_SOURCE_DIR) + "/data"};
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedLogCapture log_;
    int battles_ = 0;
    int storedAtBattle_ = -1;
};

const std::vector<std::string> kD1 = {"自从四大王国撕破合约，前线就战乱不断！", "北方的蛮族掠夺者不断骚扰，这会儿已经兵临城下了！",
                                     "报告首领，需要紧急招募士兵小队，前往镇压，不可拖延。",
                                     "敌方大本营已驻扎在我方领土附近了......我方大本营危在旦夕！",
                                     "不用担心，看我指挥，排兵布阵！"};

TEST_F(ChapterWalkTest, AFreshSaveWalksTheFirstDialogAndTheFightFocusAcrossRestarts) {
    // 1. The first dialog on "Main"; a press on "Fight" only advances the line.
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 10101);
    EXPECT_EQ(Shown(), kD1[0]);
    Frames(4);  // the line's least second
    Tap(Centre(Fight()));
    Frames(1);
    EXPECT_EQ(Shown(), kD1[1]);
    EXPECT_EQ(battles_, 0);
    Frames(4);
    Tap({360, 900});
    Frames(1);
    EXPECT_EQ(Shown(), kD1[2]);
    // Midway through line 3 the run ends; the dialog was not stored and plays again from line 1.
    Frames(2);
    Launch();
    Frames(2);
    EXPECT_EQ(Stored(10101), 0);
    EXPECT_EQ(Shown(), kD1[0]);
    for (size_t line = 0; line < kD1.size(); ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(Shown(), kD1[line]);
        // A press at once: the line still stays its least second, then ends by itself.
        Tap({360, 900});
        int frames = 2;
        while (Shown() == kD1[line] && frames < 20) {
            Frames(1);
            ++frames;
        }
        // The first line was already up for two frames when the loop began.
        EXPECT_GE(frames + (line == 0 ? 2 : 0), 4);
        EXPECT_LE(frames, 5);
    }
    EXPECT_EQ(Stored(10101), 1);

    // 2. Step 101 focuses "Fight": the click-through covers it, the mask's hole is its rectangle.
    Frames(2);
    ASSERT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(Shown(), "出发！");
    qf::UITester ui;
    EXPECT_FALSE(ui.Click(Fight()));
    EXPECT_NE(ui.lastError().find("ClickThrough"), std::string::npos) << ui.lastError();
    EXPECT_FALSE(qf::UITester::Clickable(Fight()));
    const qf::Material* mask = Main().Get<FocusItem>()->material();
    ASSERT_NE(mask, nullptr);
    const qf::Rect fight = qf::UITester::ScreenRect(Fight());
    const float scale = Main().object().lossyScale().x;
    EXPECT_NEAR(mask->GetFloat("_Width") * scale, fight.width, 0.5f);
    EXPECT_NEAR(mask->GetFloat("_Height") * scale, fight.height, 0.5f);
    const qf::Rect hole = qf::UITester::ScreenRect(Main().Get<FocusItem>()->clickThrough->object());
    EXPECT_NEAR(hole.x, fight.x, 0.5f);
    EXPECT_NEAR(hole.y, fight.y, 0.5f);
    Frames(4);
    Tap({360, 1000});  // outside the hole
    Frames(2);
    EXPECT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(battles_, 0);

    // The run restarts: the dialog does not replay, 101 shows at once.
    Launch();
    Frames(2);
    EXPECT_EQ(GuideManager::Instance()->showingGuideId, 101);
    EXPECT_EQ(Shown(), "出发！");
    Frames(4);
    ui.PressAt(Centre(Fight()));
    Frames(1);
    ui.ReleaseAt(Centre(Fight()));
    for (int i = 0; i < 6 && battles_ == 0; ++i) Frames(1);
    EXPECT_EQ(battles_, 1);
    EXPECT_EQ(storedAtBattle_, 1);  // stored before the battle scene was built
    EXPECT_FALSE(log_->Contains("trigger不应该在此时就被销毁"));
    EXPECT_FALSE(log_->ContainsPart("dropped after"));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << [this] {
        std::string all;
        for (const auto& l : log_->lines())
            if (l.level == qf::LogLevel::Error) all += l.text + "\n";
        return all;
    }();
}

// The committed input file replays the same first chapter from the loading scene (frames of 1/60 s, as --fast).
TEST_F(ChapterWalkTest, TheCommittedInputFileWalksTheFirstChapterToTheBattle) {
    FreshGameProcess();
    RegisterGameScenes();
    RegisterDesktopJavaFakes();
    qf::Scenes::Register("GameScene", [this] {
        ++battles_;
        storedAtBattle_ = qf::Store::current().GetInt("GuideStep_101", 0);
    });
    qf::Scenes::LoadNow(kLoadingScene);
    qf::app::ScheduleInputScript(
        qf::app::LoadInputScript(std::string(QF_TEST_FIXTURES) + "/tutorial/chapter1.input.jsonl"));
    qf::RunFrames(15 * 60, 1.0 / 60);
    EXPECT_EQ(Stored(10101), 1);
    EXPECT_EQ(battles_, 1);
    EXPECT_EQ(storedAtBattle_, 1);
}

}  // namespace
