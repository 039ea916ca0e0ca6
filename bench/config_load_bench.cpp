// Loading all 26 configuration tables: the small fixture folder and the data folder the game ships.
#include <benchmark/benchmark.h>

#include <string>

#include "core/config/config_data.h"
#include "engine/content/data_folder.h"
#include "engine/base/log.h"

namespace {

// Times a full table load from a given root folder; the two benchmarks differ only in the root
// they pass, so their results set small data beside shipped data.
void LoadAll(benchmark::State& state, const std::string& root) {
    qf::ScopedDataFolder data(root);
    qf::Log::ClearSinks();
    for (auto _ : state) {
        // A new object each round makes every Initialize fill an empty one; its construction and
        // destruction fall inside the timed loop too.
        ConfigData config;
        config.Initialize();
        benchmark::DoNotOptimize(config.levelData.size());
    }
}

void BM_LoadAllConfigTables(benchmark::State& state) {
    LoadAll(state, std::string(QF_TEST_FIXTURES) + "/data");
}
BENCHMARK(BM_LoadAllConfigTables)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_LoadAllShippedTables(benchmark::State& state) {
    LoadAll(state, std::string(QF_SOURCE_DIR) + "/data");
}
BENCHMARK(BM_LoadAllShippedTables)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
