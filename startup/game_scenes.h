#pragma once
// The game's two scenes, described as scene assets: the loading scene "GameLoad" ("Scenes/GameLoad", the first scene
// of a run: GameLoad with a scene loader set to the main scene) and the main scene "DemoMain" ("Scenes/DemoMain": the
// ad facade's object and, after it, the start-up component) and the battle scene "GameScene" ("Scenes/GameScene").
#include <string_view>

inline constexpr std::string_view kLoadingScene = "GameLoad";
inline constexpr std::string_view kMainScene = "DemoMain";
inline constexpr std::string_view kBattleScene = "GameScene";

// Registers the component classes the scenes name and both scenes with the engine (again after a world reset). The
// resources root must be set first; a missing or invalid scene asset throws.
void RegisterGameScenes();
