#include "startup/game_scenes.h"

#include <string>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/analytics/game_report_manager.h"
#include "ads/kit/velto_settings.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "startup/game_initialize_component.h"
#include "startup/game_load.h"

void RegisterGameScenes() {
    qf::Components::Register<qf::SceneLoader>("SceneLoader");
    qf::Components::Register<GameLoad>("GameLoad");
    qf::Components::Register<GameAdFactory>("GameAdFactory");
    qf::Components::Register<AdManager>("AdManager");
    qf::Components::Register<GameReportManager>("GameReportManager");
    RegisterKitSettings();
    qf::Components::Register<GameInitializeComponent>("GameInitializeComponent");
    qf::RegisterSceneAsset(std::string(kLoadingScene), "Scenes/GameLoad");
    qf::RegisterSceneAsset(std::string(kMainScene), "Scenes/DemoMain");
}
