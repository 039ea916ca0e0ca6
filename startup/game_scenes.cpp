/*
 * Teaches the engine the types and assets the game's scenes are made of. RegisterGameScenes
 * installs the world modules, loads the physics settings, registers the game's component classes
 * and, last, the scene assets, so that the classes are known by the time a scene names them.
 */
#include "startup/game_scenes.h"

#include <string>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/analytics/game_report_manager.h"
#include "ads/kit/velto_settings.h"
#include "battlefield/register.h"
#include "combat/unit/register.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/physics/physics_settings.h"
#include "engine/world_modules.h"
#include "startup/draw_canvas_user_guide.h"
#include "startup/game_initialize_component.h"
#include "startup/game_load.h"
#include "tutorial/register.h"
#include "battlefield/flow/register.h"
#include "ui/ui_components.h"

void RegisterGameScenes() {
    // Has to come first: it registers PhysicsSettings as a settings type, which the load below
    // relies on. On a repeated call it returns at once while the rest runs again.
    qf::InstallWorldModules();
    // Layer names and the collision matrix before any template names a layer.
    qf::Resources::Load<qf::PhysicsSettings>("Engine/Physics");
    RegisterCombatComponents();
    RegisterBattlefieldComponents();
    RegisterBattleSceneComponents();
    qf::Components::Register<qf::SceneLoader>();
    qf::Components::Register<GameLoad>();
    qf::Components::Register<GameAdFactory>();
    qf::Components::Register<AdManager>();
    qf::Components::Register<GameReportManager>();
    RegisterKitSettings();
    RegisterUIScreens();
    RegisterTutorialComponents();
    qf::Components::Register<GameInitializeComponent>();
    qf::Components::Register<DrawCanvasUserGuide>();
    qf::RegisterSceneAsset(std::string(kLoadingScene), "Scenes/GameLoad");
    qf::RegisterSceneAsset(std::string(kMainScene), "Scenes/DemoMain");
    qf::RegisterSceneAsset(std::string(kBattleScene), "Scenes/GameScene");
}
