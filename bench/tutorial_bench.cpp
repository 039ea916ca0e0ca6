// The guide manager's selection after each frame, on the SQLite save: 20 listed triggers whose steps are not due,
// each reading the store twice (its own flag, then the flag of the step it waits for). The same frame with the
// selection switched off is the baseline; the difference is one selection pass.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/kv_store.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_steps.h"

namespace {

constexpr int kTriggers = 20;

void BM_GuideSelection(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "qf_guide_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    auto previous = qf::Store::currentShared();
    {
        auto store = std::make_shared<qf::SqliteKeyValueStore>(dir + "/save.db");
        qf::Store::Set(store);
        qf::TestWorld world;
        qf::Object& o = qf::Object::Create("Guide");
        auto& m = o.AddComponent<GuideManager>();
        // A chain of steps: each waits for the one before, the first for a step never shown.
        for (int i = 1; i <= kTriggers; ++i) {
            auto s = std::make_shared<FocusAndTextStep>(
                i, "", [&m, i](GuideTrigger*) { return m.HasShown(i == 1 ? kTriggers + 1 : i - 1); });
            s->presenterId = "Main";
            m.AddGuide(s);
        }
        m.AddGuide(std::make_shared<FocusAndTextStep>(kTriggers + 1, "", [](GuideTrigger*) { return false; }));
        for (int i = 1; i <= kTriggers; ++i)
            qf::Object::Create("T" + std::to_string(i)).AddComponent<GuideTrigger>().guidId = i;
        m.Running = state.range(0) == 1;
        qf::RunFrames(2);  // the triggers register at their start
        if (m.Running && m.triggers().size() != kTriggers) state.SkipWithError("the triggers did not register");
        for (auto _ : state) qf::RunFrames(1);
        store->Close();
    }
    qf::Store::Set(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// arg 0: the selection off (baseline frame); arg 1: the selection over 20 triggers.
BENCHMARK(BM_GuideSelection)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
