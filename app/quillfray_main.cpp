// The quillfray executable: the desktop game, or with --headless the frame loop without a window.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ads/desktop/fake_analytics_wrapper.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "app/command_line.h"
#include "app/game_runner.h"
#include "startup/game_initializer.h"
#include "startup/game_scenes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = qf::app::ParseCommandLine(args);
    // Tested before help and version, so a command line with an error ends with status 2 even when
    // it also asks for one of those.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillfray: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(qf::app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("quillfray %s\n", QF_VERSION);
        return 0;
    }
    // Set up before the runner starts, so a log file that is refused with an exception ends the
    // program with status 2 and no game is run.
    if (!parsed.options.analyticsLog.empty()) {
        try {
            SetAnalyticsLogFile(parsed.options.analyticsLog);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillfray: %s\n", e.what());
            return 2;
        }
    }
    qf::app::GameHooks hooks;
    hooks.registerScenes = [] {
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
    };
    hooks.firstScene = std::string(kLoadingScene);
    hooks.startupFailure = []() -> std::optional<std::string> {
        // The empty string stands for no failure and is turned into nullopt, so the runner can
        // test for a value. The state is read when the hook is called, not when it is set here.
        if (GameInitializer::StartupFailure().empty()) return std::nullopt;
        return GameInitializer::StartupFailure();
    };
    return qf::app::RunGame(parsed.options, hooks);
}
