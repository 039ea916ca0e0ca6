// The battle's guides on a small code-built battle: units are created and announced on the bus as the spawners do,
// the guide state is set through the steps' stored keys.
#include <gtest/gtest.h>

#include <string>

#include "combat/attack/attack_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/world_modules.h"
#include "guide_test_support.h"
#include "tutorial/battle/battle_guides.h"
#include "tutorial/register.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

using qf::Object;
using qf::Ref;
using qf::Vector3;

// Each frame run by Ticks advances the clock by this many seconds, so 10 ticks make one second.
// The tick counts in the tests below are chosen against delays in the guides, so a change here
// shifts every one of them.
constexpr double kTick = 0.1;

class BattleGuideTest : public qf::test::GuideTest {
protected:
    // The resources root is saved only after GuideTest::SetUp has run, so previousRoot_ holds what
    // the base fixture left. TearDown puts it back after the base tear-down, and singletons are
    // forgotten at both ends so that no test finds a manager from the one before.
    void SetUp() override {
        ForgetAllSingletons();
        GuideTest::SetUp();
        qf::InstallWorldModules();
        RegisterTutorialComponents();
        previousRoot_ = qf::Resources::root();
        qf::Resources::SetRoot(std::string(QF_TEST_FIXTURES) + "/ui/guide");
    }
    void TearDown() override {
        GuideTest::TearDown();
        qf::Resources::SetRoot(previousRoot_);
        ForgetAllSingletons();
    }

    // The engine with the steps the battle guides look at: each waits for the one before it.
    GuideManager& Steps() {
        GuideManager& m = Manager();
        // The condition is evaluated whenever the engine asks, not here, so storing a step's key
        // later makes its successor due. With 0 for `after` a step waits for nothing; 102 waits
        // for 104, which waits for 101. The inner lambda refers to the manager itself, not to a
        // local of Steps, so it stays valid after the return.
        auto add = [&m](int id, int after, std::string presenter = {}) {
            auto s = std::make_shared<FocusAndTextStep>(
                id, "", [&m, after](GuideTrigger*) { return after == 0 || m.HasShown(after); });
            s->presenterId = std::move(presenter);
            m.AddGuide(s);
        };
        add(101, 0, "Main");
        add(104, 101);
        add(102, 104, "LevelRoot");
        add(300, 0, "Main");
        add(310, 300);
        add(6004, 0, "Main");
        add(6005, 6004, "CombatUI");
        return m;
    }
    // Writes the key directly, without going through the manager. A guide that decides at creation
    // must have its keys stored before it is activated.
    static void Store(int id, int value) { qf::Store::current().SetInt("GuideStep_" + std::to_string(id), value); }

    // A unit as a spawner leaves it: side, tag on a base, a model child, then the unit-created event.
    static Character& Unit(int side, bool base = false, HeroItem hero = HeroItem::None, Vector3 at = {}) {
        // Only builds the unit; nothing is broadcast until Announce is called, which lets a test
        // have a unit standing in the world that no listener has heard of. Side 0 is the player,
        // side 1 the enemy.
        Object& o = Object::Create(base ? "Base" : "Soldier");
        o.SetPosition(at);
        if (base) {
            o.SetTag("Base");
            o.AddComponent<LoseOnDead>();
        }
        // The model gets the same world position as its parent, so positions expected of callouts
        // and rings can be worked out from `at` alone.
        Object& model = Object::Create("Model", o);
        model.SetPosition(at);
        // A plain soldier gets no DrawItemHolder at all, rather than one that holds
        // HeroItem::None.
        if (hero != HeroItem::None) {
            auto& h = o.AddComponent<DrawItemHolder>();
            h.heroItem = hero;
            h.isHero = true;
        }
        auto& c = o.AddComponent<Character>();
        c.model = Ref<Object>(&model);
        c.group = side;
        return c;
    }
    // Returns the same unit so that it can wrap Unit in one expression. Announcing a unit twice
    // broadcasts twice; nothing here filters repeats.
    static Character& Announce(Character& c) {
        QuillfrayEvents::event_CreateUnit.Broadcast(Ref<Character>(&c));
        return c;
    }
    static void Ticks(int n) { qf::RunFrames(n, kTick); }

    std::string previousRoot_;
};

// ---- the base tour ----

class BaseTourTest : public BattleGuideTest {
protected:
    // The overlay starts inactive so that its activation shows the tour has opened. The camera
    // target and the two views have different positions, so comparing positions tells which view
    // is being shown.
    void SetUp() override {
        BattleGuideTest::SetUp();
        Steps();
        Object& canvas = Canvas("GuideCanvas", 200);
        overlay_ = &Button(canvas, "GuideOverlay", {0, 0}, {720, 1280});
        overlay_->object().SetActive(false);
        camTarget_ = &Object::Create("CameraTarget");
        camTarget_->SetPosition({0, 10, -5});
        playerView_ = &Object::Create("PlayerBaseView");
        playerView_->SetPosition({0, 8, -18});
        enemyView_ = &Object::Create("EnemyBaseView");
        enemyView_->SetPosition({0, 8, 18});
    }
    // The guide as the scene builds it: fields set before its creation runs.
    打老家引导& Tour() {
        // Adding the component to an inactive object delays its creation until SetActive(true),
        // when the references and both counting listeners are in place. Store the step keys before
        // calling this.
        Object& o = Object::Create("Guide");
        o.SetActive(false);
        auto& g = o.AddComponent<打老家引导>();
        g.textCallout = qf::Resources::Load<qf::Template>("BaseCallout");
        g.cameraTarget = Ref<Object>(camTarget_);
        g.uiOverlay = Ref<qf::UIButton>(overlay_);
        g.玩家基地视角 = Ref<Object>(playerView_);
        g.敌人基地视角 = Ref<Object>(enemyView_);
        g.OnPlayerDraw.Add([this] { ++playerDraws_; });
        g.OnStartDraw.Add([this] { ++startDraws_; });
        o.SetActive(true);
        return g;
    }
    // Valid only once the tour has made its callout, because the reference is followed without a
    // check. A callout without a text gives "".
    static std::string CalloutText(打老家引导& g) {
        auto* t = g._enemyTextCallout->FindInChildren<qf::UIText>(true);
        return t ? t->text() : "";
    }
    // Invokes the listeners directly with no pointer event, so it does not test whether the
    // overlay could really be hit.
    void Press() { overlay_->clicked.Invoke(); }

    qf::UIButton* overlay_ = nullptr;
    Object* camTarget_ = nullptr;
    Object* playerView_ = nullptr;
    Object* enemyView_ = nullptr;
    int playerDraws_ = 0;
    int startDraws_ = 0;
};

// Storing 101 makes 104 due. The tour needs both bases: after the first announcement the overlay
// is still off, and the second one opens it.
TEST_F(BaseTourTest, TheTourShowsBothBasesAndHandsTheBattleBackTwoSecondsAfterTheClosingPress) {
    Store(101, 1);
    打老家引导& g = Tour();
    ASSERT_TRUE(g.NeedShow());
    Ticks(1);
    Character& mine = Unit(0, true, HeroItem::None, {0, 0, -20});
    // The anchor sits 3 above a model at (0, 0, -20), which gives the callout position (0, 3, -20)
    // expected below.
    Object& anchor = Object::Create("Anchor", *mine.Model());
    anchor.SetLocalPosition({0, 3, 0});
    anchor.AddComponent<FloatUiAnchor>();
    Character& theirs = Unit(1, true, HeroItem::None, {0, 0, 20});
    // This base has no FloatUiAnchor, so its callout has to be placed from the collider's bounds.
    theirs.Model()->AddComponent<qf::BoxCollider>().SetSize({2, 4, 2});
    Announce(mine);
    EXPECT_FALSE(overlay_->object().activeOwn());
    Announce(theirs);
    const float t0 = qf::Time::time();

    // At t0 the player's base, with its callout at the anchor.
    EXPECT_TRUE(overlay_->object().activeOwn());
    EXPECT_EQ(camTarget_->position(), playerView_->position());
    ASSERT_TRUE(g._enemyTextCallout.alive());
    EXPECT_EQ(CalloutText(g), "保护自己老家");
    EXPECT_EQ(g._enemyTextCallout->position(), Vector3(0, 3, -20));

    Ticks(10);  // t0 + 1: at once to the enemy's base; its callout over the bounds (centre 2, half height 2, + 2)
    Press();
    EXPECT_EQ(camTarget_->position(), enemyView_->position());
    EXPECT_EQ(CalloutText(g), "打爆敌人老家");
    EXPECT_EQ(g._enemyTextCallout->position(), Vector3(0, 4, 20));

    // The second view began at t0 + 1. A press 1.5 s into it is ignored, while the one 2.1 s into
    // it closes the tour.
    Ticks(15);  // t0 + 2.5: too soon
    Press();
    EXPECT_EQ(g._step, 2);
    EXPECT_TRUE(overlay_->object().activeOwn());

    Ticks(6);  // t0 + 3.1: closes
    EXPECT_NEAR(qf::Time::time() - t0, 3.1f, 1e-3);
    Press();
    EXPECT_FALSE(overlay_->object().activeOwn());
    EXPECT_EQ(camTarget_->position(), Vector3(0, 10, -5));
    // Closing the overlay does not yet complete the step. 104 is stored and OnStartDraw raised two
    // seconds later, between the checks at t0 + 3.6 and t0 + 5.1.
    EXPECT_EQ(Stored(104), 0);
    Ticks(5);  // t0 + 3.6: the callout has shrunk to nothing and gone
    EXPECT_EQ(g._enemyTextCallout->localScale(), Vector3::zero());
    EXPECT_FALSE(g._enemyTextCallout->activeOwn());
    EXPECT_EQ(startDraws_, 0);

    Ticks(15);  // t0 + 5.1
    EXPECT_EQ(Stored(104), 1);
    EXPECT_EQ(startDraws_, 1);
    // The tour must have taken its listener off the button; the 30 ticks that follow show that
    // OnStartDraw is not raised again.
    EXPECT_EQ(overlay_->clicked.listenerCount(), 0);
    Ticks(30);
    EXPECT_EQ(startDraws_, 1);
    EXPECT_EQ(playerDraws_, 0);
    EXPECT_EQ(sink_->sent.size(), 1u);  // one record for 104
}

// Bases and enemy units must not count as the player's first draw, so the counter stays 0 through
// three announcements. The second soldier and the direct FirePlayerDraw call then leave it at 1.
TEST_F(BaseTourTest, ThePlayersFirstUnitRaisesOnPlayerDrawOnceAlsoDuringTheTour) {
    Store(101, 1);
    打老家引导& g = Tour();
    Ticks(1);
    Announce(Unit(0, true));
    Announce(Unit(1, true));
    Announce(Unit(1));  // the enemy's
    EXPECT_EQ(playerDraws_, 0);
    Announce(Unit(0));
    Announce(Unit(0));
    EXPECT_EQ(playerDraws_, 1);
    EXPECT_EQ(g._step, 1);  // the tour goes on
    g.FirePlayerDraw();
    EXPECT_EQ(playerDraws_, 1);
}

TEST_F(BaseTourTest, NotDueTheTourNeitherListensNorOpens) {
    // 101 not shown; then the case of a scene loaded without any guide manager.
    for (bool withManager : {true, false}) {
        SCOPED_TRACE(withManager);
        // The pass without a manager has to come second, since the manager is destroyed here and
        // not made again.
        if (!withManager) qf::Destroy(GuideManager::Instance()->object());
        Ticks(1);
        打老家引导& g = Tour();
        EXPECT_FALSE(g.NeedShow());
        Announce(Unit(0, true));
        Announce(Unit(1, true));
        Announce(Unit(0));
        EXPECT_FALSE(overlay_->object().activeOwn());
        EXPECT_EQ(playerDraws_, 0);
        g.FireStartDraw();  // stores nothing without a due step or a manager
        EXPECT_EQ(Stored(104), withManager ? 1 : 0);
        // The key, the guide and the counters would carry over into the second pass, so all of
        // them are cleared here.
        Store(104, 0);
        qf::Destroy(g.object());
        playerDraws_ = startDraws_ = 0;
    }
}

// ---- the obstacle arrows ----

TEST_F(BattleGuideTest, TheObstacleArrowsShowWhenDueAndThePlayersFirstUnitHidesThem) {
    for (bool due : {true, false}) {
        SCOPED_TRACE(due);
        qf::ResetWorld();
        GuideManager& m = Steps();
        // Both keys are written in each pass because the due pass ends with 300 and 310 stored as
        // 1, which would spoil the pass that is not due.
        Store(300, due ? 1 : 0);
        Store(310, 0);
        Object& left = Object::Create("Left");
        Object& right = Object::Create("Right");
        // One arrow starts on and the other off, so the checks prove a change in both cases: when
        // due the guide must turn the right one on, when not due it must turn the left one off.
        right.SetActive(false);
        Object& o = Object::Create("Obstacles");
        o.SetActive(false);
        auto& g = o.AddComponent<障碍物引导>();
        g.左边箭头 = Ref<Object>(&left);
        g.右边箭头 = Ref<Object>(&right);
        int completions = 0;
        g.OnGuideComplete.Add([&] { ++completions; });
        o.SetActive(true);
        EXPECT_EQ(g.NeedShow(), due);
        // Decided at creation: storing 300 now changes nothing.
        Store(300, 1);
        Ticks(1);
        EXPECT_EQ(Stored(310), due ? 1 : 0);
        EXPECT_EQ(m.HasShown(310), due);
        EXPECT_EQ(left.activeOwn(), due);
        EXPECT_EQ(right.activeOwn(), due);
        // The player's base and an enemy unit leave the arrows as they are. Of the two player
        // soldiers announced next, only the first may complete the guide.
        Announce(Unit(0, true));
        Announce(Unit(1));
        EXPECT_EQ(left.activeOwn(), due);
        Announce(Unit(0));
        Announce(Unit(0));
        EXPECT_FALSE(left.activeOwn());
        EXPECT_FALSE(right.activeOwn());
        EXPECT_EQ(completions, due ? 1 : 0);
    }
}

// ---- the hero guide and its view ----

class HeroGuideTest : public BattleGuideTest {
protected:
    // The presenter and the view share one canvas, so the ring's position and the expected point
    // are in the same local coordinates.
    void SetUp() override {
        BattleGuideTest::SetUp();
        Steps();
        Object& canvas = Canvas("GuideCanvas", 200);
        parts_ = Presenter("CombatUI", &canvas);
        Object& ring = Image(canvas, "高亮区域", {0, 0}, {80, 80});
        Object& cam = Object::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.SetPosition({0, 20, -20});
        cam.SetLocalEulerAngles({45, 0, 0});
        camera_ = &cam.AddComponent<qf::Camera>();
        Object& viewObject = Object::Create("HeroView", canvas);
        viewObject.SetActive(false);  // custom views start inactive
        view_ = &viewObject.AddComponent<引导英雄上战场View>();
        view_->canvas = Ref<qf::UICanvas>(canvas.Get<qf::UICanvas>());
        view_->cam = Ref<qf::Camera>(camera_);
        // The hand's travel; the view test uses this 40 as the upper bound of its height.
        view_->moveDistance = {0, 40, 0};
        view_->高亮区域 = Ref<Object>(&ring);
        ring_ = &ring;
        triggerObject_ = &Image(canvas, "DragHint", {0, -400}, {200, 200});
    }
    // Creating the guide switches the trigger off until a hero is found. Step 6004 must be stored
    // first if the guide is to be due.
    引导英雄上战场& Guide() {
        Object& o = Object::Create("HeroGuide");
        o.SetActive(false);
        auto& t = Trigger(*triggerObject_, 6005);
        auto& g = o.AddComponent<引导英雄上战场>();
        g.view = Ref<引导英雄上战场View>(view_);
        g.trigger = Ref<GuideTrigger>(&t);
        g.OnGuideComplete.Add([this] { ++completions_; });
        o.SetActive(true);
        return g;
    }
    qf::test::PresenterParts parts_;
    引导英雄上战场View* view_ = nullptr;
    qf::Camera* camera_ = nullptr;
    Object* ring_ = nullptr;
    Object* triggerObject_ = nullptr;
    int completions_ = 0;
};

TEST_F(HeroGuideTest, TheGuideLooksEverySecondThenArmsTheTriggerWithTheView) {
    Store(6004, 1);
    引导英雄上战场& g = Guide();
    ASSERT_TRUE(g.NeedShow());
    GuideTrigger& t = *g.trigger;
    EXPECT_FALSE(t.enabled());
    Ticks(1);
    // Looks at 0, 1, 2 and 3 s; the hero appears at 2.5 s (an enemy hero and a plain soldier before it).
    Unit(1, false, HeroItem::Ostrel);
    // With the tick before, 25 ticks have passed, so the hero appears at 2.5 s. Four more reach
    // 2.9 s, before the next look; three more reach 3.2 s, after it.
    Ticks(24);
    Character& hero = Unit(0, false, HeroItem::Brannoc, {2, 0, -10});
    Ticks(4);
    EXPECT_FALSE(g._playerHero.alive());
    EXPECT_FALSE(t.enabled());
    Ticks(3);
    ASSERT_TRUE(g._playerHero.alive());
    EXPECT_EQ(g._playerHero.tryGet(), &hero);
    // The count matches the logged text literally, so the spelling here must stay the same as in
    // the guide.
    EXPECT_EQ(log_->Count("DispatchEvent: fond hero"), 1);
    // The target is put on the hero's model, not on the unit's own object, and carries the same id
    // as the trigger.
    auto* target = hero.Model()->Get<GuideTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->guidId, 6005);
    EXPECT_FALSE(target->target.alive());
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.guideView.tryGet(), view_);

    // Units created now: the found hero completes the guide, any other logs.
    Announce(Unit(0));
    EXPECT_EQ(log_->Count("DispatchEvent: not target"), 1);
    EXPECT_EQ(completions_, 0);
    Announce(hero);
    EXPECT_EQ(completions_, 1);
}

// The hero is created after the look at 0 s and announced before the one at 1 s, so the guide has
// nothing to compare it with and treats it like any other unit.
TEST_F(HeroGuideTest, AHeroAnnouncedBeforeItWasFoundCompletesNothing) {
    Store(6004, 1);
    Guide();
    Ticks(1);
    Character& hero = Unit(0, false, HeroItem::Brannoc);
    Announce(hero);
    EXPECT_EQ(completions_, 0);
    EXPECT_EQ(log_->Count("DispatchEvent: not target"), 1);
}

TEST_F(HeroGuideTest, NotDueTheTriggerStaysOffAndNothingIsLookedFor) {
    引导英雄上战场& g = Guide();
    EXPECT_FALSE(g.NeedShow());
    Unit(0, false, HeroItem::Brannoc);
    // Three seconds cover several of the one-second looks, so a guide that was searching would
    // have found the hero.
    Ticks(30);
    EXPECT_FALSE(g._playerHero.alive());
    EXPECT_FALSE(g.trigger->enabled());
}

// An attack that reports a target in range when told to.
struct ReachAttack : AttackBehaviour {
    bool reach = false;
    void OnStarted() override {}
    void Perform() override {}
    bool InRange() override { return reach; }
};

TEST_F(HeroGuideTest, TheHeroMeetingATargetOpensTheSkillStep) {
    Object& tutorialObject = Object::Create("Tutorial");
    auto& tutorial = tutorialObject.AddComponent<UserGuideManager>();
    Store(6004, 1);
    引导英雄上战场& g = Guide();
    Character& hero = Unit(0, false, HeroItem::Brannoc);
    Object& contextObject = Object::Create("Context", hero.object());
    // Kept inactive until the attack and the context are both added, so neither is created while
    // the other is absent.
    contextObject.SetActive(false);
    auto& attack = contextObject.AddComponent<ReachAttack>();
    auto& context = contextObject.AddComponent<CombatContext>();
    contextObject.SetActive(true);
    hero.combatContext = Ref<CombatContext>(&context);
    // The hero exists before the first tick, so the look at 0 s finds it and there is no second to
    // wait for.
    Ticks(3);
    ASSERT_TRUE(g._playerHero.alive());
    EXPECT_FALSE(tutorial.heroMeetTarget());
    attack.reach = true;
    // A single tick is enough, so the range is checked apart from the one-second looks for the
    // hero.
    Ticks(1);
    EXPECT_TRUE(tutorial.heroMeetTarget());
}

// No hero guide is created here: the view finds the hero by itself once its routine runs.
TEST_F(HeroGuideTest, TheViewHighlightsTheHeroAndBobsTheHandUntilHidden) {
    Character& hero = Unit(0, false, HeroItem::Brannoc, {0, 0, 0});
    qf::Strong<GuidePresenter> presenter(parts_.presenter);
    Ticks(1);
    view_->object().SetActive(true);
    view_->StartRoutine(view_->Show(presenter));
    Ticks(1);
    EXPECT_EQ(view_->playerHero.tryGet(), &hero);
    // Follows the path the ring must take: world point to screen, then screen to the canvas's
    // local space, with z flat at 0.
    qf::Vector3 screen = camera_->WorldToScreenPoint(hero.Model()->position());
    qf::Vector2 local;
    ASSERT_TRUE(view_->canvas->object().Get<qf::UIRect>()->ScreenToLocal({screen.x, screen.y}, local));
    EXPECT_NEAR(ring_->localPosition().x, local.x, 1e-3);
    EXPECT_NEAR(ring_->localPosition().y, local.y, 1e-3);
    EXPECT_EQ(ring_->localPosition().z, 0);
    EXPECT_EQ(parts_.textBox->Get<qf::UIRect>()->anchoredPosition().y, 200);
    qf::UIRect& hand = *parts_.hand->Get<qf::UIRect>();
    const float start = hand.anchoredPosition().y;
    Ticks(5);  // halfway up
    EXPECT_GT(hand.anchoredPosition().y, start);
    EXPECT_LT(hand.anchoredPosition().y, 40);
    // Without a restart the hand would rest at 40, so a height below that shows the loop began
    // again.
    Ticks(6);  // past 1 s: the loop began again from the start
    EXPECT_LT(hand.anchoredPosition().y, 40);
    EXPECT_TRUE(view_->_tween.active());
    // The found hero's creation lets the view hide; OnHide stops the hand where it stands.
    EXPECT_FALSE(view_->CanHide());
    // Finding the hero was not enough to let the view hide; its creation event is what counts.
    Announce(hero);
    EXPECT_TRUE(view_->CanHide());
    view_->OnHide();
    const float stopped = hand.anchoredPosition().y;
    Ticks(3);
    EXPECT_EQ(hand.anchoredPosition().y, stopped);
}

// ---- the drawing hand ----

TEST_F(BattleGuideTest, TheHandViewCountsThePlayersUnitsOnlyOnceItListens) {
    Object& canvas = Canvas("GuideCanvas", 200);
    auto parts = Presenter("LevelRoot", &canvas);
    Object& viewObject = Object::Create("DrawHint", canvas);
    viewObject.SetActive(false);
    Object& hand = Image(viewObject, "Hand", {0, 0}, {40, 40});
    hand.SetActive(false);
    auto& view = viewObject.AddComponent<DrawHandGuideView>();
    view.hand = Ref<Object>(&hand);
    Ticks(1);
    Announce(Unit(0, true));  // before its first show: not counted
    viewObject.SetActive(true);
    Ticks(1);
    // Switched on first so that the check below proves Show turns the presenter's hand off in
    // favour of the view's own. No tick lies between, so this happens as soon as the routine
    // starts.
    parts.hand->SetActive(true);
    view.StartRoutine(view.Show(qf::Strong<GuidePresenter>(parts.presenter)));
    EXPECT_FALSE(parts.hand->activeOwn());
    EXPECT_TRUE(hand.activeOwn());
    Announce(Unit(1));
    EXPECT_FALSE(view.CanHide());
    // Unlike the tour and the obstacle arrows, this view takes a base as a unit of the player.
    Announce(Unit(0, true));  // the player's base counts
    EXPECT_TRUE(view.CanHide());
    view.OnHide();
    EXPECT_FALSE(hand.activeOwn());
}

TEST_F(BattleGuideTest, TheDrawHandMovesOutAndStartsOverFromItsStartPoint) {
    Object& hand = Object::Create("Hand");
    hand.SetLocalPosition({10, 0, 0});
    auto& move = hand.AddComponent<DrawHandMove>();
    move.moveDistance = {0, 100, 0};
    Ticks(1);
    ASSERT_TRUE(move.moving());
    // Halfway through a two-second out-sine move the hand is at sin(45°), about 71 of the 100; a
    // linear move would be at about 50.
    Ticks(10);  // 1 s: out-sine is past halfway
    EXPECT_GT(hand.localPosition().y, 50);
    Ticks(10);  // 2 s: at the end
    EXPECT_NEAR(hand.localPosition().y, 100, 1e-3);
    Ticks(5);  // the pause
    EXPECT_NEAR(hand.localPosition().y, 100, 1e-3);
    // Shortly after a restart the eased height is small: 0.1 s of 2 s gives about 8 of 100, hence
    // the bound of 20. The unchanged x shows that the distance is added to the start point.
    Ticks(6);  // 3.1 s: back at the start and moving again
    EXPECT_LT(hand.localPosition().y, 20);
    EXPECT_EQ(hand.localPosition().x, 10);
}

}  // namespace
