// The ad kit's hot paths: the main-thread drain (idle and with 1,000 actions), callbacks through the receiver from
// eight producer threads, and how many frames a loopback GET takes to answer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/analytics/ad_report_events.h"
#include "ads/analytics/data_rangers.h"
#include "ads/analytics/game_report_events.h"
#include "ads/analytics/velto_analytics.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/ads_android_callbacks.h"
#include "ads/kit/ads_events.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/singleton_registry.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/dispatch/dispatch_queue.h"
#include "engine/frame/engine.h"
#include "engine/net/http.h"
#include "engine/platform/java_bridge.h"
#include "support/loopback_server.h"

namespace {

void BM_DispatchDrainIdle(benchmark::State& state) {
    qf::DispatchQueue q;
    for (auto _ : state) benchmark::DoNotOptimize(q.Drain({}));
}
BENCHMARK(BM_DispatchDrainIdle);

void BM_DispatchDrain1000(benchmark::State& state) {
    qf::DispatchQueue q;
    int sink = 0;
    for (auto _ : state) {
        // The queue is refilled with the clock stopped, so the posting cost stays out of the
        // result and the drain alone is timed.
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) q.Post([&sink] { ++sink; });
        state.ResumeTiming();
        q.Drain({});
    }
    benchmark::DoNotOptimize(sink);
    // Counts actions instead of drains, so the reported rate is per action: 50 iterations count as
    // 50,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DispatchDrain1000);

// Eight threads call the receiver while the main thread steps frames until every event was raised.
void BM_CallbacksFromEightProducers(benchmark::State& state) {
    constexpr int kProducers = 8, kEach = 10000;
    qf::ResetWorld();
    auto receiver = std::make_shared<AdsAndroidCallbacks>();
    long raised = 0;
    int key = 0;
    // The counter is a plain long, which relies on the event being raised inside the main thread's
    // Step and not on the producers. The handler also refers to this local, so it must not be
    // called after the function returns.
    AdsEvents::OnRewardedVideoLoadedEvent.Subscribe({&key, "count"}, [&raised](const AdText&) { ++raised; });
    for (auto _ : state) {
        // Starts from zero each round, because the loop below waits for exactly this round's 8 *
        // 10,000 = 80,000 events. It has no other exit, so a lost event would keep it stepping.
        raised = 0;
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&] {
                for (int i = 0; i < kEach; ++i) receiver->HandleCall("OnPluginRewardedVideoLoaded", {"rv"});
            });
        while (raised < long(kProducers) * kEach) qf::Engine::Step(0.02);
        // Each producer has to be joined before the vector goes out of scope, as destroying a
        // joinable thread ends the process.
        for (auto& t : producers) t.join();
    }
    state.SetItemsProcessed(state.iterations() * kProducers * kEach);
    qf::ResetWorld();
}
// Wall time is the measure because the work is spread over nine threads, and the main thread's CPU
// time would leave out the producers.
BENCHMARK(BM_CallbacksFromEightProducers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames from Http::Get to the answer on loopback, with 1 ms between frames (counter "frames").
void BM_HttpLoopbackFrames(benchmark::State& state) {
    qf::ResetWorld();
    LoopbackServer server;
    // The route is added before the server starts, so the first request already finds it.
    server.server().Get("/ok",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    long frames = 0;
    for (auto _ : state) {
        qf::HttpRequest r = qf::Http::Get(server.Url("/ok"));
        while (!r.isDone()) {
            qf::Engine::Step(0.02);
            ++frames;
            // Asking again after the step avoids a sleep once the answer is in: a request done on
            // its third step counts 3 frames and sleeps twice.
            if (!r.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // An average per request: 150 frames over the 50 iterations give 3.
    state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
    server.Stop();
    qf::ResetWorld();
}
BENCHMARK(BM_HttpLoopbackFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// Analytics records through the kit's composite to the desktop fake of the analytics wrapper.
struct AnalyticsBenchWorld {
    AnalyticsBenchWorld() {
        // Worlds and singletons outlive a single benchmark in the process, so both are cleared
        // before the setup and again in the destructor.
        qf::ResetWorld();
        ForgetAllSingletons();
        RegisterDesktopJavaFakes();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
        AnalyticsConfig config;
        config.entries.push_back({AnalyticsVendor::DataRangers, "bench", "bench", "Quillfray", false, {}});
        VeltoAnalytics::Init({std::make_shared<AnalyticsDataRangers>()}, &config);
        // Done last, so the setup can still log, while the timed loop has no sinks to write to.
        qf::Log::ClearSinks();
    }
    ~AnalyticsBenchWorld() {
        qf::JavaDesktop::ClearCalls();
        qf::ResetWorld();
        ForgetAllSingletons();
    }
    // Members are constructed before the constructor's body and destroyed after the destructor's,
    // although they are declared last. The config and prefs set up above therefore already see the
    // fixture folder and the memory store, and the final reset still runs with both in place.
    qf::ScopedDataFolder data{std::string(QF_TEST_FIXTURES) + "/data"};
    qf::ScopedMemoryStore store;
};

void BM_ReportAdButtonClickWithItsRow(benchmark::State& state) {
    AnalyticsBenchWorld world;
    for (auto _ : state) {
        AdReportEvents::AdButtonClick click;
        click.rewardAdId = "3";
        click.Report();
        if (state.iterations() % 4096 == 0) qf::JavaDesktop::ClearCalls();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportAdButtonClickWithItsRow);

void BM_ReportEndPlayFourSoldiersThreeSkills(benchmark::State& state) {
    AnalyticsBenchWorld world;
    auto& soldiers = ConfigData::Instance().soldierDatas;
    std::vector<const SoldierData*> rows;
    for (const auto& [id, row] : soldiers) {
        if (rows.size() == 4) break;
        // The row is bound by reference, so this is the address of the table's own entry. The
        // pointers hold only while soldierDatas is left unchanged.
        rows.push_back(&row);
    }
    std::vector<std::pair<std::string, int32_t>> skills;
    for (const auto& [key, skill] : ConfigData::Instance().skillDatas) {
        if (skills.size() == 3) break;
        // Taking rows of level 1 alone keeps a skill's higher levels from using up the three
        // places. A skillID of 101 would become the pair ("101", 2).
        if (skill.skillLevel == 1) skills.push_back({std::to_string(skill.skillID), 2});
    }
    for (auto _ : state) {
        // A new event is filled in every iteration, so the setters are timed together with the
        // report.
        GameReportEvents::EndPlay end;
        end.result = "成功";
        end.ectype_map = "1";
        // Reads rows[0], so the fixture must hold at least one soldier.
        end.SetSkillData(skills).SetSoldiers(rows).SetHero(std::nullopt).SetSoldiersCount({{rows[0]->soliderID, 3}});
        end.Report();
        if (state.iterations() % 4096 == 0) qf::JavaDesktop::ClearCalls();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportEndPlayFourSoldiersThreeSkills);

}  // namespace
