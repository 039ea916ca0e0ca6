#pragma once
// Shared set-up of the store, box and offline-income screen tests: the economy fixture (memory store, fake wall
// clock, fixture data with rows a case may replace, scripted random source, recorded rewards) plus the UI model,
// the screens' components, the shipped assets, the sprite atlases and an overlay canvas.
#include <gtest/gtest.h>

#include <string>

#include "core/config/config_data.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/currency_id.h"
#include "core/player/player_assets_manager.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "support/economy_test_support.h"
#include "ui/ui_components.h"

namespace storetest {

class StoreScreensTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        qf::RegisterUIComponents();
        RegisterUIScreens();
        qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
        EconomyTest::SetUp();
    }
    void TearDown() override {
        EconomyTest::TearDown();
        qf::Resources::SetRoot("assets");
    }

    // Loads the data copy with the tables replaced, starts the run's player state and makes the canvas.
    void Start(const std::vector<std::pair<std::string, std::string>>& tables = {}) {
        Tables(tables);
        StartRun();
        SpriteAtlasManager::Instance().Initialize();
        qf::UIRouter::Ensure();
        canvas = &qf::Object::Create("Canvas");
        canvas->AddComponent<qf::UICanvas>().FitScreen();
    }

    qf::Object& Make(const char* templatePath) {
        auto t = qf::Resources::Load<qf::Template>(templatePath);
        EXPECT_NE(t, nullptr) << templatePath;
        return qf::Instantiate(*t, canvas);
    }

    static int64_t Balance(CurrencyId id) { return PlayerAssetsManager::Instance().GetFinancial(id); }
    static void SetBalance(CurrencyId id, int64_t amount) {
        PlayerAssetsManager::Instance().ChangeFinancial(
            Currency{static_cast<int32_t>(id), amount - Balance(id)}, "test");
    }
    // The name of the popup on top ("" when none) and the first label's text of a tip.
    static std::string TopPopup() {
        qf::UIPopup* top = qf::Popups::Top();
        return top ? top->object().name() : "";
    }
    static std::string TipText() {
        qf::UIPopup* top = qf::Popups::Top();
        return top && !top->labels.empty() ? qf::UITester::TextOf(*top->labels[0]) : "";
    }
    // Every popup copy not yet destroyed (shown, queued or hiding), in creation order.
    static std::vector<std::string> PopupNames() {
        std::vector<std::string> names;
        for (qf::Object* o : qf::Popups::Canvas().children())
            if (!o->pendingDestroy() && o->Get<qf::UIPopup>()) names.push_back(o->name());
        return names;
    }

    qf::Object* canvas = nullptr;
    qf::UITester tester;
    qf::ScopedLogCapture log_;
};

}  // namespace storetest
