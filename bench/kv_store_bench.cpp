// Write-through cost of the SQLite key-value store: one committed SetInt per iteration (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/content/kv_store.h"

namespace {

void BM_SqliteSetInt(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "qf_kv_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        qf::SqliteKeyValueStore store(dir + "/prefs.db");
        const std::string keys[] = {"Currency:1", "Currency:2", "GuideStep_7501", "兑换金币_3"};
        int32_t i = 0;
        for (auto _ : state) {
            store.SetInt(keys[i & 3], i);
            ++i;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteSetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "qf_kv_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        qf::SqliteKeyValueStore store(dir + "/prefs.db");
        store.SetInt("switch", 1);
        for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("switch"));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteGetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
