#pragma once
// What a restart of the executable forgets: the engine's world and every game singleton and static registry.
// The key-value store (the save), the data folder and the resources root are the caller's to keep or replace.
#include "core/config_data.h"
#include "core/cycle_timer_manager.h"
#include "core/game_initializer.h"
#include "core/hero_data_manager.h"
#include "core/item_mapper.h"
#include "core/lookup_managers.h"
#include "core/prefs_data_manager.h"
#include "core/soldier_data_manager.h"
#include "economy/shop_manager.h"
#include "engine/scene.h"

inline void ForgetGameSingletons() {
    ConfigData::ResetInstanceForTests();
    PrefsDataManager::ResetInstanceForTests();
    SoldierDataManager::ResetInstanceForTests();
    HeroDataManager::ResetInstanceForTests();
    LevelDataManager::ResetInstanceForTests();
    ItemMapper::Reset();
}

inline void FreshGameProcess() {
    qf::ResetWorld();
    GameInitializer::ResetForTests();
    ForgetGameSingletons();
    CycleTimerManager::ResetInstance();
    ShopManager::Instance().Clear();
}
