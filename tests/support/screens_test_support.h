#pragma once
// Shared set-up of the screens' tests: the player-state fixture (memory store, fake wall clock, fixture data or a
// copy with rows replaced) plus the UI model, the screens' components, the shipped assets and the sprite atlases.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "combat/unit/register.h"
#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "core/media/sprite_atlas_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "support/data_copy.h"
#include "support/player_test_support.h"
#include "tutorial/register.h"
#include "ui/ui_components.h"

namespace screenstest {

class ScreensTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        qf::RegisterUIComponents();
        RegisterUIScreens();
        // The game configuration asset names the units' behaviour trees, whose tasks the combat code registers.
        RegisterCombatComponents();
        // The screens' templates carry the tutorial's guide triggers.
        RegisterTutorialComponents();
        qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
        PlayerTest::SetUp();
        AfterData();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        qf::Resources::SetRoot("assets");
    }

    // What every data change needs again: the wallet's icons and item icons come from the atlases.
    void AfterData() {
        SpriteAtlasManager::Instance().Initialize();
        if (!qf::UIRouter::Current()) qf::UIRouter::Ensure();
    }

    // Sets (or adds) rows of a table of the data copy, then loads the copy. `rows` is a JSON object of key -> row;
    // a row given as an object of a few fields changes only those fields of an existing row.
    void Rows(const std::string& table, const std::string& rows) {
        const std::string rel = "Configs/" + table + ".json";
        std::ifstream in(copy_.Path(rel), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        qf::Json t = qf::ParseJson(text);
        qf::Json changes = qf::ParseJson(rows);
        for (auto& [key, row] : changes.items()) {
            if (t.contains(key))
                for (auto& [field, value] : row.items()) t[key][field] = value;
            else
                t[key] = row;
        }
        copy_.Write(rel, qf::DumpJson(t));
        dirty_ = true;
    }
    // Loads the copy when rows changed since the last load.
    void Load() {
        if (!dirty_) return;
        dirty_ = false;
        UseData(copy_.Root());
        AfterData();
    }

    // A root overlay canvas at factor 1.
    qf::Object& Canvas() {
        qf::Object& o = qf::Object::Create("Canvas");
        o.AddComponent<qf::UICanvas>().FitScreen();
        qf::UIRouter::Ensure();
        return o;
    }

    DataCopy copy_;
    bool dirty_ = false;
    qf::ScopedLogCapture log_;
};

}  // namespace screenstest
