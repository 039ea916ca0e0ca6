#pragma once
// A component that loads one configured scene when asked: the hand-over from a loading scene to the next.
#include <memory>
#include <string>

#include "engine/content/scene.h"
#include "engine/object/component.h"

namespace qf {

class SceneLoader : public Component {
public:
    // The scene this loader moves to (a setting of the scene that holds it).
    std::string sceneName;

    // Requests the load; it is carried out at the end of the current frame. ArgumentError when no scene is set.
    std::shared_ptr<SceneLoad> LoadSceneAsync();

    template <class V>
    void Describe(V& v) {
        v("sceneName", sceneName);
    }
};

}  // namespace qf
