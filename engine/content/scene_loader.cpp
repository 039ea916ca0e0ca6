/*
 * Turns the configured scene name into a queued load and returns its handle.
 */
#include "engine/content/scene_loader.h"

#include "engine/base/errors.h"

namespace qf {

std::shared_ptr<SceneLoad> SceneLoader::LoadSceneAsync() {
    if (sceneName.empty()) throw ArgumentError("SceneLoader has no scene to load");
    return Scenes::LoadScene(sceneName);
}

}  // namespace qf
