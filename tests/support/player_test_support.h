#pragma once
// Shared set-up for the player-state tests: a memory store, a fake wall clock, the fixture data folder (or a copy
// with some tables replaced), fresh singletons, and a recorder of the progress events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/scene_data_holder.h"
#include "core/framework/timer_manager.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/box/main_box_manager.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "support/data_copy.h"
#include "support/fresh_process.h"

namespace playertest {

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest()
        : clock_(std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 6, 1, 10, 0, 0))),
          scopedClock_(clock_) {}

    void SetUp() override { UseData(FixtureDataRoot()); }
    void TearDown() override { ResetAll(); }

    // Loads the tables of `root` into fresh singletons.
    void UseData(const std::string& root) {
        ResetAll();
        data_.reset();
        data_ = std::make_unique<qf::ScopedDataFolder>(root);
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        Listen();
    }

    static void ResetAll() { FreshGameProcess(); }

    // The start-up steps of the player state, as a new run performs them.
    void StartRun() {
        PrefsDataManager::Instance().Initialize();
        TimerManager::Instance().Initialize();
        MainBoxManager::Instance().Initialize();
    }

    // A killed process and a new run: scene objects and in-memory state are gone, the store stays.
    void Restart() {
        qf::ResetWorld();
        CycleTimerManager::ForgetInstance();
        SceneDataHolder::Data().clear();
        StartRun();
    }

    static std::string Text(const std::optional<std::string>& s) { return s.value_or("<null>"); }

    // Records the progress events as short texts, in the order they are raised.
    void Listen() {
        auto& bus = EventManager::Instance();
        auto on = [&](const EventDesc<>& desc, std::function<std::string(const EventArgs&)> text) {
            bus.AddListener(
                desc, EventManager::OnEventHandler::FromClosure(
                          [this, text](const EventDesc<>&, const EventArgs& args) { events.push_back(text(args)); }));
        };
        using D = EventDictionary;
        on(D::event_LevelUpdated,
           [](const EventArgs& a) { return "LevelUpdated " + std::to_string(D::event_LevelUpdated.GetArg1(a)); });
        on(D::event_StageUpdated,
           [](const EventArgs& a) { return "StageUpdated " + std::to_string(D::event_StageUpdated.GetArg1(a)); });
        on(D::士兵升级了, [](const EventArgs& a) {
            return "士兵升级了 " + Text(D::士兵升级了.GetArg1(a)) + " " +
                   std::to_string(static_cast<int>(D::士兵升级了.GetArg2(a)));
        });
        on(D::英雄碎片改变, [](const EventArgs& a) { return "英雄碎片改变 " + Text(D::英雄碎片改变.GetArg1(a)); });
        on(D::有单位解锁了, [](const EventArgs& a) { return "有单位解锁了 " + Text(D::有单位解锁了.GetArg1(a)); });
        on(D::上阵士兵改变了, [](const EventArgs&) { return std::string("上阵士兵改变了"); });
        on(D::上阵英雄改变了, [](const EventArgs&) { return std::string("上阵英雄改变了"); });
        on(D::消耗了物品, [](const EventArgs& a) {
            return "消耗了物品 " + Text(D::消耗了物品.GetArg1(a)) + " " + std::to_string(D::消耗了物品.GetArg2(a)) +
                   " " + Text(D::消耗了物品.GetArg3(a));
        });
        on(D::event_BreakThrough,
           [](const EventArgs& a) { return "BreakThrough " + Text(D::event_BreakThrough.GetArg1(a)); });
        on(QuillfrayEvents::event_ChangeMap, [](const EventArgs&) { return std::string("ChangeMap"); });
    }

    // The events recorded since the last call.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    PrefsDataManager& Prefs() { return PrefsDataManager::Instance(); }
    SoldierDataManager& Soldiers() { return SoldierDataManager::Instance(); }
    HeroDataManager& Heroes() { return HeroDataManager::Instance(); }
    TimerManager& Timers() { return TimerManager::Instance(); }

    qf::ScopedMemoryStore store_;
    std::shared_ptr<qf::FakeWallClock> clock_;
    qf::ScopedWallClock scopedClock_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
    std::vector<std::string> events;
};

}  // namespace playertest
