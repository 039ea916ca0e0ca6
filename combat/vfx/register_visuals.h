#pragma once
// Registers the unit expressions, visual effects and mesh merging components with the template reader.
void RegisterCombatVisualComponents();
