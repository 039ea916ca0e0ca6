// The first battle's ink hints: the step is stored when the battle starts, "恢复中" floats for each unpaid unit of the
// player while the ink still refills, and "不再恢复" floats once when the player's pool stops refilling.
#include "startup/draw_canvas_user_guide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battlefield/draw/draw_canvas.h"
#include "battlefield/ink/ink_pool.h"
#include "battlefield/register.h"
#include "core/framework/quillfray_events.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "support/screens_test_support.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/widgets/text_spawner.h"

namespace {

using qf::Object;

// The ink-hint step as the tutorial registers it; the battle completes it from code, so it is never shown.
struct InkHintStep : GuideStep {
    using GuideStep::GuideStep;
    qf::Routine Show(qf::Strong<GuideTrigger>, qf::Strong<GuidePresenter>) override { co_return; }
};

class DrawCanvasUserGuideTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        RegisterBattlefieldComponents();
        qf::Components::Register<DrawCanvasUserGuide>();
    }
    // The tutorial's manager with the ink-hint step registered.
    static void Tutorial() {
        Object& o = Object::Create("Guide");
        o.AddComponent<GuideManager>().AddGuide(
            std::make_shared<InkHintStep>(DrawCanvasUserGuide::kGuideId, [](GuideTrigger*) { return true; }));
    }
    static DrawCanvas& Canvas(int group) {
        Object& o = Object::Create("Canvas" + std::to_string(group));
        auto& c = o.AddComponent<DrawCanvas>();
        c.group = group;
        c.inkPool->canAutoFillInk = true;
        return c;
    }
    // The hints, started after the canvases as in the battle scene.
    static DrawCanvasUserGuide& Hints() {
        Object& s = Object::Create("Spawner");
        auto& spawner = s.AddComponent<TextSpawner>();
        spawner.textTemplate = qf::Resources::Load<qf::Template>("UI/Widgets/FloatingText");
        auto& hints = Object::Create("InkHints").AddComponent<DrawCanvasUserGuide>();
        hints.spawner = qf::Ref<TextSpawner>(&spawner);
        qf::RunFrames(1, 0.1);
        return hints;
    }
    // Floating texts on screen with that text.
    static int Floating(const std::string& text) {
        int n = 0;
        for (qf::UIText* t : qf::FindAll<qf::UIText>())
            if (t->object().activeInTree() && t->text() == text) ++n;
        return n;
    }
    static void Lack(DrawCanvas& c) { QuillfrayEvents::event_CharacterLackInk.Broadcast(qf::Ref<DrawCanvas>(&c)); }
    static int Stored() { return qf::Store::current().GetInt("GuideStep_103", 0); }
};

TEST_F(DrawCanvasUserGuideTest, RefillHintsForThePlayerUntilItsPoolStopsThenOneLastHint) {
    Tutorial();
    DrawCanvas& player = Canvas(0);
    DrawCanvas& enemy = Canvas(1);
    DrawCanvasUserGuide& hints = Hints();
    EXPECT_EQ(Stored(), 1) << "stored when the battle starts, before any hint";
    ASSERT_EQ(hints._userInkPool, player.inkPool);

    Lack(player);
    Lack(player);
    EXPECT_EQ(Floating("恢复中"), 2) << "one hint per unpaid unit";
    Lack(enemy);
    player.inkPool->canAutoFillInk = false;  // a canvas that no longer refills gets no refill hint
    Lack(player);
    player.inkPool->canAutoFillInk = true;
    EXPECT_EQ(Floating("恢复中"), 2);

    enemy.inkPool->FinishFillUp();
    EXPECT_EQ(Floating("不再恢复"), 0) << "another side's pool";
    player.inkPool->FinishFillUp();
    player.inkPool->FinishFillUp();
    EXPECT_EQ(Floating("不再恢复"), 1) << "once, even when told twice";
    EXPECT_TRUE(hints._stopped);
    player.inkPool->canAutoFillInk = true;
    Lack(player);
    EXPECT_EQ(Floating("恢复中"), 2) << "no refill hint once the pool has stopped";

    qf::RunSeconds(2.0);
    EXPECT_EQ(Floating("恢复中"), 0) << "gone after its 1.5 s";
    EXPECT_EQ(Floating("不再恢复"), 1) << "the last hint stays 4 s";
    qf::RunSeconds(2.5);
    EXPECT_EQ(Floating("不再恢复"), 0);
}

// A battle after the first (step already stored) and a battle scene without the tutorial give no hints.
TEST_F(DrawCanvasUserGuideTest, NoHintsOnceTheStepIsStoredOrWithoutTheTutorial) {
    for (bool withTutorial : {true, false}) {
        SCOPED_TRACE(withTutorial ? "step stored" : "no tutorial");
        qf::ResetWorld();
        qf::Store::current().SetInt("GuideStep_103", withTutorial ? 1 : 0);
        if (withTutorial) Tutorial();
        DrawCanvas& player = Canvas(0);
        DrawCanvasUserGuide& hints = Hints();
        EXPECT_FALSE(hints.enabled());
        Lack(player);
        player.inkPool->FinishFillUp();
        EXPECT_EQ(Floating("恢复中") + Floating("不再恢复"), 0);
        EXPECT_EQ(Stored(), withTutorial ? 1 : 0);
    }
}

}  // namespace
