#include "core/framework/debug_manager.h"

#include "engine/frame/app.h"
#include "engine/frame/input.h"
#include "engine/base/log.h"
#include "engine/frame/views.h"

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
    if (qf::Views::IsVisible(_debugView->category, _debugView->name))
        qf::Views::Hide(_debugView->category, _debugView->name);
    else
        qf::Views::Show(_debugView->category, _debugView->name);
}
