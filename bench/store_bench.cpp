// Frames of the main scene with the store page open on the shipped data: four tabs refreshing every 0.2 s and a
// dozen buy buttons refreshing their panels. Reports the heap allocations per frame beside the time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "core/framework/singleton_registry.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/ui/ui.h"
#include "startup/game_scenes.h"
#include "ui/store/store_page.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// Counts every allocation of the benchmark binary; the store benchmark reads the difference over its frames.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_StorePageFrame(benchmark::State& state) {
    qf::Log::ClearSinks();
    qf::ScopedDataFolder data{std::string(QF_SOURCE_DIR) + "/data"};
    qf::ScopedMemoryStore store;
    auto clock = std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 6, 1, 10, 0, 0));
    qf::ScopedWallClock wall{clock};
    const std::string previousRoot = qf::Resources::root();
    qf::Resources::SetRoot(std::string(QF_SOURCE_DIR) + "/assets");
    qf::ResetWorld();
    ForgetAllSingletons();
    RegisterGameScenes();
    RegisterDesktopJavaFakes();
    store->SetInt("Level", 7);
    qf::Scenes::LoadNow(kMainScene);
    qf::RunFrames(3);
    if (qf::UIGraph* graph = qf::UIGraph::Find("MenuGraph")) graph->GoToNode("Function_Store", true);
    qf::RunFrames(30);
    if (!qf::FindFirst<StoreViewBehavior>()) {
        state.SkipWithError("the store page did not open");
        return;
    }
    uint64_t frames = 0;
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        qf::RunFrames(1, 1.0 / 60.0);
        ++frames;
    }
    const uint64_t allocations = g_allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    qf::ResetWorld();
    ForgetAllSingletons();
    qf::Resources::SetRoot(previousRoot);
}
BENCHMARK(BM_StorePageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
