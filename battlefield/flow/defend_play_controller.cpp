/*
 * Drives a battle scene through the global event bus. OnCreate adds the handlers, so they are in
 * place before OnStart builds the level and dispatches the scene start; from then on control
 * arrives through events. The handlers pass their results on to other objects: a template for the
 * canvases, a battle-start broadcast, a level step in the saved player data. A level that is not
 * built ends in BackMainScene before the battle UI is activated.
 */
#include "battlefield/flow/defend_play_controller.h"

#include <any>

#include "battlefield/combat_data_manager.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/level/level_loader.h"
#include "combat/unit/character.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/framework/scene_data_holder.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/log.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"

void DefendPlayController::OnCreate() {
    CombatDataManager::Instance().Initialize();
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_BattleOver,
                    EventManager::OnEventHandler(this, &DefendPlayController::OnBattleOver));
    bus.AddListener(EventDictionary::uiEvent_SelectUnit,
                    EventManager::OnEventHandler(this, &DefendPlayController::OnSelectUnit));
    bus.AddListener(EventDictionary::uiEvent_StartHint_Hide,
                    EventManager::OnEventHandler(this, &DefendPlayController::OnHintOver));
    // Lets OnDestroyed skip the removal when the listeners were never added.
    subscribed_ = true;
}

void DefendPlayController::OnDestroyed() {
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    // Each removal names the same event, object and method as its AddListener in OnCreate, so a
    // listener added there needs its counterpart here.
    bus.RemoveListener(EventDictionary::event_BattleOver,
                       EventManager::OnEventHandler(this, &DefendPlayController::OnBattleOver));
    bus.RemoveListener(EventDictionary::uiEvent_SelectUnit,
                       EventManager::OnEventHandler(this, &DefendPlayController::OnSelectUnit));
    bus.RemoveListener(EventDictionary::uiEvent_StartHint_Hide,
                       EventManager::OnEventHandler(this, &DefendPlayController::OnHintOver));
}

void DefendPlayController::OnStart() {
    const auto& data = SceneDataHolder::Data();
    auto it = data.find("Level");
    const int32_t level = SceneDataHolder::GetInt("Level", 1);  // another type than int32_t throws InvalidCastError
    // The short circuit keeps a dead loader from being called; the result is false both then and
    // when LoadLevel itself reports failure.
    const bool built = levelLoader.alive() && levelLoader->LoadLevel(level);
    if (!built) {
        if (!levelLoader.alive()) qf::Log::Error("level " + std::to_string(level) + " cannot be built: no level loader");
        BackMainScene();
        return;
    }
    if (qf::Component* drag = cameraPivotScript.tryGet()) drag->SetEnabled(false);
    if (qf::Object* ui = mainUI.tryGet()) ui->SetActive(true);
    EventArgs args;
    // Without a "Level" entry level 1 was built, yet listeners receive an empty value, which lets
    // them tell the default from a chosen level 1.
    if (it != data.end()) args.push_back(BoxedValue(std::any_cast<int32_t>(it->second)));
    else args.push_back(BoxedValue());
    EventManager::Instance().DispatchEvent(EventDictionary::event_GameSceneStart, args);
}

void DefendPlayController::OnSelectUnit(const EventDesc<>&, const EventArgs& arguments) {
    const std::shared_ptr<const qf::Template> t = EventDictionary::uiEvent_SelectUnit.GetArg1(arguments);
    if (DrawCanvas* player = playerDrawCanvas.tryGet()) player->prefab = t;
    // In this mode the enemy's canvas gets the same template, so one card click sets the unit for
    // both sides.
    if (GM::Instance().Enabled)
        if (DrawCanvas* enemy = enemyDrawCanvas.tryGet()) enemy->prefab = t;
}

void DefendPlayController::OnHintOver(const EventDesc<>&, const EventArgs&) {
    EventDictionary::event_BattleStart.Broadcast();
}

void DefendPlayController::OnBattleOver(const EventDesc<>&, const EventArgs& arguments) {
    // Only a result of 0 moves the player up; any other value leaves the saved level as it is.
    if (arguments.at(0).AsInt32() == 0) PrefsDataManager::Instance().UpLevel();
}

void DefendPlayController::BackMainScene() {
    qf::SceneLoader* loader = object().Get<qf::SceneLoader>();
    if (!loader) {
        qf::Log::Error("DefendPlayController: no scene loader on " + object().name());
        return;
    }
    // Set before the load starts, since LoadSceneAsync takes no scene name itself.
    loader->sceneName = std::string(kMainScene);
    loader->LoadSceneAsync();
}
