/*
 * Gives hero creation an empty body that reads neither argument.
 */
#include "battlefield/level/hero_builder.h"

void HeroBuilder::CreateHero(LevelInfo&, CombatMode) {}
