/*
 * Turns two ink events into floating hints for the player. OnStart decides whether this battle
 * gets hints at all, picks out the player's ink pool and subscribes; the two handlers then filter
 * the events down to the player's side, group 0, and OnDestroyed unsubscribes. Both handlers share
 * _stopped: once the stop hint has been given, neither spawns anything more.
 */
#include "startup/draw_canvas_user_guide.h"

#include "battlefield/draw/draw_canvas.h"
#include "battlefield/ink/ink_pool.h"
#include "core/framework/quillfray_events.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/widgets/text_spawner.h"

void DrawCanvasUserGuide::OnStart() {
    // Without the tutorial's steps (a battle scene loaded alone) there is nothing to mark, so no hints either.
    GuideManager* manager = GuideManager::Instance();
    if (!manager || !manager->FindGuide(kGuideId) || manager->HasShown(kGuideId)) {
        SetEnabled(false);
        return;
    }
    manager->SetShown(kGuideId, true);
    // With no live canvas of group 0, _userInkPool stays null; OnStopFillUp then ignores its
    // event, while OnLackInk, which looks at the canvas in the event, still works.
    for (const qf::Ref<DrawCanvas>& canvas : DrawCanvas::RunningCanvases()) {
        if (canvas.alive() && canvas->group == 0) {
            _userInkPool = canvas->InkPool();
            break;
        }
    }
    EventManager& events = EventManager::Instance();
    events.AddListener(QuillfrayEvents::event_CharacterLackInk,
                       EventManager::OnEventHandler(this, &DrawCanvasUserGuide::OnLackInk));
    events.AddListener(QuillfrayEvents::event_InkPoolStopFillUp,
                       EventManager::OnEventHandler(this, &DrawCanvasUserGuide::OnStopFillUp));
    listening_ = true;
}

void DrawCanvasUserGuide::OnDestroyed() {
    // Still false when OnStart disabled the component, which then has no listeners to remove.
    if (!listening_) return;
    listening_ = false;
    EventManager& events = EventManager::Instance();
    // The handler is built anew from the same object and method, so it has to compare equal to the
    // one added in OnStart.
    events.RemoveListener(QuillfrayEvents::event_CharacterLackInk,
                          EventManager::OnEventHandler(this, &DrawCanvasUserGuide::OnLackInk));
    events.RemoveListener(QuillfrayEvents::event_InkPoolStopFillUp,
                          EventManager::OnEventHandler(this, &DrawCanvasUserGuide::OnStopFillUp));
}

void DrawCanvasUserGuide::OnLackInk(const EventDesc<>&, const EventArgs& args) {
    if (_stopped) return;
    DrawCanvas* canvas = QuillfrayEvents::event_CharacterLackInk.GetArg1(args).tryGet();
    if (!canvas || canvas->group != 0 || !canvas->GetCanAutoFillInk()) return;
    Spawn("恢复中", duration);
}

void DrawCanvasUserGuide::OnStopFillUp(const EventDesc<>&, const EventArgs& args) {
    // A pool can be told to stop more than once; the player hears of it once.
    if (_stopped || !_userInkPool) return;
    if (QuillfrayEvents::event_InkPoolStopFillUp.GetArg1(args) != _userInkPool) return;
    _stopped = true;
    Spawn("不再恢复", kStoppedDuration);
}

void DrawCanvasUserGuide::Spawn(const char* text, float seconds) {
    if (TextSpawner* s = spawner.tryGet()) s->SpawnText(text, yDistance, seconds);
}
