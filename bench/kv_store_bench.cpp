// Write-through cost of the SQLite key-value store: one committed SetInt per iteration (WAL, synchronous=NORMAL);
// and what opening the save costs with and without its quick check, on a save of a few hundred entries.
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

// arg 0: the plain constructor; arg 1: OpenSave, which runs the quick check first.
void BM_OpenSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "qf_kv_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = dir + "/save.db";
    {
        qf::SqliteKeyValueStore store(path);
        for (int i = 0; i < 300; ++i) store.SetString("entry" + std::to_string(i), std::string(40, 'x'));
    }
    const bool checked = state.range(0) == 1;
    for (auto _ : state) {
        if (checked)
            qf::SqliteKeyValueStore::OpenSave(path)->Close();
        else
            qf::SqliteKeyValueStore(path).Close();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenSave)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
