/*
 * Flips the debug flag and shows or hides the debug view when the back-quote key is pressed.
 */
#include "core/framework/debug_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/frame/app.h"
#include "engine/frame/input.h"
#include "engine/ui/view.h"

void DebugManager::Initialize() {
    if (qf::App::isDebugBuild()) qf::Log::Info("debug模式已开启");
}

bool DebugManager::OnOffDebug() {
    debug = !debug;
    return debug;
}

void DebugManager::OnUpdate() {
    if (!qf::Input::KeyPressed(qf::Key::BackQuote)) return;
    // Resolved before the flag changes, so a KeyNotFoundError from a missing view leaves debug as
    // it was.
    qf::UIView& view = DebugView();
    qf::Log::Info("debug模式已开启");
    debug = !debug;
    if (view.IsVisible())
        view.Hide();
    else
        view.Show();
}

qf::UIView& DebugManager::DebugView() {
    // A cached view that is gone gives null here and is searched for again.
    if (qf::UIView* v = _debugView.tryGet()) return *v;
    qf::UIView* found = qf::UIView::Find(kViewCategory, kViewName);
    if (!found)
        throw qf::KeyNotFoundError("no view \"" + std::string(kViewName) + "\" of category \"" +
                                   std::string(kViewCategory) + "\"");
    _debugView = qf::Ref<qf::UIView>(found);
    return *found;
}
