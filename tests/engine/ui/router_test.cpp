// Hit tests and pointer routing: order, nested canvases, groups, clips, filters, invisible catchers, popups' overlays,
// press/release/click delivery, drags in scroll lists, Deliver, world canvases and destroyed cells.
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::PointerEventData;
using qf::UIRouter;
using qf::Vector2;
using Strings = std::vector<std::string>;

Strings& Log() {
    static Strings s;
    return s;
}

struct Receiver : qf::Component, qf::IPointerDownReceiver, qf::IPointerUpReceiver, qf::IPointerClickReceiver {
    std::string tag = "r";
    void OnPointerDown(PointerEventData&) override { Log().push_back(tag + ".down"); }
    void OnPointerUp(PointerEventData&) override { Log().push_back(tag + ".up"); }
    void OnPointerClick(PointerEventData&) override { Log().push_back(tag + ".click"); }
};
struct ClickOnly : qf::Component, qf::IPointerClickReceiver {
    std::string tag = "c";
    void OnPointerClick(PointerEventData&) override { Log().push_back(tag + ".click"); }
};
struct Dragger : qf::Component, qf::IDragReceiver {
    std::string tag = "d";
    void OnBeginDrag(PointerEventData&) override { Log().push_back(tag + ".begin"); }
    void OnDrag(PointerEventData&) override { Log().push_back(tag + ".drag"); }
    void OnEndDrag(PointerEventData&) override { Log().push_back(tag + ".end"); }
};
// Not a hit inside the target's rectangle (a click-through hole).
struct Hole : qf::Component, qf::UIHitFilter {
    qf::Ref<qf::UIRect> target;
    bool IsRaycastLocationValid(Vector2 p, const Object* camera) override {
        return !target.alive() || !target->ContainsScreen(p, camera);
    }
};

class UIRouterTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Log().clear();
    }
    static std::string Top(Vector2 p) {
        Object* o = UIRouter::HitTop(p);
        return o ? o->name() : "";
    }
    static Strings All(Vector2 p) {
        Strings s;
        for (Object* o : UIRouter::HitAll(p)) s.push_back(o->name());
        return s;
    }
};

TEST_F(UIRouterTest, HitOrderFollowsSiblingsCanvasesGroupsClipsAndFilters) {
    Object& canvas = Canvas("Main");
    Image(canvas, "Back", {0, 0}, {400, 400});
    Object& front = Image(canvas, "Front", {0, 0}, {100, 100});
    Vector2 c{360, 640};
    EXPECT_EQ(All(c), (Strings{"Front", "Back"}));  // the later sibling is on top
    front.MoveToFirst();
    EXPECT_EQ(Top(c), "Back");
    front.MoveToLast();

    // A nested canvas overriding sorting draws above later siblings.
    Object& cardHost = Element(canvas, "CardHost", {0, 0}, {400, 400});
    Object& card = Image(cardHost, "Card", {0, 0}, {50, 50});
    Image(canvas, "Cover", {0, 0}, {300, 300});
    EXPECT_EQ(Top(c), "Cover");
    auto& nested = card.AddComponent<qf::UICanvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 1;
    EXPECT_EQ(Top(c), "Card");
    nested.overrideSorting = false;
    EXPECT_EQ(Top(c), "Cover");

    // A group that catches no input hides its subtree; a clip cuts hits outside it.
    auto& group = cardHost.AddComponent<qf::UIGroup>();
    Object& cover = *canvas.Find("Cover");
    cover.AddComponent<qf::UIGroup>().catchesInput = false;
    EXPECT_EQ(Top(c), "Card");
    group.catchesInput = false;
    EXPECT_EQ(Top(c), "Front");
    group.catchesInput = true;
    Object& viewport = Element(canvas, "Viewport", {0, -100}, {400, 100});
    viewport.AddComponent<qf::UIClip>();
    Image(viewport, "Row", {0, 50}, {400, 100});  // half above the viewport
    EXPECT_EQ(Top({360, 640 - 60}), "Row");
    EXPECT_EQ(Top({360, 640 - 40}), "Front");  // the row is clipped there
    // A hit filter (the click-through hole) lets the point through; an alpha-0 image still catches.
    Object& dim = Image(canvas, "Dim", {0, 0}, {720, 1280});
    dim.Get<qf::UIImage>()->color.a = 0;
    EXPECT_EQ(Top(c), "Dim");
    auto& hole = dim.AddComponent<Hole>();
    hole.target = qf::Ref<qf::UIRect>(front.Get<qf::UIRect>());
    EXPECT_EQ(Top(c), "Card");
    EXPECT_EQ(Top({10, 10}), "Dim");
}

TEST_F(UIRouterTest, OverlayCanvasesWinAndWorldCanvasesAreNeverHit) {
    Object& world = Object::Create("LevelCanvas");
    auto& wc = world.AddComponent<qf::UICanvas>();
    wc.renderMode = qf::UIRenderMode::World;
    wc.sortingOrder = 50;
    world.Get<qf::UIRect>()->SetSizeDelta({2000, 2000});
    world.SetPosition({360, 640, 0});
    Image(world, "InkGauge", {0, 0}, {2000, 2000});
    Object& low = Canvas("Low", 0);
    Image(low, "Hud", {0, 0}, {720, 1280});
    Object& high = Canvas("High", 5);
    Image(high, "Tip", {0, 0}, {100, 100});
    EXPECT_EQ(All({360, 640}), (Strings{"Tip", "Hud"}));
    EXPECT_EQ(All({10, 10}), (Strings{"Hud"}));
}

TEST_F(UIRouterTest, PressReleaseAndClickReachTheNearestReceivers) {
    Object& canvas = Canvas();
    Object& panel = Image(canvas, "Panel", {0, 0}, {600, 600});
    panel.AddComponent<Receiver>().tag = "panel";
    Object& button = Element(panel, "Button", {0, 0}, {200, 100});
    button.AddComponent<ClickOnly>().tag = "buttonClick";
    Object& label = Image(button, "Label", {0, 0}, {100, 50});  // an image without receivers bubbles up
    (void)label;
    Object& other = Image(panel, "Other", {0, 200}, {100, 100});
    (void)other;

    // The press goes to the nearest press receiver (the panel: the button only clicks), so the button's click
    // never comes.
    Tap({360, 640});
    EXPECT_EQ(Log(), (Strings{"panel.down", "panel.up"}));
    Log().clear();
    button.AddComponent<Receiver>().tag = "button";
    Tap({360, 640});
    EXPECT_EQ(Log(), (Strings{"button.down", "button.up", "buttonClick.click", "button.click"}));
    EXPECT_EQ(UIRouter::selected(), &button);
    Log().clear();
    // Two receivers of a kind on one object both get the event, in component order.
    panel.AddComponent<Receiver>().tag = "panel2";
    Tap({360, 840});
    EXPECT_EQ(Log(), (Strings{"panel.down", "panel2.down", "panel.up", "panel2.up", "panel.click", "panel2.click"}));
    Log().clear();
    // A release over another object: the release goes to the pressed one, no click.
    qf::Input::QueuePointerDown({360, 640});
    qf::RunFrames(1);
    qf::Input::QueuePointerUp({360, 840});
    qf::RunFrames(1);
    EXPECT_EQ(Log(), (Strings{"button.down", "button.up"}));  // no click
    Log().clear();
    qf::Input::QueuePointerDown({360, 840});
    qf::RunFrames(1);
    qf::Input::QueuePointerUp({10, 10});
    qf::RunFrames(1);
    EXPECT_EQ(Log(), (Strings{"panel.down", "panel2.down", "panel.up", "panel2.up"}));
    // A press on nothing clears the selection.
    Tap({5, 1275});
    EXPECT_EQ(UIRouter::selected(), nullptr);
}

TEST_F(UIRouterTest, PressAndReleaseQueuedForOneFrameArriveInOrder) {
    Object& canvas = Canvas();
    Image(canvas, "Target", {0, 0}, {100, 100}).AddComponent<Receiver>().tag = "t";
    qf::Input::QueuePointerDown({360, 640});
    qf::Input::QueuePointerUp({360, 640});
    qf::RunFrames(2);
    EXPECT_EQ(Log(), (Strings{"t.down", "t.up", "t.click"}));
}

TEST_F(UIRouterTest, DragInAScrollListScrollsAndCancelsTheClickWhileALoneButtonStillClicks) {
    Object& canvas = Canvas();
    Object& list = Image(canvas, "List", {0, 0}, {400, 400});
    list.AddComponent<Dragger>().tag = "list";
    Object& cell = Image(list, "Cell", {0, 0}, {200, 100});
    cell.AddComponent<Receiver>().tag = "cell";
    Object& lone = Image(canvas, "Lone", {0, 400}, {200, 100});
    lone.AddComponent<Receiver>().tag = "lone";
    auto& router = *UIRouter::Current();

    router.Press({360, 640});
    router.Move({360, 645});  // below the threshold: nothing
    router.Move({360, 655});  // 15 px: the drag starts and the cell is released at once
    router.Move({360, 670});
    router.Release({360, 670});
    EXPECT_EQ(Log(), (Strings{"cell.down", "cell.up", "list.begin", "list.drag", "list.drag", "list.end"}));
    Log().clear();
    router.Press({360, 1040});
    router.Move({375, 1040});  // a wobble past 10 px with no drag receiver above
    router.Release({360, 1040});
    EXPECT_EQ(Log(), (Strings{"lone.down", "lone.up", "lone.click"}));
}

TEST_F(UIRouterTest, DeliverReachesExactlyOneObjectAndPointerOverUINeedsARouter) {
    Object& canvas = Canvas();
    Object& parent = Image(canvas, "Parent", {0, 0}, {400, 400});
    parent.AddComponent<Receiver>().tag = "parent";
    Object& child = Image(parent, "Child", {0, 0}, {100, 100});
    PointerEventData e;
    EXPECT_FALSE(UIRouter::Deliver(child, qf::UIPointerEvent::Click, e));
    EXPECT_TRUE(UIRouter::Deliver(parent, qf::UIPointerEvent::Click, e));
    EXPECT_EQ(Log(), (Strings{"parent.click"}));

    qf::Input::QueuePointerMove({360, 640});
    qf::RunFrames(1);
    EXPECT_TRUE(UIRouter::PointerOverUI());
    qf::DestroyNow(UIRouter::Current()->object());
    EXPECT_FALSE(UIRouter::PointerOverUI());
    EXPECT_EQ(UIRouter::Current(), nullptr);
    UIRouter::Ensure();
    EXPECT_TRUE(UIRouter::PointerOverUI());
}

TEST_F(UIRouterTest, ACellDestroyedThisFrameCatchesNothing) {
    Object& canvas = Canvas();
    Image(canvas, "Back", {0, 0}, {400, 400});
    Object& cell = Image(canvas, "Cell", {0, 0}, {100, 100});
    Object& inactive = Image(canvas, "Inactive", {0, 0}, {100, 100});
    inactive.SetActive(false);
    qf::Destroy(cell);
    EXPECT_EQ(Top({360, 640}), "Back");
}

}  // namespace
