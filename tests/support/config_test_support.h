/*
 * Gives each configuration test tables read from a chosen folder through singletons that hold
 * nothing from an earlier case. Choosing a folder drops the singletons and installs the item
 * mapper, but loads no tables; a test does that through Loaded(), while Config() hands out the
 * instance as it stands.
 */
#pragma once
// Shared set-up for the configuration tests: the fixture data folder, a memory store, fresh singletons and the
// game's item mapper.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "support/data_copy.h"

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { UseDataRoot(FixtureDataRoot()); }
    void TearDown() override { ResetSingletons(); }

    void UseDataRoot(const std::string& root) {
        // Assignment alone would build the new folder scope before destroying the old one;
        // resetting first keeps the two from overlapping.
        data_.reset();
        data_ = std::make_unique<qf::ScopedDataFolder>(root);
        ResetSingletons();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
    }
    static void ResetSingletons() {
        ConfigData::ForgetInstance();
        PrefsDataManager::ForgetInstance();
        ItemMapper::ForgetInstance();
    }
    ConfigData& Config() { return ConfigData::Instance(); }
    ConfigData& Loaded() {
        ConfigData::Instance().Initialize();
        return ConfigData::Instance();
    }
    void SetLevel(int32_t level) { PrefsDataManager::Instance().Level.Set(level); }
    void SetStage(int32_t stage) { PrefsDataManager::Instance().Stage.Set(stage); }

    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
};
