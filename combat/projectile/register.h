#pragma once
// Registers the ranged attack, bullet, flight-path, explosion and smash components with the template loader.
void RegisterProjectileComponents();
