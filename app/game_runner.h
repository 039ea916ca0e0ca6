#pragma once
// Runs the game's frame loop for the quillfray executable: sets up log, store, clocks and random source from the
// command line, then steps the engine until a quit.
#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"

namespace qf::app {

// What the game plugs into the runner.
struct GameHooks {
    std::function<void()> registerScenes;                        // registers every scene by name
    std::string firstScene;                                      // loaded before the first frame
    std::function<std::optional<std::string>()> startupFailure;  // the recorded start-up failure text, if any
};

// Returns the process exit code: 0 on a clean quit, non-zero when start-up fails.
int RunGame(const Options& options, const GameHooks& hooks);

// Set by SIGINT/SIGTERM; the loop turns it into a quit as the system would ask for one.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace qf::app
