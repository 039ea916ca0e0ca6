// Start-up from an empty world to the main scene "DemoMain" with every start-up singleton initialised, without the
// loading scene's 3 s wait: the main scene is loaded directly and stepped through its first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "core/config/config_data.h"
#include "core/config/game_config.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "startup/game_initializer.h"
#include "startup/game_scenes.h"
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
        RegisterDesktopJavaFakes();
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
