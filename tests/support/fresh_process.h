#pragma once
// What a restart of the executable forgets: the engine's world and every game singleton and static registry.
// The key-value store (the save), the data folder and the resources root are the caller's to keep or replace.
#include "core/config/config_data.h"
#include "core/framework/cycle_timer_manager.h"
#include "startup/game_initializer.h"
#include "core/player/hero_data_manager.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/shop_manager.h"
#include "engine/content/scene.h"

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
