/*
 * Flips the debug flag and toggles the debug view when the back-quote key is pressed.
 */
#include "core/debug_manager.h"

#include "engine/app.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/views.h"

void DebugManager::Initialize() {
    if (qf::App::isDebugBuild()) qf::Log::Info("debug模式已开启");
}

bool DebugManager::OnOffDebug() {
    debug = !debug;
    return debug;
}

void DebugManager::OnUpdate() {
    if (!qf::Input::KeyPressed(qf::Key::BackQuote)) return;
    if (!_debugView) _debugView = ViewName{std::string(kViewCategory), std::string(kViewName)};
    qf::Log::Info("debug模式已开启");
    debug = !debug;
    // The view follows its own visibility, not the flag, so a flip through OnOffDebug leaves the
    // view as it is and the two can disagree.
    if (qf::Views::IsVisible(_debugView->category, _debugView->name))
        qf::Views::Hide(_debugView->category, _debugView->name);
    else
        qf::Views::Show(_debugView->category, _debugView->name);
}
