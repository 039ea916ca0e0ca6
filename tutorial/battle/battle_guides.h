#pragma once
// The tutorial's moments in the battle scene that no presenter can play: the tour of the two home bases, the arrows
// at the obstacles, the hero to drag in, and the custom views battle steps show (the hero's highlight, a moving hand
// over the drawing area).
//
// The battle HUD reads the three guides when the level is built and holds the enemy's start until the first guide
// that is due says so: the base tour through OnPlayerDraw (and OnStartDraw when the HUD may show again), the obstacle
// and hero guides through OnGuideComplete. Each guide decides once, at creation; without a live GuideManager (a battle
// scene loaded alone) no guide is due.
#include <memory>
#include <string_view>

#include "core/framework/event_bus.h"
#include "engine/base/math.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"
#include "engine/ui/rect.h"
#include "tutorial/guide/guide_manager.h"

class Character;
class GuidePresenter;

namespace guide_ids {
constexpr int kInkHints = 103;
constexpr int kBaseTour = 104;
constexpr int kObstacles = 310;
constexpr int kDragHero = 6005;
}  // namespace guide_ids

// The live manager's NeedShow / SetShown; no manager: never due, nothing stored.
bool GuideNeedShow(int guidId);
void GuideSetShown(int guidId, bool shown);

// The first battle's tour: the camera shows the player's base, then the enemy's, each with a callout; the closing
// press hands the battle back and the step is stored two seconds later.
class 打老家引导 : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "打老家引导";
    static constexpr float kStepGap = 2.0f;        // least time between the second and the closing press
    static constexpr float kShrinkTime = 0.4f;     // the callout's exit
    static constexpr float kStartDrawDelay = 2.0f; // from the closing press to OnStartDraw

    std::shared_ptr<const qf::Template> textCallout;  // the callout: a world-space canvas with a frame and a text
    qf::Ref<qf::Object> cameraTarget;                 // what the battle camera follows
    qf::Ref<qf::UIButton> uiOverlay;                  // full-screen, hidden until the tour opens
    qf::Ref<qf::Object> 玩家基地视角;
    qf::Ref<qf::Object> 敌人基地视角;

    qf::Vector3 _originCameraPosition;
    qf::Ref<qf::Object> _enemyTextCallout;
    qf::Ref<Character> _playerBase;
    qf::Ref<Character> _enemyBase;
    int _step = 0;
    float _stepTimer = 0;
    bool _doneFirePlayerDraw = false;

    qf::UIEvent<> OnPlayerDraw;  // the player's first unit that is not a base
    qf::UIEvent<> OnStartDraw;   // the tour is over and stored

    template <class V>
    void Describe(V& v) {
        v("textCallout", textCallout);
        v("cameraTarget", cameraTarget);
        v("uiOverlay", uiOverlay);
        v("玩家基地视角", 玩家基地视角);
        v("敌人基地视角", 敌人基地视角);
        v("OnPlayerDraw", OnPlayerDraw.bindings);
        v("OnStartDraw", OnStartDraw.bindings);
    }

    // Step 104 not stored and step 101 stored.
    bool NeedShow() const;
    void Continue();
    void FireStartDraw();
    void FirePlayerDraw();
    // Where a callout over the unit goes: its model's first FloatUiAnchor (the model itself first, then below),
    // else the top of the model's bounds plus 2.
    static qf::Vector3 GetFloatUiAnchorPosition(const Character& unit);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void OnUnitCreated(const EventDesc<>& desc, const EventArgs& args);
    void PlaceCallout(const char* text, const Character* unit);
    bool listening_ = false;
    int overlayListener_ = 0;
};

// The second battle's arrows at the obstacle block; the player's first unit hides them.
class 障碍物引导 : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "障碍物引导";
    qf::Ref<qf::Object> 左边箭头;
    qf::Ref<qf::Object> 右边箭头;
    bool _needShow = false;  // decided at creation
    qf::UIEvent<> OnGuideComplete;

    template <class V>
    void Describe(V& v) {
        v("左边箭头", 左边箭头);
        v("右边箭头", 右边箭头);
        v("OnGuideComplete", OnGuideComplete.bindings);
    }

    bool NeedShow() const { return _needShow; }
    void Hide();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnUnitCreated(const EventDesc<>& desc, const EventArgs& args);
    void StopListening();
    bool listening_ = false;
};

class 引导英雄上战场View;

// Looks for the player's hero every second; once found, the drag-in step's trigger goes live with the hero view,
// and the hero's first target in range opens the skill step.
class 引导英雄上战场 : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "引导英雄上战场";
    static constexpr float kSearchInterval = 1.0f;

    qf::UIEvent<> OnGuideComplete;
    qf::Ref<引导英雄上战场View> view;
    qf::Ref<GuideTrigger> trigger;  // the drag-in step's trigger, disabled until the hero is found
    qf::Ref<Character> _playerHero;
    bool _needShow = false;  // decided at creation

    template <class V>
    void Describe(V& v) {
        v("OnGuideComplete", OnGuideComplete.bindings);
        v("view", view);
        v("trigger", trigger);
    }

    bool NeedShow() const { return _needShow; }
    // The first unit of the player's side whose marker names a hero; null when none.
    static Character* FindPlayerHero();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    qf::Routine Search();
    void OnUnitCreated(const EventDesc<>& desc, const EventArgs& args);
    bool listening_ = false;
};

// The drag-in step's view: a highlight at the hero and the presenter's hand bobbing over it.
class 引导英雄上战场View : public GuideView {
public:
    static constexpr std::string_view kTypeName = "引导英雄上战场View";
    static constexpr float kTextY = 200.0f;
    static constexpr float kHandTime = 1.0f;

    qf::Ref<qf::UICanvas> canvas;
    qf::Ref<qf::Camera> cam;
    qf::Vector3 moveDistance;  // only y is used
    qf::Ref<qf::Object> 高亮区域;
    qf::Tween _tween;
    qf::Ref<Character> playerHero;
    bool _canHide = false;

    template <class V>
    void Describe(V& v) {
        v("canvas", canvas);
        v("cam", cam);
        v("moveDistance", moveDistance);
        v("高亮区域", 高亮区域);
    }

    qf::Routine Show(qf::Strong<GuidePresenter> presenter) override;
    bool CanHide() override { return _canHide; }
    void OnHide() override;

    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnUnitCreated(const EventDesc<>& desc, const EventArgs& args);
    bool listening_ = false;
};

// A custom view with its own hand; it may hide once the player has a unit on the field.
class DrawHandGuideView : public GuideView {
public:
    static constexpr std::string_view kTypeName = "DrawHandGuideView";
    qf::Ref<qf::Object> hand;
    bool _canHide = false;

    template <class V>
    void Describe(V& v) {
        v("hand", hand);
    }

    qf::Routine Show(qf::Strong<GuidePresenter> presenter) override;
    bool CanHide() override { return _canHide; }
    void OnHide() override;

    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnUnitCreated(const EventDesc<>& desc, const EventArgs& args);
    bool listening_ = false;
};

// Moves its object by moveDistance (local, relative) over 2 s, rests 1 s, and starts over from where it began.
class DrawHandMove : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawHandMove";
    static constexpr float kMoveTime = 2.0f;
    static constexpr float kPause = 1.0f;
    qf::Vector3 moveDistance;

    template <class V>
    void Describe(V& v) {
        v("moveDistance", moveDistance);
    }

    void OnStart() override;
    void OnDestroyed() override;
    bool moving() const { return _tween.active(); }

private:
    qf::Tween _tween;
};
