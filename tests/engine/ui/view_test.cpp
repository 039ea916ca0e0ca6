// Views, popups and UI graphs: start-hidden views, event order, repeated calls, reversal, auto-hide, lookups; popup
// copies, the queue, close ways, the 2 s tip, Escape; graph nodes, messages and scene loads.
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/time.h"
#include "support/recorder.h"
#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::Popups;
using qf::UIView;
using qf::UIViewState;
using qf::test::Journal;
using Strings = std::vector<std::string>;

class UIViewTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Journal().clear();
    }
    static void Record(UIView& v, const std::string& tag) {
        v.showStarted.Add([tag] { Journal().push_back(tag + ".showStarted"); });
        v.showFinished.Add([tag] { Journal().push_back(tag + ".showFinished"); });
        v.hideStarted.Add([tag] { Journal().push_back(tag + ".hideStarted"); });
        v.hideFinished.Add([tag] { Journal().push_back(tag + ".hideFinished"); });
    }
    static UIView& View(Object& parent, const std::string& name, float duration = 0) {
        Object& o = Element(parent, name, {0, 0}, {720, 1280});
        auto& v = o.AddComponent<UIView>();
        v.category = "Test";
        v.name = name;
        v.showTransition.duration = v.hideTransition.duration = duration;
        return v;
    }
};

// The shape of a results screen: a start-hidden view whose child reads a value when created; every start callback
// of its subtree waits for the show.
TEST_F(UIViewTest, StartHiddenViewRunsCreationCallbacksAndHoldsStartsUntilShown) {
    Object& canvas = Canvas();
    Object& o = Element(canvas, "Results", {0, 0}, {720, 1280});
    o.SetActive(false);
    auto& v = o.AddComponent<UIView>();
    v.startHidden = true;
    Object& child = Object::Create("Panel", o);
    child.AddComponent<qf::test::Recorder>("panel");
    o.SetActive(true);  // created active: the whole subtree gets its creation callbacks
    EXPECT_EQ(Journal(), (Strings{"panel.create", "panel.enable"}));
    qf::RunFrames(1);
    EXPECT_EQ(Journal(), (Strings{"panel.create", "panel.enable", "panel.disable"}));
    EXPECT_EQ(v.state(), UIViewState::Hidden);
    EXPECT_FALSE(o.activeOwn());
    Journal().clear();
    v.Show();
    qf::RunFrames(1);
    Strings seen = qf::test::JournalWith("panel");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(Strings(seen.begin(), seen.begin() + 2), (Strings{"panel.enable", "panel.start"}));
}

TEST_F(UIViewTest, EventOrderRepeatsAndInstantTransitions) {
    Object& canvas = Canvas();
    UIView& v = View(canvas, "Page");
    Record(v, "v");
    v.Show();  // already visible: nothing
    v.Hide();
    v.Hide();
    EXPECT_EQ(Journal(), (Strings{"v.hideStarted", "v.hideFinished"}));
    EXPECT_FALSE(v.object().activeOwn());
    v.Show();
    v.Show();
    EXPECT_EQ(Journal(), (Strings{"v.hideStarted", "v.hideFinished", "v.showStarted", "v.showFinished"}));
    EXPECT_TRUE(v.object().activeOwn());
    // Activating from outside counts as shown, without events.
    Journal().clear();
    v.Hide(true);
    v.object().SetActive(true);
    EXPECT_EQ(v.state(), UIViewState::Visible);
    EXPECT_EQ(Journal(), (Strings{"v.hideStarted", "v.hideFinished"}));
}

TEST_F(UIViewTest, AnimatedTransitionsReverseMidwayWithoutFinishedEvents) {
    Object& canvas = Canvas();
    UIView& v = View(canvas, "Store", 0.5f);
    v.hideDirection = qf::UIMoveDirection::Left;
    v.showDirection = qf::UIMoveDirection::Right;
    Record(v, "v");
    v.Hide();
    EXPECT_EQ(v.state(), UIViewState::Hiding);
    qf::RunFrames(10);  // 0.2 s of 0.5
    float x = v.object().Get<qf::UIRect>()->anchoredPosition().x;
    EXPECT_LT(x, -200);
    EXPECT_GT(x, -400);
    v.Show();  // reverses from where it stands
    EXPECT_EQ(v.state(), UIViewState::Showing);
    EXPECT_TRUE(v.IsVisible());
    qf::RunFrames(30);
    EXPECT_EQ(v.state(), UIViewState::Visible);
    EXPECT_EQ(v.object().Get<qf::UIRect>()->anchoredPosition(), qf::Vector2(0, 0));
    EXPECT_EQ(Journal(), (Strings{"v.hideStarted", "v.showStarted", "v.showFinished"}));
    // Real time: views still move at time scale 0.
    qf::Time::SetTimeScale(0);
    v.Hide();
    qf::RunFrames(30);
    EXPECT_EQ(v.state(), UIViewState::Hidden);
    qf::Time::SetTimeScale(1);
}

TEST_F(UIViewTest, TransitionsFollowTheirEaseAndAReversalCoversOnlyWhatIsLeft) {
    Object& canvas = Canvas();
    UIView& v = View(canvas, "Eased", 1.0f);
    v.showTransition.ease = qf::Ease::OutQuad;
    v.showDirection = qf::UIMoveDirection::Left;
    v.hideDirection = qf::UIMoveDirection::Left;
    Record(v, "v");
    v.Hide(true);
    Journal().clear();
    v.Show();
    auto x = [&] { return v.object().Get<qf::UIRect>()->anchoredPosition().x; };
    EXPECT_FLOAT_EQ(x(), -720);  // placed at the edge it comes from, inside the call
    qf::RunFrames(5, 0.1);
    EXPECT_NEAR(x(), -720 * (1 - qf::EaseValue(qf::Ease::OutQuad, 0.5f)), 0.01);  // -180
    // A linear hide from 0.75 shown covers that 0.75 in 0.75 of its second.
    v.Hide();
    qf::RunFrames(3, 0.125);
    EXPECT_NEAR(x(), -720 * 0.625f, 0.01);
    EXPECT_EQ(v.state(), UIViewState::Hiding);
    qf::RunFrames(3, 0.125);
    EXPECT_EQ(v.state(), UIViewState::Hidden);
    EXPECT_EQ(x(), 0) << "the rest placement comes back once hidden";
    EXPECT_EQ(Journal(), (Strings{"v.showStarted", "v.hideStarted", "v.hideFinished"}));
}

TEST_F(UIViewTest, TemplatesNameEasesAndDirectionsAndAnOvershootingShowSettles) {
    qf::PopupHandle p = Popups::Get("Bouncy");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->showTransition.ease, qf::Ease::OutBack);
    EXPECT_EQ(p->hideTransition.ease, qf::Ease::InQuad);
    EXPECT_EQ(p->hideDirection, qf::UIMoveDirection::Bottom);
    p->ShowNow();
    float peak = 0, alphaMax = 0;
    for (int i = 0; i < 40 && p->state() == UIViewState::Showing; ++i) {
        qf::RunFrames(1);
        peak = std::max(peak, p->object().localScale().x);
        alphaMax = std::max(alphaMax, p->object().Get<qf::UIGroup>()->alpha);
    }
    EXPECT_EQ(p->state(), UIViewState::Visible);
    EXPECT_GT(peak, 1.05f) << "out-back passes the end before settling";
    EXPECT_LE(alphaMax, 1.0f) << "the fade stays within 0..1 while the scale overshoots";
    EXPECT_EQ(p->object().localScale(), qf::Vector3::one());
    // The template's own hide moves it down by the canvas height.
    p->Hide();
    qf::RunFrames(9);  // 0.15 s of 0.3
    EXPECT_LT(p->object().Get<qf::UIRect>()->anchoredPosition().y, -100);
    EXPECT_GT(p->object().Get<qf::UIRect>()->anchoredPosition().y, -1280 * 0.5f);  // in-quad: slow at first
    qf::RunFrames(10);
    EXPECT_FALSE(p.alive()) << "destroyed after its hide";
}

TEST_F(UIViewTest, AutoHideAndFindAllInCreationOrder) {
    Object& canvas = Canvas();
    UIView& a = View(canvas, "InkView");
    UIView& b = View(canvas, "InkView");
    a.object().SetActive(false);  // hidden ones are found too
    EXPECT_EQ(UIView::FindAll("Test", "InkView"), (std::vector<UIView*>{&a, &b}));
    EXPECT_EQ(UIView::Find("Test", "InkView"), &a);
    EXPECT_EQ(UIView::Find("Test", "Missing"), nullptr);

    UIView& hint = View(canvas, "StartHint");
    hint.autoHideDelay = 1;
    hint.Hide(true);
    hint.Show();
    qf::RunSeconds(0.9);
    EXPECT_EQ(hint.state(), UIViewState::Visible);
    qf::RunSeconds(0.2);
    EXPECT_EQ(hint.state(), UIViewState::Hidden);
}

// ---- popups ----

TEST_F(UIViewTest, PopupLookupGivesAFreshHiddenCopyAndUnknownNamesThrow) {
    Canvas();
    auto a = Popups::Get("Plain");
    auto b = Popups::Get("Plain");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.tryGet(), b.tryGet());
    EXPECT_EQ(a->state(), UIViewState::Hidden);
    EXPECT_FALSE(a->object().activeOwn());
    EXPECT_EQ(a->object().parent(), &Popups::Canvas());
    EXPECT_EQ(Popups::Canvas().Get<qf::UICanvas>()->sortingOrder, 100);
    EXPECT_THROW(Popups::Get("NoSuchPopup"), qf::KeyNotFoundError);
    EXPECT_THROW(a->SetLabelTexts({"one", "two"}), qf::ArgumentError);
    a->SetLabelTexts({"正在加载广告"});
    EXPECT_EQ(a->object().Find("Container/Label")->Get<qf::UIText>()->text(), "正在加载广告");
}

TEST_F(UIViewTest, QueueShowsInOrderWhileShownNowPopupsNeitherWaitNorBlock) {
    Canvas();
    auto first = Popups::Get("Plain");
    auto second = Popups::Get("Plain");
    auto doomed = Popups::Get("Plain");
    first->AddToQueue();
    doomed->AddToQueue();
    second->AddToQueue();
    EXPECT_EQ(first->state(), UIViewState::Hidden);  // the queue advances in the layout phase
    qf::RunFrames(1);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    auto now = Popups::Get("Plain");
    now->ShowNow();
    EXPECT_TRUE(now->IsVisible());
    EXPECT_EQ(Popups::Top(), now.tryGet());
    qf::Destroy(doomed->object());  // leaves the queue
    first->Hide();
    qf::RunFrames(2);
    EXPECT_FALSE(first.alive());  // destroyed after its hide
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(now->IsVisible());
    // Hiding twice and through a dead handle is harmless.
    second->Hide();
    second->Hide();
    qf::RunFrames(1);
    EXPECT_NO_THROW(second.Hide());
    EXPECT_NO_THROW(first.Hide());
}

TEST_F(UIViewTest, BlockedTipLastsTwoSecondsWhateverIsTapped) {
    Object& canvas = Canvas();
    auto& under = Button(canvas, "Under", {0, 0}, {720, 1280});
    int clicks = 0;
    under.clicked.Add([&] { ++clicks; });
    auto tip = Popups::Get("简单文字提示");
    tip->SetLabelTexts({"广告未准备好"});
    tip->ShowNow();
    tip->SetCloseWays(false, false, false, false, false);
    Tap({360, 640});
    qf::Input::QueueKeyDown(qf::Key::Escape);
    qf::RunFrames(1);
    qf::Input::QueueKeyUp(qf::Key::Escape);
    Tap({10, 10});
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_EQ(clicks, 0);  // the overlay catches every tap below it
    qf::RunSeconds(2 - 0.02 * 6 - 0.04);
    EXPECT_TRUE(tip.alive() && tip->IsVisible());
    qf::RunSeconds(0.1);
    EXPECT_FALSE(tip.alive() && tip->IsVisible());
}

TEST_F(UIViewTest, TheTapThatOpensATipDoesNotCloseItButTheNextDoes) {
    Object& canvas = Canvas();
    auto& open = Button(canvas, "Open", {0, 0}, {200, 100});
    qf::PopupHandle tip;
    open.clicked.Add([&] {
        tip = Popups::Get("简单文字提示");
        tip->ShowNow();
    });
    Tap({360, 640});
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->IsVisible());
    Tap({100, 100});
    qf::RunFrames(1);
    EXPECT_FALSE(tip.alive());
}

TEST_F(UIViewTest, EscapeHidesOnlyTheTopmostAndAnyButtonHidesAfterItsListeners) {
    Canvas();
    auto lower = Popups::Get("Plain");
    auto upper = Popups::Get("Plain");
    lower->ShowNow();
    upper->ShowNow();
    qf::Input::QueueKeyDown(qf::Key::Escape);
    qf::RunFrames(1);
    qf::Input::QueueKeyUp(qf::Key::Escape);
    qf::RunFrames(1);
    EXPECT_FALSE(upper.alive());
    EXPECT_TRUE(lower->IsVisible());

    auto dialog = Popups::Get("Dialog");
    dialog->ShowNow();
    qf::RunSeconds(0.3);
    EXPECT_EQ(dialog->state(), UIViewState::Visible);
    auto* button = dialog->object().Find("Container/Button")->Get<qf::UIButton>();
    Strings seen;
    button->clicked.Add([&] { seen.push_back(dialog->IsVisible() ? "visible" : "hidden"); });
    dialog->hideFinished.Add([&] { seen.push_back("hideFinished"); });
    Tap(Centre(button->object()));
    EXPECT_EQ(dialog->state(), UIViewState::Hiding);
    // The overlay lets input through as soon as the hide starts.
    EXPECT_FALSE(dialog->overlay->catchesInput);
    qf::RunSeconds(0.3);
    EXPECT_EQ(seen, (Strings{"visible", "hideFinished"}));
    EXPECT_FALSE(dialog.alive());
}

// ---- graphs ----

class UIGraphTest : public UIViewTest {};

TEST_F(UIGraphTest, NodesSwitchViewsWithTheirDirectionsAndMessagesLoadScenes) {
    Object& canvas = Canvas();
    UIView& main = View(canvas, "MainView", 0.2f);
    UIView& store = View(canvas, "StoreView", 0.2f);
    store.startHidden = true;
    Object& g = Object::Create("Graph");
    auto& graph = g.AddComponent<qf::UIGraph>();
    graph.name = "menuGraph";
    graph.startNode = "MainView";
    graph.nodes = {{"MainView", {qf::Ref<UIView>(&main)}, {}, ""},
                   {"Function_Store", {qf::Ref<UIView>(&store)}, {}, ""},
                   {"Fight", {}, {}, "Battle"}};
    graph.links = {{"", "uiEvent_Fight", "Fight"}, {"MainView", "go-store", "Function_Store"}};
    bool loaded = false;
    qf::Scenes::Register("Battle", [&] { loaded = true; });
    qf::RunFrames(1);
    EXPECT_EQ(graph.currentNode(), "MainView");
    EXPECT_EQ(store.state(), UIViewState::Hidden);
    EXPECT_EQ(main.state(), UIViewState::Visible);

    main.hideDirection = qf::UIMoveDirection::Left;
    store.showDirection = qf::UIMoveDirection::Right;
    qf::UIGraph::Broadcast("go-store");
    EXPECT_EQ(main.state(), UIViewState::Hiding);
    EXPECT_EQ(store.state(), UIViewState::Showing);
    EXPECT_EQ(&canvas.GetChild(canvas.childCount() - 1), &store.object());  // the new view on top
    qf::RunFrames(3);
    EXPECT_LT(main.object().Get<qf::UIRect>()->anchoredPosition().x, 0);
    EXPECT_GT(store.object().Get<qf::UIRect>()->anchoredPosition().x, 0);
    qf::RunSeconds(0.3);
    EXPECT_EQ(main.state(), UIViewState::Hidden);

    qf::ScopedLogCapture logs;
    qf::UIGraph::Broadcast("no-one-listens");
    EXPECT_EQ(graph.currentNode(), "Function_Store");
    EXPECT_TRUE(logs->Contains(qf::LogLevel::Info, "UI message \"no-one-listens\" ignored: no graph listens to it"));
    qf::UIGraph::Broadcast("uiEvent_Fight");  // from any node
    EXPECT_FALSE(loaded);                     // at the end of the frame
    qf::RunFrames(1);
    EXPECT_TRUE(loaded);
}

TEST_F(UIGraphTest, BroadcastReachesEveryGraph) {
    Object& canvas = Canvas();
    UIView& a = View(canvas, "A");
    UIView& b = View(canvas, "B");
    std::vector<qf::UIGraph*> graphs;
    for (UIView* v : {&a, &b}) {
        auto& g = Object::Create("G").AddComponent<qf::UIGraph>();
        g.name = "g" + v->name;
        g.nodes = {{"Start", {}, {}, ""}, {"Hidden", {}, {qf::Ref<UIView>(v)}, ""}};
        g.startNode = "Start";
        g.links = {{"Start", "hide", "Hidden"}};
        graphs.push_back(&g);
    }
    qf::RunFrames(1);
    qf::UIGraph::Broadcast("hide");
    EXPECT_EQ(a.state(), UIViewState::Hidden);
    EXPECT_EQ(b.state(), UIViewState::Hidden);
    EXPECT_EQ(qf::UIGraph::Find("gA"), graphs[0]);
    EXPECT_THROW(graphs[0]->GoToNode("Nowhere"), qf::KeyNotFoundError);
}

TEST_F(UIViewTest, RoutineHostSurvivesSceneLoads) {
    int steps = 0;
    auto counter = [](int& n) -> qf::Routine {
        for (;;) {
            ++n;
            co_await qf::NextFrame();
        }
    };
    qf::UIRoutineHost::Get().StartRoutine(counter(steps));
    qf::Scenes::Register("UIRoutineScene", [] {});
    qf::Scenes::LoadNow("UIRoutineScene");
    qf::RunFrames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(&qf::UIRoutineHost::Get(), &qf::UIRoutineHost::Get());
    qf::Scenes::Unregister("UIRoutineScene");
}

TEST_F(UIViewTest, UiTweensDriveAnchoredPositionsAndAlphasAndEndWithTheElement) {
    qf::InstallTweenModule();
    Object& canvas = Canvas();
    Object& icon = Image(canvas, "Icon", {0, 0}, {50, 50});
    auto& rect = *icon.Get<qf::UIRect>();
    auto& img = *icon.Get<qf::UIImage>();
    qf::UITweens::AnchoredY(rect, 80, 0.3f).Ease(qf::Ease::Linear);
    qf::UITweens::Alpha(img, 0, 0.3f).Ease(qf::Ease::Linear);
    auto& group = canvas.AddComponent<qf::UIGroup>();
    qf::UITweens::GroupAlpha(group, 0, 0.2f);
    qf::RunSeconds(0.5);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 80);
    EXPECT_FLOAT_EQ(img.color.a, 0);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    qf::UITweens::AnchoredX(rect, 100, 1);
    qf::RunFrames(3);
    qf::DestroyNow(icon);
    EXPECT_NO_THROW(qf::RunFrames(3));
}

}  // namespace
