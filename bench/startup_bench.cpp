// Start-up from an empty world to the main scene "DemoMain" with every start-up singleton initialised, without the
// loading scene's 3 s wait: the main scene is loaded directly and stepped through its first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "core/config_data.h"
#include "core/cycle_timer_manager.h"
#include "core/game_config.h"
#include "core/game_initializer.h"
#include "core/game_scenes.h"
#include "core/hero_data_manager.h"
#include "core/item_mapper.h"
#include "core/lookup_managers.h"
#include "core/prefs_data_manager.h"
#include "core/soldier_data_manager.h"
#include "economy/shop_manager.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "support/fresh_process.h"

namespace {

void BM_StartUpToDemoMain(benchmark::State& state) {
    qf::ScopedDataFolder data(std::string(QF_TEST_FIXTURES) + "/data");
    qf::Resources::SetRoot(std::string(QF_SOURCE_DIR) + "/assets");
    qf::ScopedLogCapture log;  // keeps the log lines off the terminal
    for (auto _ : state) {
        state.PauseTiming();
        FreshGameProcess();
        qf::ScopedMemoryStore store;  // a first run every time
        RegisterGameScenes();
        state.ResumeTiming();
        qf::Scenes::LoadNow(kMainScene);
        qf::Engine::Step(1.0 / 60);
        benchmark::DoNotOptimize(GameInitializer::Loaded());
        state.PauseTiming();
        if (!GameInitializer::StartupFailure().empty()) state.SkipWithError(GameInitializer::StartupFailure().c_str());
        FreshGameProcess();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToDemoMain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
