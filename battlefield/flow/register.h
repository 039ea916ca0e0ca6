#pragma once
// Registers the battle scene's own component classes (flow, level building, HUD, enemy drawer) together with the
// battlefield's; idempotent.
void RegisterBattleSceneComponents();
