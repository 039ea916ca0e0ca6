/*
 * Gives each test a memory store, a captured log and singletons that are built anew, so what one
 * test loads or sets is not left for the next. UseDataRoot points the engine at a folder and then
 * drops the singletons, so a following Loaded() reads from that folder. A test that must alter
 * data edits a TempDataCopy and passes its Root() to UseDataRoot before loading.
 */
#pragma once
// Shared set-up for the configuration tests: the fixture data folder, a memory store, fresh singletons and the
// game's item mapper.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/config_data.h"
#include "core/item_mapper.h"
#include "core/prefs_data_manager.h"
#include "engine/data_folder.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/random.h"

inline std::string FixtureDataRoot() {
    return std::string(QF_TEST_FIXTURES) + "/data";
}

// A writable copy of the fixture data folder, removed at scope end.
class TempDataCopy {
public:
    TempDataCopy() {
        // The process id keeps parallel runs apart and the counter keeps copies within one run
        // apart: the first two end in _1 and _2.
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("qf_config_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // The copy below fails on files that already exist, so a leftover folder of the same name
        // must go first.
        std::filesystem::remove_all(root_);
        std::filesystem::copy(FixtureDataRoot(), root_, std::filesystem::copy_options::recursive);
    }
    ~TempDataCopy() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Root() const { return root_.string(); }
    std::filesystem::path Path(const std::string& rel) const { return root_ / std::filesystem::u8path(rel); }
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(Path(rel).parent_path());
        std::ofstream out(Path(rel), std::ios::binary | std::ios::trunc);
        out << text;
    }
    void Remove(const std::string& rel) const { std::filesystem::remove(Path(rel)); }

private:
    std::filesystem::path root_;
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { UseDataRoot(FixtureDataRoot()); }
    void TearDown() override { ResetSingletons(); }

    void UseDataRoot(const std::string& root) {
        // Ends the old scope first; a plain assignment would build the new scope before destroying
        // the old one.
        data_.reset();
        data_ = std::make_unique<qf::ScopedDataFolder>(root);
        ResetSingletons();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
    }
    static void ResetSingletons() {
        ConfigData::ResetInstanceForTests();
        PrefsDataManager::ResetInstanceForTests();
        ItemMapper::Reset();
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
