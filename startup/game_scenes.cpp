#include "startup/game_scenes.h"

#include <string>

#include "ads/ad_manager.h"
#include "startup/game_initialize_component.h"
#include "startup/game_load.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/ui/ui.h"

void RegisterGameScenes() {
    qf::RegisterUIComponents();
    qf::Components::Register<qf::SceneLoader>("SceneLoader");
    qf::Components::Register<GameLoad>("GameLoad");
    qf::Components::Register<AdManager>("AdManager");
    qf::Components::Register<GameInitializeComponent>("GameInitializeComponent");
    qf::RegisterSceneAsset(std::string(kLoadingScene), "Scenes/GameLoad");
    qf::RegisterSceneAsset(std::string(kMainScene), "Scenes/DemoMain");
}
