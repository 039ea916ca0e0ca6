// The battle's guide placement (scripts/place_guides.py) on a small battle scene: the guides' wiring, and the
// drawing steps on "LevelRoot", which dims nothing and catches no press, so a stroke reaches the field.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/ui/tester.h"
#include "engine/world_modules.h"
#include "guide_test_support.h"
#include "tutorial/battle/battle_guides.h"
#include "tutorial/register.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

namespace fs = std::filesystem;
using qf::Object;
using qf::Ref;

// Checks a loaded fixture scene from two sides: the references between its guide components, and
// the play of step 102. The fixture points the global resources root at a temporary folder,
// registers the scene there, and undoes both afterwards. Inside a test, Battle() creates the
// managers first and loads the scene second. Step flags go into the store before that call,
// because the scene's triggers are weighed against them as soon as frames run.
class BattleSceneGuidesTest : public qf::test::GuideTest {
protected:
    void SetUp() override {
        ForgetAllSingletons();
        GuideTest::SetUp();
        qf::InstallWorldModules();
        RegisterCombatComponents();
        RegisterTutorialComponents();
        // A resources root of the shipped guide assets plus the fixture scene.
        root_ = (fs::temp_directory_path() / "qf_guide_scene_XXXXXX").string();
        // mkdtemp writes the generated name over the six X's in the string's own buffer, so from
        // here root_ holds the real path.
        ASSERT_NE(mkdtemp(root_.data()), nullptr);
        const fs::path assets = fs::path(QF_SOURCE_DIR) / "assets";
        // Links let the shipped assets be read in place. The later remove_all deletes the links
        // themselves and does not follow them into the source tree.
        for (const char* dir : {"UI", "Atlases", "Materials", "Textures", "Engine"})
            fs::create_directory_symlink(assets / dir, fs::path(root_) / dir);
        // A real directory, not a link, so the copied fixture stays inside the temporary root.
        fs::create_directories(fs::path(root_) / "Scenes");
        fs::copy_file(fs::path(QF_TEST_FIXTURES) / "ui/guide/BattleGuides.json",
                      fs::path(root_) / "Scenes/BattleGuides.json");
        previousRoot_ = qf::Resources::root();
        qf::Resources::SetRoot(root_);
        qf::RegisterSceneAsset("BattleGuides", "Scenes/BattleGuides");
    }
    void TearDown() override {
        GuideTest::TearDown();
        qf::Scenes::Unregister("BattleGuides");
        qf::Resources::SetRoot(previousRoot_);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(root_, ec);
        ForgetAllSingletons();
    }
    // The surviving tutorial objects of the main scene, then the battle.
    void Battle() {
        // The object is marked before the load, so both managers are still there when the scene's
        // triggers look for them.
        Object& guide = Object::Create("Guide");
        qf::MarkSurviveLoads(guide);
        guide.AddComponent<GuideManager>();
        guide.AddComponent<UserGuideManager>();
        Frames(1);
        qf::Scenes::LoadNow("BattleGuides");
    }
    // Writes the flag that marks a step as shown: Store(102) sets "GuideStep_102" to 1.
    static void Store(int id) { qf::Store::current().SetInt("GuideStep_" + std::to_string(id), 1); }
    // Stands in for a drawn unit. The model is attached before the broadcast, so listeners receive
    // a complete character, and it is this event that lets the drawing step end.
    static Character& PlayerUnit() {
        Object& o = Object::Create("Soldier");
        auto& c = o.AddComponent<Character>();
        c.model = Ref<Object>(&Object::Create("Model", o));
        QuillfrayEvents::event_CreateUnit.Broadcast(Ref<Character>(&c));
        return c;
    }
    std::string root_;
    std::string previousRoot_;
};

TEST_F(BattleSceneGuidesTest, TheGuidesAreWiredToTheGuideCanvas) {
    Battle();
    auto* tour = qf::FindFirst<打老家引导>();
    auto* obstacles = qf::FindFirst<障碍物引导>();
    auto* hero = qf::FindFirst<引导英雄上战场>();
    ASSERT_TRUE(tour && obstacles && hero);
    EXPECT_TRUE(tour->textCallout);
    ASSERT_TRUE(tour->uiOverlay.alive());
    EXPECT_EQ(qf::UITester::PathOf(tour->uiOverlay->object()), "GameScene/GuideCanvas/GuideOverlay");
    EXPECT_FALSE(tour->uiOverlay->object().activeOwn());
    EXPECT_TRUE(tour->cameraTarget.alive());
    EXPECT_TRUE(tour->玩家基地视角.alive() && tour->敌人基地视角.alive());
    EXPECT_TRUE(obstacles->左边箭头.alive() && obstacles->右边箭头.alive());
    ASSERT_TRUE(hero->trigger.alive());
    EXPECT_EQ(hero->trigger->guidId, 6005);
    EXPECT_EQ(hero->trigger->target.tryGet(), hero->view->高亮区域.tryGet());
    EXPECT_FALSE(hero->trigger->enabled());  // off until the hero is found
    EXPECT_FALSE(hero->view->object().activeOwn());
    EXPECT_NE(GuidePresenter::FindLast("CombatUI"), nullptr);
    EXPECT_NE(GuidePresenter::FindLast("LevelRoot"), nullptr);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

TEST_F(BattleSceneGuidesTest, TheDrawingStepPlaysOnLevelRootWithoutDimmingOrCatchingAPress) {
    // With these four flagged as shown, 102 is the step left to play.
    for (int id : {10101, 101, 103, 104}) Store(id);
    Battle();
    Frames(2);
    GuideManager& m = *GuideManager::Instance();
    ASSERT_EQ(m.showingGuideId, 102);
    GuidePresenter& p = *GuidePresenter::FindLast("LevelRoot");
    EXPECT_TRUE(p.object().activeInTree());
    FocusItem& focus = *p.Get<FocusItem>();
    EXPECT_FALSE(focus.mask->activeInTree());  // nothing dimmed
    Object& hint = *qf::UITester::Find("GameScene/GuideCanvas/DrawHint");
    Object& view = *qf::UITester::Find("GameScene/GuideCanvas/DrawHint/View102");
    EXPECT_TRUE(view.activeInTree());
    EXPECT_TRUE(qf::UITester::Find("GameScene/GuideCanvas/DrawHint/View102/Hand")->activeInTree());
    EXPECT_FALSE(p.hand->object().activeInTree());  // the view's own hand instead
    // A press in the drawing area hits no UI at all: the stroke goes to the field.
    qf::Rect area = qf::UITester::ScreenRect(hint);
    qf::Vector2 at{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // HitAll rather than HitTop: an empty list proves that neither the presenter nor the hint lies
    // under the point.
    EXPECT_TRUE(qf::UIRouter::HitAll(at).empty());
    Frames(4);
    PlayerUnit();  // the first stroke's unit
    // The flag is written by the step's routine, which advances with the frames and not inside the
    // broadcast.
    Frames(3);
    EXPECT_EQ(Stored(102), 1);
    EXPECT_EQ(m.showingGuideId, 0);
    EXPECT_FALSE(view.activeInTree());
}

}  // namespace
