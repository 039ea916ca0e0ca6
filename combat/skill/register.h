#pragma once
// Registers the skill components (triggers' manager, panel, clock, areas, expressions).
void RegisterSkillComponents();
