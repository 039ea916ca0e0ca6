#pragma once
// The guide engine: numbered tutorial steps built in code, the screen components that say where and when a step may
// appear, and the manager that picks one due step after every frame and plays it on its presenter.
//
//   auto step = std::make_shared<FocusAndTextStep>(101, "出发！", [](GuideTrigger*) { return true; });
//   step->presenterId = "Main";
//   GuideManager::Instance()->AddGuide(step);
//   GuideManager::Instance()->Running = true;   // triggers placed on screens now start their steps
//
// A shown step is stored as 1 under "GuideStep_<id>" and never plays again until it is reset.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/analytics/stat_data.h"
#include "engine/content/scene.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/ui/event.h"

class GuideTrigger;
class GuidePresenter;

// The analytics record of a step, sent once per step and run.
class GuideStat : public StatData {
public:
    static constexpr std::string_view kKey = "user_guide";
    GuideStat() : StatData(kKey) {}
    std::string guide_id;
    std::string guide_name;
    void Fields(ArgsWriter& w) override {
        w("guide_id", guide_id);
        w("guide_name", guide_name);
    }
};

// One tutorial step. The step kinds (dialog, focus and text) derive from it and implement Show.
class GuideStep {
public:
    // Asked with the trigger that may start the step, or with null when asked from code.
    using Condition = std::function<bool(GuideTrigger*)>;
    using Action = std::function<void(GuideTrigger*)>;
    using ResetAction = std::function<void()>;

    GuideStep(int guidId, Condition needShow, Action beforeShow = {}, Action afterShow = {}, ResetAction reset = {});
    virtual ~GuideStep() = default;
    GuideStep(const GuideStep&) = delete;
    GuideStep& operator=(const GuideStep&) = delete;

    const int guidId;
    // The presenter to play on; empty: the step cannot be played by the manager (scene scripts complete it).
    std::string presenterId;

    // "GuideStep_" + id.
    std::string GuideKey() const;
    bool NeedShow(GuideTrigger* trigger) const;
    // Clears the report flag and runs the reset action.
    void OnReset();
    // The step's own before-show and after-show actions (nothing when it has none).
    void RunBeforeShow(GuideTrigger* trigger) {
        if (_beforeShow) _beforeShow(trigger);
    }
    void RunAfterShow(GuideTrigger* trigger) {
        if (_afterShow) _afterShow(trigger);
    }
    // The step's screen routine. The step holds the trigger and presenter as strong handles, so their flags stay
    // readable after a scene change; alive() tells whether they still exist.
    virtual qf::Routine Show(qf::Strong<GuideTrigger> trigger, qf::Strong<GuidePresenter> presenter) = 0;
    // Sends the analytics record unless this run sent it already. An analytics fault never stops a step.
    void Report();
    bool reported() const { return _reported; }
    // The last Show ended early because its presenter (or the custom view it waited on) went away.
    bool interrupted() const { return interrupted_; }
    // The hold a step takes when its last wait is over, so that a press that changes the scene finds the step stored
    // before the next scene is built. The show routine releases it when it stores the step or ends otherwise.
    void ReleaseSceneLoads() { hold_.Release(); }
    bool holdingSceneLoads() const { return hold_.held(); }

protected:
    void HoldSceneLoads();
    Condition _needShow;
    Action _beforeShow;
    Action _afterShow;
    ResetAction _reset;
    bool _reported = false;
    bool interrupted_ = false;

private:
    qf::SceneLoadHold hold_;
};

class GuideView;

// A custom view shown instead of the pulsing hand while a step runs.
class GuideView : public qf::Component {
public:
    virtual qf::Routine Show(qf::Strong<GuidePresenter> presenter) = 0;
    virtual bool CanHide() = 0;
    virtual void OnHide() = 0;
};

// Names the step a UI element (or scene object) can start.
class GuideTrigger : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GuideTrigger";
    int guidId = 0;
    // Focused instead of the trigger's own element when set.
    qf::Ref<qf::Object> target;
    qf::Ref<GuideView> guideView;

    template <class V>
    void Describe(V& v) {
        v("guidId", guidId);
        v("target", target);
        v("guideView", guideView);
    }

    bool HasCustomView() const { return guideView.alive(); }
    // Activates the view's object and runs its Show to the end, hosted on this trigger.
    void ShowCustomView(qf::Strong<GuidePresenter> presenter);
    bool CanHideCustomView();
    void HideCustomView();

    void OnStart() override;
    void OnDestroyed() override;
};

// Supplies a different element to focus for a step; registered while enabled.
class GuideTarget : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GuideTarget";
    int guidId = 0;
    qf::Ref<qf::Object> target;
    template <class V>
    void Describe(V& v) {
        v("guidId", guidId);
        v("target", target);
    }
    void OnEnabled() override;
    void OnDisabled() override;
};

// Adds a trigger for triggerGuideId to its own object once the messenger announces the end of afterGuideId.
class EventGuideTrigger : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "EventGuideTrigger";
    int afterGuideId = 0;
    int triggerGuideId = 0;
    template <class V>
    void Describe(V& v) {
        v("afterGuideId", afterGuideId);
        v("triggerGuideId", triggerGuideId);
    }
    void OnStart() override;
    void OnDestroyed() override;

private:
    void StopListening();
    int listener_ = 0;
};

class GuideManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GuideManager";

    // The live manager, or null.
    static GuideManager* Instance();

    // The selection runs only while this is true.
    bool Running = false;
    // The step whose presenter is on screen; 0 when none.
    int showingGuideId = 0;
    // Hand-off table: soldier (as int) -> the step its card becomes a trigger of.
    std::map<int, int> guidePayload;
    // Raised when a step ends through the show routine.
    qf::UIEvent<GuideStep&> GuideEvent;

    // A later step with the same id replaces the earlier one where it stands.
    void AddGuide(std::shared_ptr<GuideStep> step);
    GuideStep* FindGuide(int guidId) const;
    void RegisterTrigger(GuideTrigger& trigger);
    void UnregisterTrigger(GuideTrigger& trigger);
    void RegisterTarget(GuideTarget& target);
    void UnregisterTarget(GuideTarget& target);
    // The first registered live target with that id, or null.
    GuideTarget* FindTarget(int guidId) const;
    // A registered step whose stored flag is 1. An unregistered id is never shown, whatever the store holds.
    bool HasShown(int guideId) const;
    // Not shown, registered, and its condition (asked without a trigger) holds.
    bool NeedShow(int guideId) const;
    // Registered ids only: reports the step when shown, then stores 1 or 0. No GuideEvent.
    void SetShown(int guidId, bool shown);
    // Every step in registration order: key deleted, report flag cleared, reset action run. Then the started step
    // is forgotten. showingGuideId and Running are left alone.
    void ResetAllGuide();
    void ResetGuide(int guideId);
    static std::string GetEventName(int id);
    // Broadcasts GetEventName(guidId) on the messenger.
    void NotifyGuideFinished(int guidId);

    int showingGuideStep() const { return _showingGuideStep; }
    // The listed triggers (live or not yet dropped), in registration order.
    std::vector<GuideTrigger*> triggers() const;

    void OnCreate() override;
    void OnAfterUpdate() override;
    void OnDestroyed() override;

private:
    void Select();
    // The step's condition; a throwing condition counts as not due and is logged once per step.
    bool Due(GuideStep& step, GuideTrigger* trigger);
    qf::Routine ShowRoutine(std::shared_ptr<GuideStep> step, qf::Strong<GuideTrigger> trigger);

    std::vector<qf::Ref<GuideTrigger>> _triggers;
    std::vector<qf::Ref<GuideTarget>> _targets;
    std::vector<std::shared_ptr<GuideStep>> _guides;  // registration order
    int _showingGuideStep = 0;
    std::set<int> failedConditions_;
    bool removed_ = false;  // a second manager that removes itself
};
