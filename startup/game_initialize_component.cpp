#include "startup/game_initialize_component.h"

#include <memory>

#include "ads/ad_manager.h"
#include "ui/popups/game_ad_ui_interface.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"
#include "startup/game_initializer.h"

void GameInitializeComponent::OnCreate() {
    try {
        GameInitializer::Initialize();
    } catch (...) {
        // A failed step is recorded with its name and reported once, by the executable, as its last line; logging
        // the same exception here as well would report it twice.
        if (GameInitializer::StartupFailure().empty()) throw;
    }
}

void GameInitializeComponent::OnStart() {
    AdManager* ads = AdManager::GetInstance();
    if (!ads) {
        qf::Destroy(*this);
        throw qf::MissingReferenceError("the ad facade does not exist");
    }
    ads->uiInterface = std::make_shared<GameAdUiInterface>();
    qf::Destroy(*this);
}
