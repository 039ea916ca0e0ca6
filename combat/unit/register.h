#pragma once
// Registers the combat component classes with the templates and the combat tasks with the trees; idempotent.
void RegisterCombatComponents();
