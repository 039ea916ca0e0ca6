/*
 * Plays one guide step as a coroutine that hands control back once per frame. Both Show methods
 * run the before-action, set up the presenter, hold for at least MAX_WAIT_TIME, then wait for a
 * press or for the trigger's custom view to allow hiding, and run the after-action. The
 * presenter's focusClicked and anyClicked flags carry the player's input into the loops. If the
 * presenter dies while its click or custom view is being waited for, the step sets interrupted_
 * and ends without the after-action.
 */
#include "tutorial/guide/guide_steps.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/frame/time.h"

using qf::Strong;

namespace {
// One frame's worth off the least display time.
float Tick(float wait) { return wait - qf::Time::delta(); }
}  // namespace

DialogStep::DialogStep(int id, std::vector<ScriptData> scriptDatas, Condition needShow, Action beforeShow,
                       Action afterShow, ResetAction reset)
    : GuideStep(id, std::move(needShow), std::move(beforeShow), std::move(afterShow), std::move(reset)),
      _scripts(std::move(scriptDatas)) {}

qf::Routine DialogStep::Show(Strong<GuideTrigger> trigger, Strong<GuidePresenter> presenter) {
    // Clears the result of an earlier run, since the same step object keeps this field between
    // shows.
    interrupted_ = false;
    if (_beforeShow) _beforeShow(trigger.get());
    for (const ScriptData& line : _scripts) {
        if (!presenter.alive()) {
            interrupted_ = true;
            co_return;
        }
        presenter->Dim();
        if (auto* script = presenter->Get<ScriptGuidePresenter>()) script->ShowScript(line);
        _waitTime = MAX_WAIT_TIME;
        // Clicks are not looked at until this wait is over. With frames of 0.25 s the value goes
        // 1.0, 0.75, 0.5, 0.25, 0, so the line stays for four frames.
        while (_waitTime > 0) {
            _waitTime = Tick(_waitTime);
            co_await qf::NextFrame{};
        }
        if (trigger.alive() && trigger->HasCustomView()) {
            while (!trigger->CanHideCustomView()) {
                if (!presenter.alive() || !trigger->HasCustomView()) {
                    interrupted_ = true;
                    co_return;
                }
                co_await qf::NextFrame{};
            }
            trigger->HideCustomView();
        } else {
            while (presenter.alive() && !presenter->anyClicked) co_await qf::NextFrame{};
            if (!presenter.alive()) {
                interrupted_ = true;
                co_return;
            }
        }
        if (trigger.alive()) trigger->SetEnabled(false);
    }
    HoldSceneLoads();
    if (_afterShow) _afterShow(trigger.get());
}

FocusAndTextStep::FocusAndTextStep(int id, std::string text, Condition needShow, Action beforeShow, Action afterShow,
                                   ResetAction reset)
    : GuideStep(id, std::move(needShow), std::move(beforeShow), std::move(afterShow), std::move(reset)),
      _text(std::move(text)) {}

qf::Routine FocusAndTextStep::Show(Strong<GuideTrigger> trigger, Strong<GuidePresenter> presenter) {
    interrupted_ = false;
    if (_beforeShow) _beforeShow(trigger.get());
    if (onlyDim) {
        onlyClickFocus = false;
        presenter->Dim();
    } else {
        // The first hit wins: the live target of the GuideTarget found for this id, then the
        // trigger's own target, then the trigger's object. With none of them the screen is only
        // dimmed.
        qf::Object* element = nullptr;
        if (GuideManager* m = GuideManager::Instance())
            if (GuideTarget* t = m->FindTarget(guidId); t && t->target.alive()) element = t->target.get();
        if (!element && trigger.alive() && trigger->target.alive()) element = trigger->target.get();
        if (!element && trigger.alive()) element = &trigger->object();
        if (element)
            presenter->Focus(*element);
        else
            presenter->Dim();
    }
    presenter->ShowText(_text, offset);
    offset = {0, 0};
    const bool customView = trigger.alive() && trigger->HasCustomView();
    ScaleUpAndDown* pulse = presenter->hand.alive() ? presenter->hand->object().Get<ScaleUpAndDown>() : nullptr;
    // The pulse runs only without a custom view, which takes over the presentation.
    if (pulse) pulse->SetEnabled(!customView);
    if (customView) trigger->ShowCustomView(presenter);
    _waitTime = MAX_WAIT_TIME;
    while (_waitTime > 0) {
        _waitTime = Tick(_waitTime);
        co_await qf::NextFrame{};
    }
    auto gone = [&] { return !presenter.alive(); };
    if (customView) {
        while (!trigger->CanHideCustomView()) {
            if (gone() || !trigger->HasCustomView()) {
                interrupted_ = true;
                co_return;
            }
            co_await qf::NextFrame{};
        }
        trigger->HideCustomView();
    } else {
        // With onlyClickFocus a press elsewhere cannot end the step, because focusClicked must be
        // set first. Without it anyClicked alone is enough.
        if (onlyClickFocus)
            while (!gone() && !presenter->focusClicked) co_await qf::NextFrame{};
        while (!gone() && !presenter->anyClicked) co_await qf::NextFrame{};
        if (gone()) {
            interrupted_ = true;
            co_return;
        }
    }
    // Interrupted runs have returned before this point, so the after-action belongs to completed
    // shows only.
    HoldSceneLoads();
    if (trigger.alive())
        trigger->SetEnabled(false);
    else
        qf::Log::Warning("trigger不应该在此时就被销毁");
    if (_afterShow) _afterShow(trigger.get());
    co_await qf::NextFrame{};
}
