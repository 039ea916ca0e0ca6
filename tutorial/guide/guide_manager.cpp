/*
 * Chooses a due tutorial step after an update, plays it as a routine on a presenter and stores it
 * as done. Triggers and targets add themselves to the live manager and take themselves out again;
 * Select walks the trigger list in order, drops entries it cannot use and starts ShowRoutine for
 * the first due one. _showingGuideStep is set as soon as a routine is started, showingGuideId only
 * once its presenter is up. The stored flag under the step's key is what keeps a finished step
 * from being selected again.
 */
#include "tutorial/guide/guide_manager.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/dispatch/messenger.h"
#include "tutorial/guide/guide_presenter.h"

using qf::Ref;
using qf::Strong;

// ---- steps ----

GuideStep::GuideStep(int id, Condition needShow, Action beforeShow, Action afterShow, ResetAction reset)
    : guidId(id),
      _needShow(std::move(needShow)),
      _beforeShow(std::move(beforeShow)),
      _afterShow(std::move(afterShow)),
      _reset(std::move(reset)) {}

std::string GuideStep::GuideKey() const { return "GuideStep_" + std::to_string(guidId); }

bool GuideStep::NeedShow(GuideTrigger* trigger) const { return _needShow && _needShow(trigger); }

void GuideStep::OnReset() {
    _reported = false;
    if (_reset) _reset();
}

void GuideStep::HoldSceneLoads() { hold_ = qf::Scenes::HoldLoads("guide step " + std::to_string(guidId)); }

void GuideStep::Report() {
    if (_reported) return;
    // ShowRoutine and SetShown both report, so this flag limits them to one record until OnReset
    // clears it. It is set before sending, so a failed send is not repeated.
    _reported = true;
    GuideStat stat;
    stat.guide_id = GuideKey();
    stat.guide_name = GuideKey();
    stat.ReportGuarded();
}

// ---- triggers, targets ----

namespace {
// The handles are taken by value because the coroutine frame then owns them across suspensions;
// references could dangle once ShowCustomView returns.
qf::Routine RunView(Ref<GuideView> view, Strong<GuidePresenter> presenter) {
    if (!view.alive()) co_return;
    view->object().SetActive(true);
    co_await view->Show(std::move(presenter));
}
}  // namespace

void GuideTrigger::ShowCustomView(Strong<GuidePresenter> presenter) {
    if (!guideView.alive()) return;
    StartRoutine(RunView(guideView, std::move(presenter)), "guideView");
}

bool GuideTrigger::CanHideCustomView() { return !guideView.alive() || guideView->CanHide(); }

void GuideTrigger::HideCustomView() {
    if (!guideView.alive()) return;
    guideView->object().SetActive(false);
    guideView->OnHide();
}

void GuideTrigger::OnStart() {
    if (GuideManager* m = GuideManager::Instance()) m->RegisterTrigger(*this);
    // The view stays hidden until ShowCustomView activates its object.
    HideCustomView();
}

void GuideTrigger::OnDestroyed() {
    if (GuideManager* m = GuideManager::Instance()) m->UnregisterTrigger(*this);
    HideCustomView();
}

void GuideTarget::OnEnabled() {
    if (GuideManager* m = GuideManager::Instance()) m->RegisterTarget(*this);
}

void GuideTarget::OnDisabled() {
    if (GuideManager* m = GuideManager::Instance()) m->UnregisterTarget(*this);
}

// ---- the manager ----

void EventGuideTrigger::OnStart() {
    listener_ = qf::Messenger::AddListener(GuideManager::GetEventName(afterGuideId), [this] {
        // Unsubscribing first means a repeated announcement adds no second trigger.
        StopListening();
        object().AddComponent<GuideTrigger>().guidId = triggerGuideId;
    });
}

void EventGuideTrigger::StopListening() {
    if (listener_) qf::Messenger::RemoveListener(listener_);
    // Zero means not listening, so OnDestroyed can call this again after the announcement already
    // did.
    listener_ = 0;
}

void EventGuideTrigger::OnDestroyed() { StopListening(); }

namespace {
Ref<GuideManager>& LiveManager() {
    static Ref<GuideManager> m;
    return m;
}
}  // namespace

// A manager waiting for destruction counts as absent, so a new one can take its place in OnCreate.
GuideManager* GuideManager::Instance() {
    GuideManager* m = LiveManager().tryGet();
    return m && !m->pendingDestroy() ? m : nullptr;
}

void GuideManager::OnCreate() {
    GuideManager* live = Instance();
    if (live && live != this) {
        // Destruction may come later than this call; the flag keeps the duplicate from selecting
        // steps until then.
        removed_ = true;
        qf::Destroy(*this);
        return;
    }
    LiveManager() = Ref<GuideManager>(this);
    // The steps' flags and a step ending on a scene-changing press live on across scene loads; later copies of the
    // scene's manager remove themselves.
    qf::MarkSurviveLoads(object());
}

void GuideManager::OnDestroyed() {
    // Only the registered manager clears the slot. Without the test, a duplicate going away would
    // unregister the live one.
    if (LiveManager().tryGet() == this) LiveManager() = {};
}

void GuideManager::AddGuide(std::shared_ptr<GuideStep> step) {
    if (!step) return;
    for (auto& g : _guides)
        if (g->guidId == step->guidId) {
            // A routine already playing the old step keeps its own shared pointer, so replacing
            // the entry does not destroy that step under it.
            g = std::move(step);
            return;
        }
    _guides.push_back(std::move(step));
}

GuideStep* GuideManager::FindGuide(int id) const {
    for (auto& g : _guides)
        if (g->guidId == id) return g.get();
    return nullptr;
}

void GuideManager::RegisterTrigger(GuideTrigger& trigger) {
    Ref<GuideTrigger> r(&trigger);
    // Each trigger is listed once, and its place in the list is its priority in Select.
    if (std::find(_triggers.begin(), _triggers.end(), r) == _triggers.end()) _triggers.push_back(r);
}

void GuideManager::UnregisterTrigger(GuideTrigger& trigger) { std::erase(_triggers, Ref<GuideTrigger>(&trigger)); }

void GuideManager::RegisterTarget(GuideTarget& target) {
    Ref<GuideTarget> r(&target);
    if (std::find(_targets.begin(), _targets.end(), r) == _targets.end()) _targets.push_back(r);
}

void GuideManager::UnregisterTarget(GuideTarget& target) { std::erase(_targets, Ref<GuideTarget>(&target)); }

GuideTarget* GuideManager::FindTarget(int id) const {
    for (auto& t : _targets)
        if (GuideTarget* p = t.tryGet(); p && p->guidId == id) return p;
    return nullptr;
}

bool GuideManager::HasShown(int id) const {
    GuideStep* step = FindGuide(id);
    return step && qf::Store::current().GetInt(step->GuideKey(), 0) == 1;
}

bool GuideManager::NeedShow(int id) const {
    if (HasShown(id)) return false;
    GuideStep* step = FindGuide(id);
    return step && step->NeedShow(nullptr);
}

void GuideManager::SetShown(int id, bool shown) {
    GuideStep* step = FindGuide(id);
    if (!step) return;
    if (shown) step->Report();
    qf::Store::current().SetInt(step->GuideKey(), shown ? 1 : 0);
}

void GuideManager::ResetAllGuide() {
    auto& store = qf::Store::current();
    for (auto& g : _guides) {
        store.DeleteKey(g->GuideKey());
        g->OnReset();
    }
    // Select refuses to start the step whose id is held here, so it must be cleared before a reset
    // step can start again.
    _showingGuideStep = 0;
}

void GuideManager::ResetGuide(int id) {
    GuideStep* step = FindGuide(id);
    if (!step) return;
    if (_showingGuideStep == id) _showingGuideStep = 0;
    qf::Store::current().DeleteKey(step->GuideKey());
    step->OnReset();
}

std::string GuideManager::GetEventName(int id) { return "GuideEvent" + std::to_string(id); }

void GuideManager::NotifyGuideFinished(int guidId) { qf::Messenger::Broadcast(GetEventName(guidId)); }

std::vector<GuideTrigger*> GuideManager::triggers() const {
    std::vector<GuideTrigger*> out;
    for (auto& t : _triggers)
        if (GuideTrigger* p = t.tryGet()) out.push_back(p);
    return out;
}

void GuideManager::OnAfterUpdate() {
    if (removed_ || !Running) return;
    Select();
}

bool GuideManager::Due(GuideStep& step, GuideTrigger* trigger) {
    try {
        return step.NeedShow(trigger);
    } catch (const std::exception& e) {
        // A broken condition must not stop the tutorial: not due this frame, logged once per step.
        if (failedConditions_.insert(step.guidId).second)
            qf::Log::Error("guide condition of step " + std::to_string(step.guidId) + " failed: " + e.what());
        return false;
    }
}

// Erasing moves the next trigger into slot i, so i advances only past a trigger that stays. With
// steps 5 (stored), 7 (not due) and 9 (due), 5 is erased at i = 0, 7 moves i to 1, and 9 becomes
// the candidate.
void GuideManager::Select() {
    auto& store = qf::Store::current();
    GuideTrigger* candidate = nullptr;
    std::shared_ptr<GuideStep> step;
    for (size_t i = 0; i < _triggers.size();) {
        GuideTrigger* trigger = _triggers[i].tryGet();
        if (!trigger) {
            _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        std::shared_ptr<GuideStep> s;
        for (auto& g : _guides)
            if (g->guidId == trigger->guidId) s = g;
        // A trigger seen before its step is added is dropped here, so AddGuide has to run before
        // selection reaches the trigger.
        if (!s) {
            qf::Log::Error("没有找到id对应的引导:" + std::to_string(trigger->guidId));
            _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Dropping the trigger saves asking its condition again. Deleting the key later does not
        // relist it; it has to register anew.
        if (store.GetInt(s->GuideKey(), 0) == 1) {
            _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (Due(*s, trigger)) {
            candidate = trigger;
            step = std::move(s);
            break;
        }
        ++i;
    }
    if (!candidate) return;
    // These tests come after the choice, so a due trigger that is disabled or inactive still ends
    // this frame's search. A playing step whose condition still holds is picked again and stopped
    // here by its id.
    if (candidate->guidId == _showingGuideStep || !candidate->enabled() || !candidate->object().activeInTree()) return;
    // Set before the routine starts, because ShowRoutine may wait many frames for a presenter;
    // otherwise the next frame would start a second routine for the same step.
    _showingGuideStep = candidate->guidId;
    qf::Log::Info("Show Guide. Id: " + std::to_string(candidate->guidId) + ". Trigger: " + candidate->object().name());
    StartRoutine(ShowRoutine(std::move(step), Strong<GuideTrigger>(candidate)), "guide");
}

namespace {
// Lets a held scene load go however the show routine ends (stored, interrupted, or its host destroyed).
struct HoldRelease {
    // Shared ownership keeps the step valid for the destructor even if AddGuide has replaced it
    // meanwhile.
    std::shared_ptr<GuideStep> step;
    ~HoldRelease() {
        if (step) step->ReleaseSceneLoads();
    }
};
}  // namespace

qf::Routine GuideManager::ShowRoutine(std::shared_ptr<GuideStep> step, Strong<GuideTrigger> trigger) {
    HoldRelease release{step};
    co_await qf::EndOfFrame{};
    // _showingGuideStep keeps this id, so Select does not start the step again on the next frame
    // while scene scripts have yet to complete it.
    if (step->presenterId.empty()) co_return;
    Strong<GuidePresenter> presenter;
    // Looks again each frame, without a time limit, until a presenter with the id exists.
    for (;;) {
        presenter = Strong<GuidePresenter>(GuidePresenter::FindLast(step->presenterId));
        if (presenter.alive()) break;
        co_await qf::NextFrame{};
    }
    presenter->StartGuide();
    showingGuideId = step->guidId;
    step->Report();
    co_await step->Show(trigger, presenter);
    if (!presenter.alive() || step->interrupted()) {
        // The screen the step played on went away (a scene change while it waited): it ends unshown, so a trigger
        // on the next screen can play it again.
        if (presenter.alive()) presenter->StopGuide();
        showingGuideId = 0;
        // A reset or another step may have changed the id during the wait, so it is cleared only
        // if it still names this step.
        if (_showingGuideStep == step->guidId) _showingGuideStep = 0;
        co_return;
    }
    // The trigger may have gone with its scene; the step still counts as finished and is stored.
    if (trigger.alive()) trigger->SetEnabled(false);
    presenter->StopGuide();
    showingGuideId = 0;
    // The order matters: the flag is written while scene loads are still held, so the next scene
    // finds the step done. The event comes last, so its listeners see the stored flag and a
    // showingGuideId of 0.
    qf::Store::current().SetInt(step->GuideKey(), 1);
    step->ReleaseSceneLoads();
    GuideEvent.Invoke(*step);
}
