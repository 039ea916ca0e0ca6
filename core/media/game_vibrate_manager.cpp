/*
 * Holds the haptics layer and two bus subscriptions from the component's start to its destruction.
 * subscribed_ joins both ends, so teardown matches a completed start.
 */
#include "core/media/game_vibrate_manager.h"

#include "core/framework/quillfray_events.h"
#include "engine/platform/haptics.h"

void GameVibrateManager::OnStart() {
    qf::Haptics::Initialize();
    auto& bus = EventManager::Instance();
    bus.AddListener(QuillfrayEvents::event_PersonTakeDamage, {this, &GameVibrateManager::OnEvent});
    bus.AddListener(QuillfrayEvents::explosion, {this, &GameVibrateManager::OnEvent});
    subscribed_ = true;
}

void GameVibrateManager::OnDestroyed() {
    // Destroyed without having started: Haptics::Initialize was not called here, so Release is
    // skipped along with the listeners.
    if (!subscribed_) return;
    qf::Haptics::Release();
    auto& bus = EventManager::Instance();
    bus.RemoveListener(QuillfrayEvents::event_PersonTakeDamage, {this, &GameVibrateManager::OnEvent});
    bus.RemoveListener(QuillfrayEvents::explosion, {this, &GameVibrateManager::OnEvent});
    subscribed_ = false;
}

void GameVibrateManager::OnEvent(const EventDesc<>& eventDesc, const EventArgs& data) {
    (void)eventDesc;
    (void)data;
}
