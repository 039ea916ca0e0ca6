/*
 * Enters the battlefield's component classes in the engine's registry and then installs the grid
 * module. Templates and scenes refer to these classes, so it has to run before such content is
 * loaded, and a new class used there needs its own line.
 */
#include "battlefield/register.h"

#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/grid/obstacle_type.h"
#include "battlefield/ink/fill_ink_strategy.h"
#include "battlefield/ink/ink_consumer.h"
#include "battlefield/input/input_controller.h"
#include "battlefield/input/lines_effect.h"
#include "engine/content/template.h"

void RegisterBattlefieldComponents() {
    // The initialiser of a function static runs once, even with concurrent first callers, so
    // repeated calls register nothing twice.
    static const bool done = [] {
        using qf::Components;
        Components::Register<GridSystem>();
        Components::Register<Field>();
        Components::Register<ForRecordObstacleType>();
        Components::Register<InkConsumer>();
        Components::Register<FillInkByPeriodPercent>();
        Components::Register<DrawCanvas>();
        Components::Register<DrawArea>();
        Components::Register<DrawCanvasGroup>();
        Components::Register<DrawSwitcher>();
        Components::Register<InputController>();
        Components::Register<InputManager>();
        Components::Register<LinesEffect>();
        InstallGridModule();
        return true;
    }();
    (void)done;
}
