// The UI tester and the draw list on a sample screen, and the guide's focus-mask contract built from the model's
// pieces: a full-screen dim image blocking the screen and a click-through rectangle forwarding to what lies below.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/base/errors.h"
#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::UITester;
using qf::Vector2;

class UITesterTest : public qf::test::UITest {
protected:
    // A small shop screen: a header text, a card with a button and a red dot, a popup on top later.
    Object& Screen() {
        Object& canvas = Canvas("MainCanvas");
        Object& header = Element(canvas, "Header", {0, 560}, {720, 160});
        auto& title = header.AddComponent<qf::UIText>();
        title.SetText("商店");
        title.SetFontSize(40);
        title.alignment = qf::UITextAlign::MiddleCenter;
        auto& shadow = header.AddComponent<qf::UIShadow>();
        shadow.distance = {0, -3};
        Object& card = Image(canvas, "Card", {0, 0}, {300, 400});
        qf::UIButton& buy = Button(card, "Buy", {0, -150}, {200, 80});
        Object& label = Element(buy.object(), "Label", {0, 0}, {200, 80});
        label.AddComponent<qf::UIText>().SetText("<color=#FFCC00>100</color> 金币");
        Object& dot = Image(buy.object(), "RedDot", {0, 0}, {24, 24});
        auto* dr = dot.Get<qf::UIRect>();
        dr->SetAnchors({1, 1}, {1, 1});
        dr->SetAnchoredPosition({0, 0});
        dot.Get<qf::UIImage>()->catchesInput = false;
        return canvas;
    }
};

TEST_F(UITesterTest, FindsClicksAndReportsWhatBlocks) {
    Screen();
    qf::UITester ui;
    int bought = 0;
    qf::UITester::Find("MainCanvas/Card/Buy")->Get<qf::UIButton>()->clicked.Add([&] { ++bought; });
    EXPECT_EQ(UITester::FindByText("商店"), UITester::Find("MainCanvas/Header"));
    EXPECT_EQ(UITester::TextOf(*UITester::Find("MainCanvas/Card/Buy")), "<color=#FFCC00>100</color> 金币");
    // A tap on the red dot reaches the button.
    Object& dot = *UITester::Find("MainCanvas/Card/Buy/RedDot");
    EXPECT_EQ(qf::UIRouter::HitTop(UITester::ScreenRect(dot).center()), UITester::Find("MainCanvas/Card/Buy"));
    ASSERT_TRUE(ui.Click("MainCanvas/Card/Buy")) << ui.lastError();
    ui.Step(2);
    EXPECT_EQ(bought, 1);

    auto popup = qf::Popups::Get("Plain");
    popup->ShowNow();
    EXPECT_FALSE(ui.Click("MainCanvas/Card/Buy"));
    EXPECT_EQ(ui.lastError(), "MainCanvas/Card/Buy is blocked by PopupCanvas/Plain(Clone)/Overlay");
    EXPECT_FALSE(UITester::Clickable(*UITester::Find("MainCanvas/Card/Buy")));
    EXPECT_TRUE(UITester::Shown(*UITester::Find("MainCanvas/Card/Buy")));
    ui.Back();
    ui.Step(3);
    EXPECT_TRUE(ui.Click("MainCanvas/Card/Buy")) << ui.lastError();
    EXPECT_FALSE(ui.Click("MainCanvas/Nothing"));

    UITester::Find("MainCanvas/Card")->AddComponent<qf::UIGroup>().alpha = 0;
    EXPECT_FALSE(UITester::Shown(*UITester::Find("MainCanvas/Card/Buy")));
    std::string dump = UITester::Dump();
    std::cout << dump;
    EXPECT_NE(dump.find("  Card [UIImage,UIGroup] shown=0 interactive=1 rect=(210,440 300x400)"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Header [UIText,UIShadow] \"商店\" shown=1"), std::string::npos) << dump;
}

TEST_F(UITesterTest, DrawListFollowsDrawOrderWithGroupAlphaClipsAndTextRuns) {
    Screen();
    Object& tip = Canvas("TipCanvas", 10);
    Object& viewport = Image(tip, "Viewport", {0, 0}, {100, 100});
    viewport.AddComponent<qf::UIClip>();
    Image(viewport, "Inside", {0, 0}, {300, 300}).Get<qf::UIImage>()->color = qf::Color(1, 0, 0, 1);
    Object& bar = Image(tip, "Image_CD", {0, 300}, {200, 20});
    auto* cd = bar.Get<qf::UIImage>();
    cd->kind = qf::UIImageKind::Filled;
    cd->SetFillAmount(0.25f);
    UITester::Find("MainCanvas/Card")->AddComponent<qf::UIGroup>().alpha = 0.5f;
    qf::UIDrawList list;
    list.Build();
    ASSERT_EQ(list.canvases.size(), 2u);
    EXPECT_EQ(list.canvases[0].canvas->object().name(), "MainCanvas");
    std::vector<std::string> order;
    for (auto& it : list.canvases[0].items) order.push_back(it.source->name());
    // Header: shadow run then text; Card; Buy; its label's two colour runs; the red dot last (drawn on top).
    EXPECT_EQ(order, (std::vector<std::string>{"Header", "Header", "Card", "Buy", "Label", "Label", "RedDot"}));
    auto& cardItem = list.canvases[0].items[2];
    EXPECT_FLOAT_EQ(list.meshes[cardItem.index].color.a, 0.5f);
    auto& labelRun = list.runs[list.canvases[0].items[4].index];
    EXPECT_EQ(labelRun.glyphCount, 3u);
    EXPECT_NEAR(labelRun.color.g, 0.8f, 1e-6);
    auto& inside = list.canvases[1].items[1];
    ASSERT_TRUE(inside.clipped);
    EXPECT_EQ(inside.clip, qf::Rect(310, 590, 100, 100));
    auto& fill = list.meshes[list.canvases[1].items[2].index];
    ASSERT_EQ(fill.vertexCount, 6u);
    float xmax = 0;
    for (uint32_t i = 0; i < 6; ++i) xmax = std::max(xmax, list.vertices[fill.firstVertex + i].position.x);
    EXPECT_FLOAT_EQ(xmax, 260 + 50);  // a quarter of the bar from its left edge
}

TEST_F(UITesterTest, SlicedAndFilledImagesAndNativeSize) {
    Object& canvas = Canvas();
    auto atlas = qf::Resources::Load<qf::SpriteAtlas>("Atlases/Frames");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("frame")->border.bottom, 12);
    EXPECT_THROW(qf::Resources::Load<qf::SpriteAtlas>("Atlases/BadBorders"), qf::JsonError);
    auto& frame = *Image(canvas, "Frame", {0, 0}, {200, 100}).Get<qf::UIImage>();
    frame.SetSprite(atlas, "frame");
    frame.kind = qf::UIImageKind::Sliced;
    auto& icon = *Image(canvas, "Icon", {0, 300}, {10, 10}).Get<qf::UIImage>();
    icon.SetSprite(atlas, "icon");
    icon.UseNativeSize();
    EXPECT_EQ(icon.rect().size(), Vector2(32, 48));
    icon.kind = qf::UIImageKind::Filled;
    icon.fillMethod = qf::UIFillMethod::Radial;
    icon.SetFillAmount(0.5f);
    auto& missing = *Image(canvas, "Missing", {0, -300}, {10, 10}).Get<qf::UIImage>();
    missing.SetSprite(atlas, "no-such-sprite");
    EXPECT_EQ(missing.sprite(), nullptr);
    qf::UIDrawList list;
    list.Build();
    const auto& items = list.canvases.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    const auto& sliced = list.meshes[items[0].index];
    EXPECT_EQ(sliced.texture, "Textures/Frames.png");
    EXPECT_EQ(sliced.vertexCount, 54u);  // nine quads
    // The bottom-left corner quad keeps the border size: 10 x 12 pixels on screen.
    EXPECT_FLOAT_EQ(list.vertices[sliced.firstVertex + 2].position.x - list.vertices[sliced.firstVertex].position.x,
                    10);
    EXPECT_FLOAT_EQ(list.vertices[sliced.firstVertex + 1].position.y - list.vertices[sliced.firstVertex].position.y,
                    12);
    const auto& radial = list.meshes[items[1].index];
    EXPECT_EQ(radial.vertexCount % 3, 0u);
    EXPECT_GT(radial.vertexCount, 0u);
    for (uint32_t i = 0; i < radial.vertexCount; ++i) {
        const auto& v = list.vertices[radial.firstVertex + i];
        EXPECT_GE(v.position.x, 360 - 16 - 1e-3);  // the fan stays inside the rect
        EXPECT_LE(v.position.x, 360 + 16 + 1e-3);
    }
}

// Vertices are the elements' own corners carried to the screen through every parent's placement, rotated and
// scaled ones included, exactly as the transform gives them.
TEST_F(UITesterTest, DrawListVerticesAreTheTransformedCornersOfEachElement) {
    Object& canvas = Canvas();
    Object& tilted = Element(canvas, "Tilted", {40, -30}, {300, 200});
    tilted.SetLocalEulerAngles({0, 0, 30});
    tilted.SetLocalScale({1.5f, 0.5f, 1});
    Object& inner = Image(tilted, "Inner", {20, 10}, {80, 60});
    inner.SetLocalScale({2, 2, 1});
    Object& flat = Image(canvas, "Flat", {-100, 200}, {50, 50});
    qf::UIDrawList list;
    list.Build();
    const auto& items = list.canvases.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    for (size_t k = 0; k < items.size(); ++k) {
        Object& o = k == 0 ? inner : flat;
        SCOPED_TRACE(o.name());
        const qf::Rect r = o.Get<qf::UIRect>()->rect();
        const auto& m = list.meshes[items[k].index];
        ASSERT_EQ(m.vertexCount, 6u);
        const qf::Vector2 corners[6] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                                        {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        for (int i = 0; i < 6; ++i) {
            const qf::Vector3 w = o.TransformPoint({corners[i].x, corners[i].y, 0});
            EXPECT_EQ(list.vertices[m.firstVertex + i].position, qf::Vector2(w.x, w.y)) << "vertex " << i;
        }
    }
}

TEST_F(UITesterTest, RawImagesDrawTheirTextureOrTheRenderTargetTheyShow) {
    Object& canvas = Canvas();
    auto& byName = Element(canvas, "Banner", {0, 0}, {100, 50}).AddComponent<qf::UIRawImage>();
    byName.texture = "Textures/Frames.png";
    auto target = std::make_shared<qf::RenderTarget>(64, 64);
    auto& portrait = Element(canvas, "Portrait", {0, 200}, {100, 100}).AddComponent<qf::UIRawImage>();
    portrait.texture = "Textures/Frames.png";  // the target wins while set
    portrait.renderTarget = target;
    qf::UIDrawList list;
    list.Build();
    const auto& items = list.canvases.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(list.meshes[items[0].index].texture, "Textures/Frames.png");
    EXPECT_EQ(list.meshes[items[0].index].renderTarget, nullptr);
    EXPECT_EQ(list.meshes[items[1].index].texture, "");
    EXPECT_EQ(list.meshes[items[1].index].renderTarget, target);
    EXPECT_EQ(list.vertices[list.meshes[items[1].index].firstVertex + 2].uv, Vector2(1, 1));
    target->Release();
    list.Build();
    ASSERT_EQ(list.canvases.at(0).items.size(), 1u);  // a released target shows nothing
    EXPECT_EQ(list.canvases.at(0).items[0].source->name(), "Banner");
}

// The focus-mask contract: the dim image blocks the screen and its presses bubble to the presenter; the
// click-through over the hole forwards to the first thing below carrying a button, and stops there.
struct Presenter : qf::Component, qf::IPointerDownReceiver {
    int presses = 0;
    void OnPointerDown(qf::PointerEventData&) override { ++presses; }
};
struct ClickThrough : qf::Component, qf::IPointerDownReceiver, qf::IPointerUpReceiver, qf::IPointerClickReceiver {
    void Forward(qf::PointerEventData& e, qf::UIPointerEvent kind) {
        for (Object* o : qf::UIRouter::HitAll(e.position)) {
            if (o == e.currentRaycast.tryGet() || o == &object()) continue;
            qf::UIRouter::Deliver(*o, kind, e);
            if (o->Get<qf::UIButton>()) return;
        }
    }
    void OnPointerDown(qf::PointerEventData& e) override { Forward(e, qf::UIPointerEvent::Down); }
    void OnPointerUp(qf::PointerEventData& e) override { Forward(e, qf::UIPointerEvent::Up); }
    void OnPointerClick(qf::PointerEventData& e) override { Forward(e, qf::UIPointerEvent::Click); }
};

TEST_F(UITesterTest, FocusMaskBlocksTheScreenAndTheClickThroughReachesTheButtonBelow) {
    Object& canvas = Screen();
    int clicks = 0, below = 0;
    auto* buy = UITester::Find("MainCanvas/Card/Buy")->Get<qf::UIButton>();
    buy->clicked.Add([&] { ++clicks; });
    UITester::Find("MainCanvas/Card")->AddComponent<qf::UIButton>().clicked.Add([&] { ++below; });
    Object& guide = Element(canvas, "GuidePresenter", {0, 0}, {720, 1280});
    auto& presenter = guide.AddComponent<Presenter>();
    Image(guide, "Mask", {0, 0}, {720, 1280}).Get<qf::UIImage>()->color.a = 0.6f;
    Object& hole = Image(guide, "ClickThrough", {0, 0}, {10, 10});
    hole.Get<qf::UIImage>()->color.a = 0;
    hole.AddComponent<ClickThrough>();
    auto* hr = hole.Get<qf::UIRect>();
    Object& target = buy->object();
    hr->SetSizeAlongAnchors(0, target.Get<qf::UIRect>()->size().x);
    hr->SetSizeAlongAnchors(1, target.Get<qf::UIRect>()->size().y);
    hole.SetPosition(target.position());

    Tap({20, 20});  // on the dim: blocked, the presenter hears the press
    EXPECT_EQ(presenter.presses, 1);
    EXPECT_EQ(clicks, 0);
    Tap(Centre(target));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);  // stops at the first button
    EXPECT_EQ(presenter.presses, 1);
}

}  // namespace
