#include "startup/game_initialize_component.h"

#include <memory>

#include "ads/ad_manager.h"
#include "ads/game_ad_ui_interface.h"
#include "startup/game_initializer.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"

void GameInitializeComponent::OnCreate() {
    GameInitializer::Initialize();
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
