#pragma once
// Registers the unit expressions, visual effects and mesh merging and obstacle trap components with the template reader.
void RegisterCombatVisualComponents();
