// The reward draws on the shipped tables: building the draw pool, and a three-round high hero draw whose every
// round reloads the pool because a limited hero's fragments changed in between.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/config/config_data.h"
#include "core/config/game_bonus.h"
#include "core/config/item_mapper.h"
#include "core/framework/singleton_registry.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/draw/bonus_adjust.h"
#include "economy/draw/bonus_manager.h"
#include "economy/draw/lucky_draw_base.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"

namespace {

struct ShippedGame {
    qf::ScopedDataFolder data{std::string(QF_SOURCE_DIR) + "/data"};
    qf::ScopedMemoryStore store;
    ShippedGame() {
        qf::Log::ClearSinks();
        qf::ResetWorld();
        ForgetAllSingletons();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
    }
    ~ShippedGame() {
        qf::ResetWorld();
        ForgetAllSingletons();
    }
};

void BM_LoadBonusList(benchmark::State& state) {
    ShippedGame game;
    for (auto _ : state) {
        auto pool = GameBonusFactory::Instance().LoadBonusList();
        benchmark::DoNotOptimize(pool.data());
    }
}
BENCHMARK(BM_LoadBonusList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HighHeroDrawReloadingEachRound(benchmark::State& state) {
    ShippedGame game;
    BonusAdjust::Instance();
    qf::RunFrames(1);  // the adjuster listens from its start
    int32_t id = 0, circle = 0;
    LuckyDrawBase::LoadDataSource(GameBonusPosition::HeroRandom, LuckyDrawBase::Mode::High, 1, id, circle);
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            HeroDataManager::Instance().ObtainChip("20001", 1);  // an Ostrel fragment: the pool is thrown away
            auto reward =
                GameBonusManager::Instance().GetBonusItem(id, static_cast<int32_t>(GameBonusPosition::HeroRandom));
            benchmark::DoNotOptimize(reward.get());
        }
        HeroDataManager::Instance().ObtainChip("20001", -3);
    }
}
BENCHMARK(BM_HighHeroDrawReloadingEachRound)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
