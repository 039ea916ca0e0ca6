#pragma once
// The game's two scenes: the loading scene "GameLoad" (first scene of a run) and the main scene "DemoMain".
#include <string_view>

inline constexpr std::string_view kLoadingScene = "GameLoad";
inline constexpr std::string_view kMainScene = "DemoMain";

// Registers both scenes with the engine (again after a world reset). The loading scene holds GameLoad with a scene
// loader pointed at the main scene; the main scene holds the ad facade and, created after it, the start-up component.
void RegisterGameScenes();
