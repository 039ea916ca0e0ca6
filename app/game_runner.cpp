/*
 * Runs the game from set-up to exit code. It prepares log, folders, save store, clock and random
 * source, loads the first scene, then steps the engine until it reports that it has finished. A
 * signal or the --seconds limit only asks for a quit, and the loop keeps stepping until the engine
 * has carried it out. The result is 2 when set-up cannot go on, 1 when the game reports a start-up
 * failure during the loop, and 0 otherwise.
 */
#include "app/game_runner.h"

#include "app/input_script.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/platform/window/desktop_window.h"

namespace qf::app {

namespace {

// A type the C++ standard lets a signal handler write. The handler does nothing but set it, and
// the loop polls it once a frame, so no engine code runs in signal context.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) {
    gQuitSignal = 1;
}

constexpr double kFastFrame = 1.0 / 60.0;

// One line on stderr for a start-up that cannot go on.
int Fail(const std::string& line) {
    std::fprintf(stderr, "quillfray: %s\n", line.c_str());
    return 2;
}

}  // namespace

void InstallQuitSignals() {
    // Zeroed flags leave the handler installed after the first signal, so a second Ctrl+C sets the
    // flag again instead of killing the process halfway through a quit.
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignalled() {
    return gQuitSignal != 0;
}

int RunGame(const Options& options, const GameHooks& hooks) {
    namespace fs = std::filesystem;
    std::error_code ec;

    Log::AddSink(std::make_shared<ConsoleLogSink>());
    if (!options.logFile.empty()) {
        try {
            Log::AddSink(std::make_shared<FileLogSink>(options.logFile));
        } catch (const std::exception& e) {
            return Fail(std::string("cannot open the log file: ") + e.what());
        }
    }

    if (!fs::is_directory(options.dataDir, ec)) return Fail("data folder not found: " + options.dataDir);
    DataFolder::SetRoot(options.dataDir);
    if (!fs::is_directory(options.assetsDir, ec)) return Fail("assets folder not found: " + options.assetsDir);
    Resources::SetRoot(options.assetsDir);

    // The result in `ec` is not looked at, because the is_directory test that follows decides for
    // both a new folder and one that was already there.
    fs::create_directories(options.saveDir, ec);
    if (!fs::is_directory(options.saveDir, ec)) return Fail("cannot create the save folder: " + options.saveDir);
    PersistentFolder::SetRoot(options.saveDir);
    // Kept here as well as handed to Store, so that the runner can close the save itself once the
    // engine has stopped.
    std::shared_ptr<SqliteKeyValueStore> store;
    try {
        store = SqliteKeyValueStore::OpenSave((fs::path(options.saveDir) / "save.db").string());
    } catch (const std::exception& e) {
        return Fail(std::string("cannot open the save: ") + e.what());
    }
    Store::Set(store);

    if (options.now) {
        LocalDateTime start;
        if (!LocalDateTime::TryParse(*options.now, start))
            return Fail("--now needs \"yyyy-MM-dd HH:mm:ss\", got '" + *options.now + "'");
        // The clock runs with the loop's time, so a run under --fast is reproducible.
        WallClock::Set(std::make_shared<GameTimeWallClock>(start, [] { return Time::realTimeDouble(); }));
    }
    if (options.seed) Random::Seed(*options.seed);

    std::vector<ScriptedInput> script;
    if (!options.inputFile.empty()) {
        try {
            script = LoadInputScript(options.inputFile);
        } catch (const std::exception& e) {
            store->Close();
            return Fail(std::string("input script: ") + e.what());
        }
    }

    // Installed before the window and scenes are set up, so a signal during loading is remembered
    // and becomes a quit request in the loop's first pass.
    InstallQuitSignals();
    // The window, unless asked not to; without a display the same game runs headless.
    std::unique_ptr<DesktopWindow> window;
    if (!options.headless) {
        std::string why;
        window = DesktopWindow::Open(WindowOptions{}, &why);
        if (!window) Log::Warning("cannot open the window (" + why + "); running headless");
    }
    try {
        // Scenes are loaded by name, so registration has to come before the first load.
        if (hooks.registerScenes) hooks.registerScenes();
        if (!hooks.firstScene.empty()) Scenes::LoadNow(hooks.firstScene);
        ScheduleInputScript(script);
    } catch (const std::exception& e) {
        return Fail("start-up failed: " + ExceptionText(e));
    }

    bool quitAsked = false;
    // Taken after loading, so the first frame's dt does not include the time the first scene took
    // to load.
    auto last = std::chrono::steady_clock::now();
    while (!Engine::finished()) {
        double dt = kFastFrame;
        if (!options.fast) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (window) window->PumpEvents();
        Engine::Step(dt);
        if (window && !Engine::finished()) window->Present();
        // The start-up runs when the main scene is created, a few seconds in; a failure there ends the run, and its
        // text is the run's last log line.
        if (hooks.startupFailure) {
            if (auto failure = hooks.startupFailure()) {
                // The remaining steps use the fixed frame time with no sleeping or drawing, to
                // finish the quit quickly. The store is closed before the error is logged, which
                // keeps that text last.
                App::Quit();
                while (!Engine::finished()) Engine::Step(kFastFrame);
                store->Close();
                Log::Error(*failure);
                return 1;
            }
        }
        // Both conditions stay true once met, so quitAsked makes sure the request is sent once.
        // The limit is measured in engine time: with --fast, "--seconds 2" takes about 120 frames
        // however quickly they run.
        if (!quitAsked && (QuitSignalled() || (options.seconds && Time::realTimeDouble() >= *options.seconds))) {
            quitAsked = true;
            App::RequestQuitFromSystem();
        }
        if (!options.fast) {
            // About 60 frames a second when there is time to spare.
            auto spent = std::chrono::steady_clock::now() - last;
            // In this branch `last` is the start of the frame, so 5 ms of work leaves a sleep of
            // about 11.7 ms. A frame that overruns does not sleep, and its length shows up in the
            // next dt.
            auto frame = std::chrono::duration<double>(kFastFrame);
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
    }
    store->Close();
    return 0;
}

}  // namespace qf::app
