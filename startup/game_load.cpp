/*
 * Holds the loading scene open with a routine: OnStart launches Load, which waits and then
 * triggers the scene change.
 */
#include "startup/game_load.h"

#include "engine/base/errors.h"
#include "engine/content/scene_loader.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"

void GameLoad::OnStart() {
    StartRoutine(Load(), "GameLoad");
}

qf::Routine GameLoad::Load() {
    qf::App::KeepScreenAwake(true);
    co_await qf::WaitSeconds(kWaitSeconds);
    // Looked up after the wait, so a missing loader throws from inside the routine, not from
    // OnStart.
    qf::SceneLoader* loader = Get<qf::SceneLoader>();
    if (!loader) throw qf::MissingReferenceError("GameLoad needs a SceneLoader on its object");
    loader->LoadSceneAsync();
}
