// Loading all 26 configuration tables of the fixture data folder.
#include <benchmark/benchmark.h>

#include "core/config_data.h"
#include "engine/data_folder.h"
#include "engine/log.h"

namespace {

void BM_LoadAllConfigTables(benchmark::State& state) {
    qf::ScopedDataFolder data(std::string(QF_TEST_FIXTURES) + "/data");
    qf::Log::ClearSinks();
    for (auto _ : state) {
        ConfigData config;
        config.Initialize();
        benchmark::DoNotOptimize(config.levelData.size());
    }
}
BENCHMARK(BM_LoadAllConfigTables)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
