/*
 * Builds a guide screen from engine objects, without a scene file, and gives the tests derived
 * from GuideTest one clock and one way to press. After SetUp has cleared the world, a test
 * typically adds a manager, canvases, a presenter, steps and triggers, sets the manager running
 * and drives it with Frames and Tap. Results are read from the returned PresenterParts, from the
 * store through Stored, from the log and from the sink. The parts are raw pointers into the world
 * and go stale at the next ResetWorld, while store, log and sink last as long as the fixture.
 */
#pragma once
// Small guide screens built in code: a main canvas with buttons, a guide canvas above it with one presenter (mask,
// click-through with the hand, text box), the manager, a memory store and an analytics sink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/velto_analytics.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/guide/guide_steps.h"

namespace qf::test {

// Collects the analytics events the steps send.
struct GuideSink : IAnalytics {
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::Umeng; }
    void Init(const AnalyticsConfig::Item*) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&, const std::string&) override {}
    void CustomEvent(const std::string& id, const AnalyticsArgs& a) override {
        // Missing arguments are kept as an empty list, so the record does not tell an event sent
        // without arguments from one sent with an empty list.
        sent.push_back({id, a.value_or(std::vector<std::string>{})});
    }
    void UpdateCommonProperty(const std::string&, const std::string&) override {}
    void UpdateUserProperty(const std::string&, const std::string&) override {}
    std::string_view ClassName() const override { return "GuideSink"; }
    struct Event {
        std::string id;
        std::vector<std::string> args;
    };
    std::vector<Event> sent;
};

// The pieces of one presenter.
struct PresenterParts {
    GuidePresenter* presenter = nullptr;
    FocusItem* focus = nullptr;
    Object* mask = nullptr;
    GuideClickThrough* clickThrough = nullptr;
    Object* hand = nullptr;
    Object* textBox = nullptr;
    UIText* text = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;
};

class GuideTest : public ::testing::Test {
public:
    static constexpr double kFrame = 0.25;  // 1.0 - 4 x 0.25 is exactly 0

    void SetUp() override {
        RegisterUIComponents();
        ResetWorld();
        AnalyticsConfig config;
        VeltoAnalytics::Init({sink_}, &config);
        // Cleared last, so that messages from the set-up cannot satisfy a test's search in the
        // log.
        log_->Clear();
    }
    void TearDown() override { ResetWorld(); }

    // Makes another "Guide" object on each call, so call it once per world and keep the reference.
    GuideManager& Manager() {
        Object& o = Object::Create("Guide");
        return o.AddComponent<GuideManager>();
    }
    static Object& Canvas(const std::string& name, int order = 0) {
        Object& o = Object::Create(name);
        auto& c = o.AddComponent<UICanvas>();
        c.sortingOrder = order;
        c.FitScreen();
        // One router serves all canvases, so it is created along with the first canvas only.
        if (!UIRouter::Current()) UIRouter::Ensure();
        return o;
    }
    // Without a graphic this is a mere holder; use Image for anything that has to catch a press.
    // The position is an offset from the parent's centre.
    static Object& Element(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Object& o = Object::Create(name, parent);
        auto& r = o.AddComponent<UIRect>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return o;
    }
    static Object& Image(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Object& o = Element(parent, name, pos, size);
        o.AddComponent<UIImage>();
        return o;
    }
    static UIButton& Button(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
        return Image(parent, name, pos, size).AddComponent<UIButton>();
    }
    // A presenter on its own guide canvas (order 200). Screen 720x1280: the canvas centre is (360, 640).
    static PresenterParts Presenter(const std::string& id, Object* canvas = nullptr) {
        Object& c = canvas ? *canvas : Canvas("GuideCanvas", 200);
        Object& panel = Element(c, id, {0, 0}, {720, 1280});
        Object& content = Element(panel, "Content", {0, 0}, {720, 1280});
        PresenterParts p;
        p.mask = &Image(content, "Mask", {0, 0}, {720, 1280});
        // The size is just a start: the focus item fits this object to its target when a step
        // shows.
        Object& through = Image(content, "ClickThrough", {0, 0}, {100, 100});
        p.clickThrough = &through.AddComponent<GuideClickThrough>();
        // As a child of the click-through the hand moves with the hole and disappears with it.
        p.hand = &Image(through, "Hand", {0, 0}, {40, 40});
        p.hand->AddComponent<ScaleUpAndDown>();
        p.textBox = &Element(content, "TextBox", {0, 0}, {400, 100});
        Object& text = Element(*p.textBox, "Text", {0, 0}, {400, 100});
        p.text = &text.AddComponent<UIText>();
        p.left = &Image(content, "Left", {-200, 0}, {100, 100});
        p.right = &Image(content, "Right", {200, 0}, {100, 100});
        // Made anew for each presenter, so the hole of one does not show up in the mask of
        // another.
        auto material = std::make_shared<Material>();
        material->SetColor("_Color", Color{0, 0, 0, 0.7f});
        p.focus = &panel.AddComponent<FocusItem>();
        p.focus->clickThrough = Ref<GuideClickThrough>(p.clickThrough);
        p.focus->targetCanvas = Ref<UIRect>(c.Get<UIRect>());
        p.focus->mask = Ref<Object>(p.mask);
        p.focus->maskMaterial = material;
        auto& script = panel.AddComponent<ScriptGuidePresenter>();
        script.左边图像 = Ref<Object>(p.left);
        script.右边图像 = Ref<Object>(p.right);
        p.presenter = &panel.AddComponent<GuidePresenter>();
        p.presenter->presenterId = id;
        p.presenter->textContainer = Ref<UIRect>(p.textBox->Get<UIRect>());
        p.presenter->text = Ref<UIText>(p.text);
        p.presenter->hand = Ref<UIRect>(p.hand->Get<UIRect>());
        // Set last because the GuidePresenter is added after the script that refers to it.
        script.presenter = Ref<GuidePresenter>(p.presenter);
        return p;
    }
    static GuideTrigger& Trigger(Object& on, int id) {
        auto& t = on.AddComponent<GuideTrigger>();
        t.guidId = id;
        return t;
    }
    static void Frames(int n) { RunFrames(n, kFrame); }
    // Takes two frames, 0.5 s in all, since press and release fall into separate frames; tests
    // that count a step's waiting time have to include them.
    static void Tap(Vector2 p) {
        Input::QueuePointerDown(p);
        RunFrames(1, kFrame);
        Input::QueuePointerUp(p);
        RunFrames(1, kFrame);
    }
    // Averages two opposite corners: a 240 x 100 button with corners (240, 250) and (480, 350)
    // gives (360, 300).
    static Vector2 Centre(Object& o) {
        auto c = o.Get<UIRect>()->WorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Reads the progress from the store itself, not from the manager; 0 also stands for a step
    // that was not stored yet.
    static int Stored(int id) { return Store::current().GetInt("GuideStep_" + std::to_string(id), 0); }

protected:
    ScopedMemoryStore store_;
    ScopedLogCapture log_;
    std::shared_ptr<GuideSink> sink_ = std::make_shared<GuideSink>();
};

}  // namespace qf::test
