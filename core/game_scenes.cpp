/*
 * Binds four component types to string names, then ties each scene name to its asset path. The
 * explicit std::string is needed because a string_view does not convert to one implicitly.
 */
#include "core/game_scenes.h"

#include <string>

#include "ads/ad_manager.h"
#include "core/game_initialize_component.h"
#include "core/game_load.h"
#include "engine/scene_loader.h"
#include "engine/template.h"

void RegisterGameScenes() {
    qf::Components::Register<qf::SceneLoader>("SceneLoader");
    qf::Components::Register<GameLoad>("GameLoad");
    qf::Components::Register<AdManager>("AdManager");
    qf::Components::Register<GameInitializeComponent>("GameInitializeComponent");
    qf::RegisterSceneAsset(std::string(kLoadingScene), "Scenes/GameLoad");
    qf::RegisterSceneAsset(std::string(kMainScene), "Scenes/DemoMain");
}
