// The shipped presenter template on a small screen, and the hand-off of a step that ends with a press that loads
// the next scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/ui/tester.h"
#include "guide_test_support.h"
#include "tutorial/register.h"

namespace {

using qf::Object;
using qf::Ref;

class GuideAssetsTest : public qf::test::GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        RegisterTutorialComponents();
        previousRoot_ = qf::Resources::root();
        qf::Resources::SetRoot(std::string(QF_SOURCE_DIR) + "/assets");
    }
    void TearDown() override {
        qf::Scenes::Unregister("GuideFirst");
        qf::Scenes::Unregister("GuideNext");
        GuideTest::TearDown();
        qf::Resources::SetRoot(previousRoot_);
    }
    // The fixture screen: a canvas with three buttons, "Fight" 240 x 100 centred at screen (360, 300); the guide
    // canvas above it with the shipped presenter "Main".
    static GuidePresenter& Screen() {
        Object& canvas = Canvas("Canvas");
        Button(canvas, "Shop", {-200, 400}, {120, 80});
        Button(canvas, "Fight", {0, -340}, {240, 100});
        Button(canvas, "Hero", {200, 400}, {120, 80});
        Object& guide = Canvas("GuideCanvas", 200);
        auto t = qf::Resources::Load<qf::Template>("UI/Guide/Presenter");
        if (!t) throw std::runtime_error("no presenter template");
        Object& p = qf::Instantiate(*t, &guide);
        return *p.Get<GuidePresenter>();
    }
    static void FightStep(GuideManager& m) {
        auto s = std::make_shared<FocusAndTextStep>(101, "出发！", [](GuideTrigger*) { return true; });
        s->presenterId = "Main";
        m.AddGuide(s);
    }
    std::string previousRoot_;
};

TEST_F(GuideAssetsTest, TheShippedPresenterFocusesAButtonAndLetsOnlyTheHoleThrough) {
    GuideManager& m = Manager();
    FightStep(m);
    GuidePresenter& presenter = Screen();
    Object& fight = *qf::UITester::Find("Canvas/Fight");
    int clicks = 0;
    fight.Get<qf::UIButton>()->clicked.Add([&] { ++clicks; });
    Trigger(fight, 101);
    m.Running = true;
    Frames(2);
    ASSERT_EQ(m.showingGuideId, 101);
    EXPECT_EQ(presenter.text->text(), "出发！");
    const qf::Material* mat = presenter.Get<FocusItem>()->material();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->shader(), "UI/FocusMask");
    auto c = mat->GetVector("_Center");
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, -340, 1e-3);
    EXPECT_EQ(mat->GetFloat("_Width"), 240);
    EXPECT_EQ(mat->GetFloat("_Height"), 100);

    // The click-through covers the button: a scripted click names it; the real press goes through the hole.
    qf::UITester ui;
    EXPECT_FALSE(ui.Click(fight));
    EXPECT_NE(ui.lastError().find("ClickThrough"), std::string::npos) << ui.lastError();
    EXPECT_FALSE(qf::UITester::Clickable(fight));
    Tap({100, 1100});  // on the mask, outside the hole
    EXPECT_EQ(m.showingGuideId, 101);
    EXPECT_EQ(clicks, 0);
    Frames(4);  // the step's least second
    Tap(Centre(fight));
    EXPECT_EQ(clicks, 1);
    Frames(2);
    EXPECT_EQ(m.showingGuideId, 0);
    EXPECT_EQ(Stored(101), 1);
}

// The press on the focused button asks for the next scene in its own frame; the step is stored before that scene
// is built.
struct SeesTheStep : qf::Component {
    static inline int seen = -1;
    void OnCreate() override { seen = GuideManager::Instance() && GuideManager::Instance()->HasShown(101) ? 1 : 0; }
};

TEST_F(GuideAssetsTest, APressThatLoadsTheNextSceneFindsTheStepStoredThere) {
    SeesTheStep::seen = -1;
    qf::Scenes::Register("GuideFirst", [] {
        Object& guide = Object::Create("Guide");
        FightStep(guide.AddComponent<GuideManager>());
        Screen();
        Object& fight = *qf::UITester::Find("Canvas/Fight");
        fight.Get<qf::UIButton>()->clicked.Add([] { qf::Scenes::LoadScene("GuideNext"); });
        Trigger(fight, 101);
    });
    qf::Scenes::Register("GuideNext", [] { Object::Create("Probe").AddComponent<SeesTheStep>(); });
    qf::Scenes::LoadNow("GuideFirst");
    GuideManager* m = GuideManager::Instance();
    ASSERT_NE(m, nullptr);
    m->Running = true;
    Frames(6);
    ASSERT_EQ(m->showingGuideId, 101);
    Object& fight = *qf::UITester::Find("Canvas/Fight");
    const qf::Vector2 at = Centre(fight);
    qf::Input::QueuePointerDown(at);
    Frames(1);
    qf::Input::QueuePointerUp(at);
    int frames = 0;
    while (qf::Scenes::activeName() != "GuideNext" && frames < 40) {
        Frames(1);
        ++frames;
        EXPECT_LE(qf::Scenes::holdCount(), 1);
    }
    EXPECT_EQ(qf::Scenes::activeName(), "GuideNext");
    EXPECT_LE(frames, 3);
    EXPECT_EQ(SeesTheStep::seen, 1);
    EXPECT_EQ(GuideManager::Instance(), m);  // the manager lives on
    EXPECT_EQ(qf::Scenes::holdCount(), 0);
    EXPECT_FALSE(log_->Contains("trigger不应该在此时就被销毁"));
    EXPECT_FALSE(log_->ContainsPart("dropped after"));
}

}  // namespace
