#pragma once
// Registers the world facilities (physics, navigation, sensors, pools...): their component and settings types,
// frame hooks and reset entries. Idempotent; start-up code and test fixtures call it once before use.
namespace qf {

void InstallWorldModules();

}  // namespace qf
