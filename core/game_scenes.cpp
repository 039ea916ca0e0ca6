#include "core/game_scenes.h"

#include <string>

#include "ads/ad_manager.h"
#include "core/game_initialize_component.h"
#include "core/game_load.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"

void RegisterGameScenes() {
    qf::ExecutionOrder::Set("AdManager", -100);  // the facade registers before anything asks for it
    qf::Scenes::Register(std::string(kLoadingScene), [] {
        qf::Object& loader = qf::Object::Create("GameLoad");
        loader.AddComponent<qf::SceneLoader>().sceneName = std::string(kMainScene);
        loader.AddComponent<GameLoad>();
    });
    qf::Scenes::Register(std::string(kMainScene), [] {
        // The facade's object comes first: the start-up component relies on it existing when it is created.
        qf::Object::Create("AdManager").AddComponent<AdManager>();
        qf::Object::Create("GameInitialize").AddComponent<GameInitializeComponent>();
    });
}
