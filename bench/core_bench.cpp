// Costs of the two hottest framework paths: a typed broadcast to ten handlers and a preference write that goes
// through to the SQLite store. Reported as medians over repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/pref_value.h"
#include "engine/content/kv_store.h"

namespace {

// Measures two paths, each on state it sets up before its timed loop and drops or restores
// afterwards. The broadcast benchmark sends a rising level to a listener that adds it up. The
// preference benchmark makes a SQLite store in a temporary folder the current one and sets one
// integer per iteration.
struct LevelListener {
    int64_t sum = 0;
    void OnLevel(const EventDesc<>&, const EventArgs& data) {
        sum += EventDictionary::event_LevelUpdated.GetArg1(data);
    }
};

void BM_BroadcastOneArgumentToTenHandlers(benchmark::State& state) {
    EventManager::ForgetInstance();
    auto listener = std::make_shared<LevelListener>();
    // One listener object is registered ten times, so every handler call adds to the same sum.
    for (int i = 0; i < 10; ++i)
        EventManager::Instance().AddListener(EventDictionary::event_LevelUpdated,
                                             EventManager::OnEventHandler(listener, &LevelListener::OnLevel));
    int32_t level = 0;
    for (auto _ : state) {
        EventDictionary::event_LevelUpdated.Broadcast(++level);
        benchmark::DoNotOptimize(listener->sum);
    }
    EventManager::ForgetInstance();
}
BENCHMARK(BM_BroadcastOneArgumentToTenHandlers)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PrefIntWriteThroughSqlite(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("qf_bench_pref_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto previous = qf::Store::currentShared();
    auto store = std::make_shared<qf::SqliteKeyValueStore>((dir / "prefs.db").string());
    qf::Store::Set(store);
    PrefInt level("Level", 1);
    int32_t value = 0;
    // The value changes each time, so no write can be skipped as unchanged.
    for (auto _ : state) level.Set(++value);
    // The previous store goes back before this one closes, so the current store is not left
    // closed; the folder is deleted last, once the database is closed.
    qf::Store::Set(previous);
    store->Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefIntWriteThroughSqlite)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
