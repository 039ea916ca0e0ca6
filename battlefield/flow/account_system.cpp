/*
 * Subscribes one empty handler to two battle events on start and removes both subscriptions on
 * destruction.
 */
#include "battlefield/flow/account_system.h"

#include "core/framework/event_dictionary.h"

void AccountSystem::OnStart() {
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_GameSceneStart, EventManager::OnEventHandler(this, &AccountSystem::Handler));
    bus.AddListener(EventDictionary::event_BattleOver, EventManager::OnEventHandler(this, &AccountSystem::Handler));
    subscribed_ = true;
}

void AccountSystem::OnDestroyed() {
    // An instance destroyed before its OnStart ran has added no listener, so there is nothing to
    // remove.
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveListener(EventDictionary::event_GameSceneStart,
                       EventManager::OnEventHandler(this, &AccountSystem::Handler));
    bus.RemoveListener(EventDictionary::event_BattleOver, EventManager::OnEventHandler(this, &AccountSystem::Handler));
}

// Both events share this handler, so the event descriptor is what tells them apart.
void AccountSystem::Handler(const EventDesc<>&, const EventArgs&) {}
