/*
 * Puts the battle scene's component classes into the engine's component registry, doing the work
 * on the first call and merely testing a finished static on later ones.
 */
#include "battlefield/flow/register.h"

#include "battlefield/draw/draw_area.h"
#include "battlefield/demo/main_controller.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/enemy/enemy_drawer.h"
#include "battlefield/flow/account_system.h"
#include "battlefield/flow/battle_system.h"
#include "battlefield/flow/defend_play_controller.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/hud/game_ui_behavior.h"
#include "battlefield/ink/fill_ink_strategy.h"
#include "tutorial/battle/battle_guides.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "battlefield/input/lines_effect.h"
#include "engine/render/drawers.h"
#include "battlefield/level/base_level_builder.h"
#include "battlefield/level/hero_builder.h"
#include "battlefield/level/level_builder.h"
#include "battlefield/level/level_entity.h"
#include "battlefield/level/level_loader.h"
#include "battlefield/level/nav_mesh_loader.h"
#include "battlefield/register.h"
#include "engine/content/template.h"

void RegisterBattleSceneComponents() {
    // A function-local static is initialised once, even when several threads arrive together. If
    // the initialiser throws, it counts as not done and the next call runs the whole list again.
    static const bool done = [] {
        RegisterBattlefieldComponents();
        using qf::Components;
        // Each class is a template argument and needs its full definition from the headers above,
        // so a new scene component takes both an include and a line here.
        Components::Register<BattleSystem>();
        Components::Register<AccountSystem>();
        Components::Register<DefendPlayController>();
        Components::Register<LevelLoader>();
        Components::Register<NavMeshLoader>();
        Components::Register<LevelBuilder>();
        Components::Register<BossLevelBuilder>();
        Components::Register<HeroBuilder>();
        Components::Register<LevelInfo>();
        Components::Register<EnemyDrawer>();
        Components::Register<GameUIBehavior>();
        Components::Register<HealthBar>();
        Components::Register<MainController>();
        return true;
    }();
    (void)done;
}
